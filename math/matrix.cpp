#include "math/matrix.h"

#include <cstddef>

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy keeps b = a * b exact.
Matrix Matrix::operator*(Matrix other) const {
    // Element (r, c) is the sum over k of this(r, k) * other(k, c): four
    // products, exact in double, added in order k = 0..3 starting from the
    // first product rather than from 0.0 (so four -0 products sum to -0),
    // and rounded to float once. Each step runs over the four columns, which
    // lets the compiler handle two columns per instruction without changing
    // any element's order of additions.
    double b[16];
    for (std::size_t i = 0; i < 16; ++i) {
        b[i] = other.elements[i];
    }
    Matrix result;
    for (std::size_t r = 0; r < 4; ++r) {
        const double a0 = elements[4 * r];
        const double a1 = elements[4 * r + 1];
        const double a2 = elements[4 * r + 2];
        const double a3 = elements[4 * r + 3];
        double sum[4];
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] = a0 * b[c];
        }
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] += a1 * b[4 + c];
        }
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] += a2 * b[8 + c];
        }
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] += a3 * b[12 + c];
        }
        for (std::size_t c = 0; c < 4; ++c) {
            result.elements[4 * r + c] = static_cast<float>(sum[c]);
        }
    }
    return result;
}
