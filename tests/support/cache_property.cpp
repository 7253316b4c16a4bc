/*
 * Checks a matrix that a camera returned against one built from scratch. CacheInvariantViolation
 * applies the given values to a new camera, asks it for its matrix and compares the two element by
 * element, stopping at the first mismatch. ValuesOf and Apply carry the same six numbers out of
 * and into a camera, and Describe prints them for the mismatch text.
 */
#include "support/cache_property.h"

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

float& FieldOf(CameraValues& values, unsigned index) {
    switch (index) {
        case 0:
            return values.positionX;
        case 1:
            return values.positionY;
        case 2:
            return values.centerX;
        case 3:
            return values.centerY;
        case 4:
            return values.zoom;
        // Takes 5 and also any larger index, so an out-of-range number yields rotation instead of
        // failing.
        default:
            return values.rotation;
    }
}

CameraValues ValuesOf(const Vistrel& camera) {
    // Filled by position, so the order here must match the member order of CameraValues.
    return {camera.position.x, camera.position.y, camera.center.x,
            camera.center.y,   camera.GetZoom(),  camera.rotation};
}

void Apply(Vistrel& camera, const CameraValues& values) {
    camera.position.Set(values.positionX, values.positionY);
    camera.center.Set(values.centerX, values.centerY);
    camera.SetZoom(values.zoom);
    camera.rotation = values.rotation;
}

std::string Describe(const CameraValues& v) {
    std::ostringstream text;
    // Nine significant digits are enough to tell any two different finite floats apart.
    text.precision(9);
    text << "position (" << v.positionX << ", " << v.positionY << "), center (" << v.centerX << ", "
         << v.centerY << "), zoom " << v.zoom << ", rotation " << v.rotation;
    return text.str();
}

std::string CacheInvariantViolation(const Matrix& returned, const CameraValues& values) {
    Vistrel fresh;
    Apply(fresh, values);
    std::array<float, 16> expected{};
    fresh.GetMatrix().ToArray(expected.data());
    std::array<float, 16> actual{};
    returned.ToArray(actual.data());
    for (std::size_t i = 0; i < 16; ++i) {
        // Two NaNs match whatever their payloads; otherwise the bits decide, so +0 against -0 is a
        // mismatch.
        const bool bothNaN = std::isnan(actual[i]) && std::isnan(expected[i]);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c): bits
        if (!bothNaN && std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0) {
            std::ostringstream text;
            text.precision(9);
            text << "element " << i << " is " << actual[i] << ", a new camera gives " << expected[i]
                 << ", for " << Describe(values);
            return text.str();
        }
    }
    return {};
}
