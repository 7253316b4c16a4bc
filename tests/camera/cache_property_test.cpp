// The cache never hands out a stale matrix: random changes between calls,
// from ordinary numbers to NaN, each call checked against a new camera.
// VISTREL_PROPERTY_SEED and VISTREL_PROPERTY_STEPS override the defaults.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "camera/vistrel.h"
#include "support/cache_property.h"

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text == nullptr ? fallback : std::strtoull(text, nullptr, 10);
}

class ValueSource {
public:
    explicit ValueSource(std::uint64_t seed) : random(seed) {}

    float Next() {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        switch (Pick(10)) {
            case 0:
                return Uniform(-1000, 1000);
            case 1:
                return static_cast<float>(Pick(801)) / 2.0F;  // window centres
            case 2:
                return Uniform(-1, 1) * 3e38F;  // huge
            case 3:
                return Uniform(-1, 1) * 1e-38F;  // tiny, subnormal among them
            case 4:
                return Pick(2) == 0 ? 0.0F : -0.0F;
            case 5:
                return Pick(2) == 0 ? kInf : -kInf;
            case 6:
                return std::numeric_limits<float>::quiet_NaN();
            case 7:
                return static_cast<float>(Pick(11)) * 0.08F - 0.4F;  // zoom-like steps
            default:
                return Uniform(-10, 10);
        }
    }

    unsigned Pick(unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    }

private:
    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    std::mt19937_64 random;
};

TEST(CameraCacheProperty, MatrixAlwaysEqualsANewCamerasForTheSameValues) {
    const std::uint64_t seed = FromEnvironment("VISTREL_PROPERTY_SEED", 20261222);
    const std::uint64_t steps = FromEnvironment("VISTREL_PROPERTY_STEPS", 200000);
    SCOPED_TRACE("seed " + std::to_string(seed) + " (set VISTREL_PROPERTY_SEED to replay)");
    ValueSource source(seed);

    Vistrel camera;
    for (std::uint64_t step = 0; step < steps; ++step) {
        CameraValues values = ValuesOf(camera);
        const unsigned changes = source.Pick(3);  // none, one or two
        for (unsigned c = 0; c < changes; ++c) {
            FieldOf(values, source.Pick(6)) = source.Next();
        }
        Apply(camera, values);
        if (source.Pick(4) == 0) {
            // A value changed and put back before the next call.
            CameraValues detour = values;
            FieldOf(detour, source.Pick(6)) = source.Next();
            Apply(camera, detour);
            Apply(camera, values);
        }
        const std::string violation = CacheInvariantViolation(camera.GetMatrix(), values);
        ASSERT_EQ(violation, "") << "at step " << step;
    }
}

}  // namespace
