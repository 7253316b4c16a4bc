/*
 * Checks matrix multiplication, element order and copying against values worked out by hand. A
 * table of cases compares whole products, and separate tests cover point mapping, identity,
 * infinity, assignment over an operand and independence of copies. Matrices are flattened to
 * sixteen elements, row by row with the translation in elements 12 to 14, so that a failure can be
 * tied to a row and column.
 */
#include "math/matrix.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "math/transforms.h"
#include "support/case_name.h"
#include "support/matrix_checks.h"

namespace {

Matrix FromElements(const Elements& e) {
    return Matrix(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12],
                  e[13], e[14], e[15]);
}

// Sixteen different values make any swapped, dropped or repeated element show up.
TEST(Matrix, SixteenFloatConstructorAndToArrayKeepStorageOrder) {
    const Elements e = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_TRUE(SameBits(ElementsOf(FromElements(e)), e));
}

// One product and its sixteen expected elements. GoogleTest finds PrintTo by argument-dependent
// lookup and prints the case name instead of the object's bytes.
struct ProductCase {
    const char* name;
    Matrix left;
    Matrix right;
    Elements expected;
    friend void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.name; }
};

const ProductCase kProductCases[] = {
    {"TranslationsAdd",
     TranslationMatrix(1, 2, 0),
     TranslationMatrix(10, 20, 0),
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 11, 22, 0, 1}},
    // Row vectors: the left factor acts first, so scaling then translating
    // leaves the translation unscaled...
    {"ScaleThenTranslate",
     ScaleMatrix(2, 3, 1),
     TranslationMatrix(5, 7, 0),
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1}},
    // ...and translating then scaling scales it.
    {"TranslateThenScale",
     TranslationMatrix(5, 7, 0),
     ScaleMatrix(2, 3, 1),
     {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 10, 21, 0, 1}},
    // 1e8 + 1 - 1e8: a float running sum loses the 1, a double one keeps it.
    {"SmallTermBetweenLargeOnes",
     Matrix(1e8F, 1, -1e8F, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
     Matrix(1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1),
     {1, 1, -1e8F, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}},
    // 4097 * 4097 = 16785409 needs 25 bits: products rounded to float first
    // would cancel to 0 or 2 against 16785408.0F, exact ones leave 1.
    {"ProductsKeptExact",
     Matrix(4097, 16785408.0F, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
     Matrix(4097, 0, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
     {1, 16785408.0F, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // Element 0 sums -0 * 1 + -1 * 0 + -2 * 0 + -3 * 0, all -0: a sum started
    // from +0 would turn it into +0.
    {"NegativeZeroProductsSumToNegativeZero",
     Matrix(-0.0F, -1, -2, -3, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
     IdentityMatrix(),
     {-0.0F, -1, -2, -3, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
};

class MatrixProduct : public ::testing::TestWithParam<ProductCase> {};

TEST_P(MatrixProduct, MatchesHandWorkedElements) {
    const ProductCase& c = GetParam();
    // Taken before the product, so that a multiplication that wrote into its left operand would be
    // noticed.
    const Elements leftBefore = ElementsOf(c.left);
    EXPECT_TRUE(SameBits(ElementsOf(c.left * c.right), c.expected));
    EXPECT_TRUE(SameBits(ElementsOf(c.left), leftBefore)) << "the left operand changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixProduct, ::testing::ValuesIn(kProductCases), CaseName());

// Follows the point (1, 1) through both orders. Scaling first gives (2, 3), then (7, 10); moving
// first gives (6, 8), then (12, 24).
TEST(MatrixProduct, ScaleThenTranslateMapsPointsInThatOrder) {
    const Point scaledFirst = Transform(ScaleMatrix(2, 3, 1) * TranslationMatrix(5, 7, 0), 1, 1);
    EXPECT_EQ(scaledFirst.x, 7.0);
    EXPECT_EQ(scaledFirst.y, 10.0);
    const Point movedFirst = Transform(TranslationMatrix(5, 7, 0) * ScaleMatrix(2, 3, 1), 1, 1);
    EXPECT_EQ(movedFirst.x, 12.0);
    EXPECT_EQ(movedFirst.y, 24.0);
}

// The values include one near the float maximum, a subnormal and a negative zero, all finite,
// because an infinity times the identity's zeros would give NaN.
TEST(MatrixProduct, IdentityOnEitherSideLeavesFiniteMatrixEqual) {
    const Elements e = {1.5F,  -2,      0,     3e38F, -0.0F, 1e-38F, 7,    -1,
                        0.25F, -1e-45F, 1e30F, 2,     100,   -200,   0.5F, 1};
    const Matrix m = FromElements(e);
    const Elements leftIdentity = ElementsOf(IdentityMatrix() * m);
    const Elements rightIdentity = ElementsOf(m * IdentityMatrix());
    for (std::size_t i = 0; i < e.size(); ++i) {
        // Compared by value, not by bits: element 4 is -0, and adding the +0 products of the other
        // terms makes it +0, which == accepts as equal.
        EXPECT_EQ(leftIdentity[i], e[i]) << "I * M, element " << i;
        EXPECT_EQ(rightIdentity[i], e[i]) << "M * I, element " << i;
    }
}

// Pins down that the product has no shortcut for zero factors: IEEE arithmetic makes 0 * inf NaN,
// and one NaN term makes the whole sum NaN.
TEST(MatrixProduct, InfiniteElementTurnsZeroProductsIntoNaN) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Infinity at row 1, column 2 (element 6).
    const Matrix m(1, 0, 0, 0, 0, 1, kInf, 0, 0, 0, 1, 0, 0, 0, 0, 1);

    // I * M: column 2 of every other row picks up 0 * inf.
    const Elements left = ElementsOf(IdentityMatrix() * m);
    // M * I: every other column of row 1 picks up inf * 0.
    const Elements right = ElementsOf(m * IdentityMatrix());
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            const std::size_t i = 4 * r + c;
            SCOPED_TRACE(::testing::Message() << "row " << r << ", column " << c);
            // Here the infinity meets the identity's 1 on both sides, and the other terms are 0,
            // so it survives.
            if (r == 1 && c == 2) {
                EXPECT_EQ(left[i], kInf);
                EXPECT_EQ(right[i], kInf);
                continue;
            }
            // Comparing isnan with the condition checks both directions: NaN where it must be, and
            // none elsewhere. Element 2 (row 0, column 2), for instance, is NaN in I * M but 0 in
            // M * I.
            EXPECT_EQ(std::isnan(left[i]), c == 2) << "I * M gave " << left[i];
            EXPECT_EQ(std::isnan(right[i]), r == 1) << "M * I gave " << right[i];
        }
    }
}

// The reference product goes into a separate array first, while a and b stay untouched. Each
// assignment then overwrites a copy that is also an operand, which would give wrong elements if
// the result were written before all the inputs had been read.
TEST(MatrixProduct, ResultMayReplaceEitherOperand) {
    const Matrix a = ScaleMatrix(2, 3, 1) * RotationMatrixZ(0.5F);
    const Matrix b = TranslationMatrix(5, 7, 0) * RotationMatrixZ(-1.25F);
    const Elements product = ElementsOf(a * b);

    Matrix left = a;
    left = left * b;
    EXPECT_TRUE(SameBits(ElementsOf(left), product)) << "a = a * b";

    Matrix right = b;
    right = a * right;
    EXPECT_TRUE(SameBits(ElementsOf(right), product)) << "b = a * b";

    Matrix both = a;
    // Both operands and the target are one object here, the strictest form of the overlap.
    both = both * both;
    EXPECT_TRUE(SameBits(ElementsOf(both), ElementsOf(a * a))) << "a = a * a";
}

// Covers the copy constructor and assignment. The source is overwritten only after both copies
// exist, so storage shared with it would show 9s in place of the translation by (1, 2, 3).
TEST(Matrix, CopiesAreIndependentOfTheirSource) {
    Matrix source = TranslationMatrix(1, 2, 3);
    const Matrix copy(source);
    Matrix assigned = IdentityMatrix();
    // Assignment must return the assigned object itself, not a copy, hence the address comparison.
    Matrix& returned = (assigned = source);
    EXPECT_EQ(&returned, &assigned);
    source = ScaleMatrix(9, 9, 9);
    const Elements expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    EXPECT_TRUE(SameBits(ElementsOf(copy), expected));
    EXPECT_TRUE(SameBits(ElementsOf(assigned), expected));
}

}  // namespace
