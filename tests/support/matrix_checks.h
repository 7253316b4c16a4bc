#pragma once

#include <array>
#include <ostream>

#include <gtest/gtest.h>

#include "math/matrix.h"

using Elements = std::array<float, 16>;

// The sixteen elements in storage order, as ToArray writes them.
Elements ElementsOf(const Matrix& matrix);

// Prints the sixteen elements row by row, so that failures show numbers.
void PrintTo(const Matrix& matrix, std::ostream* os);
void PrintElements(const Elements& elements, std::ostream* os);

// Bit-for-bit equality of all sixteen elements (tells -0 from +0, NaN payloads apart).
::testing::AssertionResult SameBits(const Elements& actual, const Elements& expected);

// The row vector [x y 0 1] times matrix, in double; the x and y of the result.
struct Point {
    double x;
    double y;
};
Point Transform(const Matrix& matrix, double x, double y);
