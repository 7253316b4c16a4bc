/*
 * Checks that Vector2f compares, sets and assigns its two floats exactly, signed zeros and NaN
 * included. Make builds vectors through the two-argument Set, so the comparison and assignment
 * tests rely on that overload too. A table drives the inequality test, which tries each pair in
 * both orders.
 */
#include "math/vector2f.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

Vector2f Make(float x, float y) {
    Vector2f v;
    v.Set(x, y);
    return v;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct InequalityCase {
    const char* name;
    float ax, ay, bx, by;
    bool differ;
    friend void PrintTo(const InequalityCase& c, std::ostream* os) { *os << c.name; }
};

// Floats just above 1 are about 1.19e-7 apart, so 1.0F + 1e-7F rounds up to the next one and
// XDiffers tests the smallest step above 1.
const InequalityCase kInequalityCases[] = {
    {"EqualComponents", 1.5F, -2.0F, 1.5F, -2.0F, false},
    {"PositiveAndNegativeZero", 0.0F, 0.0F, -0.0F, 0.0F, false},
    {"NegativeZeroInY", 3.0F, -0.0F, 3.0F, 0.0F, false},
    {"XDiffers", 1.0F, 2.0F, 1.0F + 1e-7F, 2.0F, true},
    {"YDiffers", 1.0F, 2.0F, 1.0F, 2.5F, true},
    {"NaNOnTheLeft", kNaN, 2.0F, 1.0F, 2.0F, true},
    {"NaNOnTheRight", 1.0F, 2.0F, 1.0F, kNaN, true},
    {"NaNOnBothSides", kNaN, 0.0F, kNaN, 0.0F, true},
};

class Vector2fInequality : public ::testing::TestWithParam<InequalityCase> {};

TEST_P(Vector2fInequality, ComparesComponentsWithoutTolerance) {
    const InequalityCase& c = GetParam();
    EXPECT_EQ(Make(c.ax, c.ay) != Make(c.bx, c.by), c.differ);
    EXPECT_EQ(Make(c.bx, c.by) != Make(c.ax, c.ay), c.differ);
}

INSTANTIATE_TEST_SUITE_P(Cases, Vector2fInequality, ::testing::ValuesIn(kInequalityCases),
                         CaseName());

TEST(Vector2f, VectorHoldingNaNDiffersFromItself) {
    const Vector2f v = Make(1.0F, kNaN);
    EXPECT_TRUE(v != v);
}

TEST(Vector2f, SetWithOneValueSetsBoth) {
    Vector2f v;
    v.Set(-0.0F);
    // -0 equals +0 under ==, so only the sign bits show that the sign reached both components.
    EXPECT_EQ(v.x, 0.0F);
    EXPECT_TRUE(std::signbit(v.x));
    EXPECT_TRUE(std::signbit(v.y));
}

TEST(Vector2f, SetFromItsOwnComponentsSwapsThem) {
    Vector2f v = Make(1.0F, 2.0F);
    // Were the arguments read only after x was written, y would come out as 2, not 1.
    v.Set(v.y, v.x);
    EXPECT_EQ(v.x, 2.0F);
    EXPECT_EQ(v.y, 1.0F);
}

TEST(Vector2f, AssignmentCopiesBothComponentsAndReturnsTarget) {
    // The target starts at +0, which == can't tell from -0, so the sign bit is what proves y was
    // copied.
    const Vector2f source = Make(7.0F, -0.0F);
    Vector2f target = Make(0.0F, 0.0F);
    Vector2f& returned = (target = source);
    EXPECT_EQ(&returned, &target);
    EXPECT_EQ(target.x, 7.0F);
    EXPECT_TRUE(std::signbit(target.y));
}

}  // namespace
