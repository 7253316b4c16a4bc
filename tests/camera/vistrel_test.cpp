/*
 * Exercises the camera from two sides: the window points its matrix produces, and when the cached
 * matrix is rebuilt. The mapping cases set up a new camera and send one world point through
 * GetMatrix. The cache cases probe with GetMatrixRebuilds, which calls GetMatrix itself and reads
 * the cache through VistrelTestAccess. A probe can therefore update the cache and overwrites
 * position.y, so the order of changes and probes within a test matters.
 */
#include "camera/vistrel.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "math/transforms.h"
#include "support/case_name.h"
#include "support/matrix_checks.h"
#include "support/vistrel_test_access.h"

namespace {

// Rounded to float, this lies slightly above half pi, so its cosine is about -4.4e-8, not 0. At
// zoom 2 and world x = 110 that contributes about -9.6e-6 to the window x, which a tolerance of
// 1e-5 still admits.
constexpr float kHalfPi = 1.57079632679489661923F;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Vistrel, NewCameraReturnsIdentity) {
    Vistrel camera;
    EXPECT_EQ(camera.GetZoom(), 1.0F);
    EXPECT_EQ(camera.rotation, 0.0F);
    // The build computes -0 for the negated position and the negated sine, but sums with +0 terms
    // bring these elements back to +0, as in the identity.
    EXPECT_TRUE(SameBits(ElementsOf(camera.GetMatrix()), ElementsOf(IdentityMatrix())));
}

TEST(Vistrel, SetZoomTakesAnyValueUnchanged) {
    Vistrel camera;
    // Thirteen steps of 0.08 down from 1 reach about -0.04, so the keyboard can produce a negative
    // zoom.
    for (const float value : {0.0F, -0.04F, 1e-30F, 5e30F}) {
        camera.SetZoom(value);
        EXPECT_EQ(camera.GetZoom(), value);
    }
}

struct MappingCase {
    const char* name;
    float positionX, positionY, centerX, centerY, zoom, rotation;
    double worldX, worldY;
    double windowX, windowY;
    // Largest allowed difference per coordinate; 0 demands an exact match.
    double tolerance;
    friend void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }
};

// Expected window points from X = cx + z((x - px) cos r - (y - py) sin r),
// Y = cy + z((x - px) sin r + (y - py) cos r).
const MappingCase kMappingCases[] = {
    {"OriginAtCenter", 0, 0, 400, 300, 1, 0, 0, 0, 400, 300, 0},
    {"FirstVertexAtRest", 0, 0, 400, 300, 1, 0, -60, -40, 340, 260, 0},
    {"OddSizeHalfPixelCenter", 0, 0, 400.5F, 300.5F, 1, 0, 60, -40, 460.5, 260.5, 0},
    {"ZoomTwo", 0, 0, 400, 300, 2, 0, 10, 0, 420, 300, 0},
    {"QuarterTurnIsClockwiseOnYDownWindow", 0, 0, 400, 300, 1, kHalfPi, 10, 0, 400, 310, 1e-5},
    {"PositionDrawnAtCenter", 100, 0, 400, 300, 1, 0, 100, 0, 400, 300, 0},
    {"PanKeepsScale", 10, -5, 400, 300, 1, 0, 0, 0, 390, 305, 0},
    {"ZoomZeroCollapsesOntoCenter", 0, 0, 400, 300, 0, 0, 123, -45, 400, 300, 0},
    {"NegativeZoomIsHalfTurnNotMirror", 0, 0, 400, 300, -1, 0, 10, 20, 390, 280, 0},
    // Scale and turn happen about position, then position goes to center:
    // (110, 0) is 10 from position, zoomed to 20, turned a quarter to (0, 20).
    {"AllFourTogether", 100, 0, 400, 300, 2, kHalfPi, 110, 0, 400, 320, 1e-5},
};

class CameraMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CameraMapping, DrawsWorldPointWhereTheFormulaSays) {
    const MappingCase& c = GetParam();
    Vistrel camera;
    camera.position.Set(c.positionX, c.positionY);
    camera.center.Set(c.centerX, c.centerY);
    camera.SetZoom(c.zoom);
    camera.rotation = c.rotation;
    const Point p = Transform(camera.GetMatrix(), c.worldX, c.worldY);
    EXPECT_NEAR(p.x, c.windowX, c.tolerance);
    EXPECT_NEAR(p.y, c.windowY, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMapping, ::testing::ValuesIn(kMappingCases), CaseName());

TEST(CameraMapping, ZPassesThrough) {
    Vistrel camera;
    camera.center.Set(400, 300);
    camera.SetZoom(3);
    camera.rotation = 0.7F;
    const Elements e = ElementsOf(camera.GetMatrix());
    // Elements 2 and 6 would carry x and y into z, 8 and 9 would carry z into x and y. Element 10
    // stays 1 at zoom 3 because the scale's z factor is fixed at 1.
    EXPECT_EQ(e[2], 0.0F);
    EXPECT_EQ(e[6], 0.0F);
    EXPECT_EQ(e[8], 0.0F);
    EXPECT_EQ(e[9], 0.0F);
    EXPECT_EQ(e[10], 1.0F);
    EXPECT_EQ(e[14], 0.0F);
}

// Tells whether one GetMatrix call rebuilds. position.y is flipped between
// +0 and -0 first: that alone is no change, but a rebuild copies the new
// sign into the cache. The cases below leave position.y at zero.
bool GetMatrixRebuilds(Vistrel& camera) {
    const bool cachedSign = std::signbit(VistrelTestAccess::Cache(camera).position.y);
    camera.position.y = cachedSign ? 0.0F : -0.0F;
    // A rebuild here also brings the cache up to date, so probing again without a change reports
    // false unless a value is NaN.
    camera.GetMatrix();
    return std::signbit(VistrelTestAccess::Cache(camera).position.y) != cachedSign;
}

struct ChangeCase {
    const char* name;
    std::function<void(Vistrel&)> change;
    // Must put back the value a new camera starts with. Null in the NaN cases, whose test never
    // calls it; calling an empty std::function throws.
    std::function<void(Vistrel&)> restore;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// position.y has no case, because the probe overwrites it before calling GetMatrix and would wipe
// out the change.
const ChangeCase kChangeCases[] = {
    {"PositionX", [](Vistrel& v) { v.position.x = 5; }, [](Vistrel& v) { v.position.x = 0; }},
    {"Rotation", [](Vistrel& v) { v.rotation = 0.1F; }, [](Vistrel& v) { v.rotation = 0; }},
    {"CenterX", [](Vistrel& v) { v.center.x = 400; }, [](Vistrel& v) { v.center.x = 0; }},
    {"CenterY", [](Vistrel& v) { v.center.y = 300.5F; }, [](Vistrel& v) { v.center.y = 0; }},
    {"Zoom", [](Vistrel& v) { v.SetZoom(1.08F); }, [](Vistrel& v) { v.SetZoom(1); }},
};

class CameraCache : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CameraCache, ChangeRebuildsOnceOnNextCall) {
    Vistrel camera;
    ASSERT_FALSE(GetMatrixRebuilds(camera)) << "a camera at rest rebuilt";
    GetParam().change(camera);
    EXPECT_TRUE(GetMatrixRebuilds(camera)) << "the change was not noticed";
    EXPECT_FALSE(GetMatrixRebuilds(camera)) << "rebuilt again without a change";

    const TransformCache& cache = VistrelTestAccess::Cache(camera);
    // After the three probes position.y is +0 in the camera and -0 in the cache; the float
    // comparison counts them as equal.
    EXPECT_FALSE(cache.position != camera.position);
    EXPECT_FALSE(cache.center != camera.center);
    EXPECT_EQ(cache.zoom, camera.GetZoom());
    EXPECT_EQ(cache.rotation, camera.rotation);
}

TEST_P(CameraCache, ChangeRestoredBeforeNextCallDoesNotRebuild) {
    Vistrel camera;
    GetParam().change(camera);
    GetParam().restore(camera);
    // The cache compares values at the call and keeps no changed flag, so x going 0, 5, 0 goes
    // unnoticed.
    EXPECT_FALSE(GetMatrixRebuilds(camera));
}

TEST_P(CameraCache, RebuiltMatrixEqualsFreshCameraWithSameValues) {
    Vistrel steered;
    steered.GetMatrix();
    GetParam().change(steered);
    Vistrel fresh;
    GetParam().change(fresh);
    EXPECT_TRUE(SameBits(ElementsOf(steered.GetMatrix()), ElementsOf(fresh.GetMatrix())));
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraCache, ::testing::ValuesIn(kChangeCases), CaseName());

TEST(CameraCache, SignedZeroIsNoChange) {
    Vistrel camera;
    camera.SetZoom(0);
    // Caches zoom as +0 first; against the initial 1, the later -0 would be a real change and
    // cause a rebuild.
    camera.GetMatrix();
    camera.position.x = -0.0F;
    camera.rotation = -0.0F;
    camera.center.Set(-0.0F);
    camera.SetZoom(-0.0F);
    EXPECT_FALSE(GetMatrixRebuilds(camera));
    const TransformCache& cache = VistrelTestAccess::Cache(camera);
    EXPECT_FALSE(std::signbit(cache.position.x));
    EXPECT_FALSE(std::signbit(cache.rotation));
    EXPECT_FALSE(std::signbit(cache.center.x));
    EXPECT_FALSE(std::signbit(cache.center.y));
    EXPECT_FALSE(std::signbit(cache.zoom));
}

const ChangeCase kNaNCases[] = {
    {"PositionX", [](Vistrel& v) { v.position.x = kNaN; }, nullptr},
    {"Rotation", [](Vistrel& v) { v.rotation = kNaN; }, nullptr},
    {"CenterY", [](Vistrel& v) { v.center.y = kNaN; }, nullptr},
    {"Zoom", [](Vistrel& v) { v.SetZoom(kNaN); }, nullptr},
};

class CameraCacheNaN : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CameraCacheNaN, RebuildsOnEveryCall) {
    Vistrel camera;
    GetParam().change(camera);
    // The first call would rebuild for any new value; the second and third do so because the
    // cached NaN differs even from itself.
    for (int call = 0; call < 3; ++call) {
        EXPECT_TRUE(GetMatrixRebuilds(camera)) << "call " << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraCacheNaN, ::testing::ValuesIn(kNaNCases), CaseName());

}  // namespace
