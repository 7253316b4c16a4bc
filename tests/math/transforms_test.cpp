#include "math/transforms.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/matrix_checks.h"

namespace {

constexpr float kHalfPi = 1.57079632679489661923F;

struct BuilderCase {
    const char* name;
    Matrix built;
    Elements expected;
    friend void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }
};

// Expected elements worked out from the builders' definitions: row-major,
// translation in the last row, rotation mapping (1, 0) to (cos, sin).
const BuilderCase kBuilderCases[] = {
    {"Identity", IdentityMatrix(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"Translation", TranslationMatrix(3, 4, 5), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1}},
    {"Scale", ScaleMatrix(2, -3, 0.5F), {2, 0, 0, 0, 0, -3, 0, 0, 0, 0, 0.5F, 0, 0, 0, 0, 1}},
    // float(cos(0.5)) and float(sin(0.5)).
    {"RotationHalfRadian",
     RotationMatrixZ(0.5F),
     {0.87758255F, 0.47942555F, 0, 0, -0.47942555F, 0.87758255F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // The float nearest pi/2 lies just above it, so its cosine is a tiny
    // negative number, float(cos(1.57079637f)), not 0.
    {"RotationQuarterTurn",
     RotationMatrixZ(kHalfPi),
     {-4.37113883e-08F, 1, 0, 0, -1, -4.37113883e-08F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // sin(0) is +0, so element 4 is -0.
    {"RotationZero", RotationMatrixZ(0), {1, 0, 0, 0, -0.0F, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

class Builders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(Builders, SetTheirElementsInStorageOrder) {
    EXPECT_TRUE(SameBits(ElementsOf(GetParam().built), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Builders, ::testing::ValuesIn(kBuilderCases), CaseName());

TEST(RotationMatrixZ, OfZeroComparesEqualToIdentity) {
    const Elements rotation = ElementsOf(RotationMatrixZ(0));
    const Elements identity = ElementsOf(IdentityMatrix());
    for (std::size_t i = 0; i < rotation.size(); ++i) {
        EXPECT_EQ(rotation[i], identity[i]) << "element " << i;
    }
    EXPECT_TRUE(std::signbit(rotation[4]));
}

TEST(RotationMatrixZ, TurnsXAxisTowardsY) {
    const Point p = Transform(RotationMatrixZ(kHalfPi), 1, 0);
    EXPECT_NEAR(p.x, 0.0, 1e-7);
    EXPECT_EQ(p.y, 1.0);
}

}  // namespace
