/*
 * Unpacks matrices into sixteen floats to print, compare or apply them. PrintTo and Transform
 * unpack through ElementsOf, while SameBits takes elements already unpacked and shows both sides
 * through PrintElements when they differ.
 */
#include "support/matrix_checks.h"

#include <cstring>
#include <iomanip>
#include <sstream>

Elements ElementsOf(const Matrix& matrix) {
    Elements elements{};
    matrix.ToArray(elements.data());
    return elements;
}

// Leaves the stream's precision at 9 for whatever the caller prints next.
void PrintElements(const Elements& elements, std::ostream* os) {
    *os << std::setprecision(9);
    for (std::size_t r = 0; r < 4; ++r) {
        *os << (r == 0 ? "[" : " ");
        for (std::size_t c = 0; c < 4; ++c) {
            *os << elements[4 * r + c] << (c < 3 ? ", " : "");
        }
        *os << (r < 3 ? ";" : "]");
    }
}

void PrintTo(const Matrix& matrix, std::ostream* os) {
    PrintElements(ElementsOf(matrix), os);
}

::testing::AssertionResult SameBits(const Elements& actual, const Elements& expected) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c): bits wanted.
    if (std::memcmp(actual.data(), expected.data(), sizeof(float) * actual.size()) == 0) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream message;
    message << "elements differ bit for bit\n  actual:   ";
    PrintElements(actual, &message);
    message << "\n  expected: ";
    PrintElements(expected, &message);
    // Compares bits again, because == would pass over +0 against -0 and could name a later element
    // or none.
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison,cert-exp42-c,cert-flp37-c)
        if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0) {
            message << "\n  first difference at element " << i;
            break;
        }
    }
    return ::testing::AssertionFailure() << message.str();
}

Point Transform(const Matrix& matrix, double x, double y) {
    const Elements e = ElementsOf(matrix);
    // With z = 0 and w = 1 the third row drops out and the last is added whole: a translation by
    // (3, 4) takes (1, 0) to (4, 4).
    return {x * e[0] + y * e[4] + e[12], x * e[1] + y * e[5] + e[13]};
}
