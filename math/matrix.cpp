#include "math/matrix.h"

#include <cstddef>

Matrix::Matrix() = default;

Matrix::Matrix(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7,
               float e8, float e9, float e10, float e11, float e12, float e13, float e14, float e15)
    : elements{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}

Matrix::Matrix(const Matrix& other) = default;

Matrix::~Matrix() = default;

Matrix& Matrix::operator=(const Matrix& other) = default;

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy keeps b = a * b exact.
Matrix Matrix::operator*(Matrix other) const {
    Matrix result;
    for (std::size_t r = 0; r < 4; ++r) {
        const float* row = &elements[4 * r];
        for (std::size_t c = 0; c < 4; ++c) {
            // Starts from the first product, not from 0.0: four -0 products sum to -0.
            double sum = static_cast<double>(row[0]) * other.elements[c];
            sum += static_cast<double>(row[1]) * other.elements[4 + c];
            sum += static_cast<double>(row[2]) * other.elements[8 + c];
            sum += static_cast<double>(row[3]) * other.elements[12 + c];
            result.elements[4 * r + c] = static_cast<float>(sum);
        }
    }
    return result;
}

void Matrix::ToArray(float* out) const {
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = elements[i];
    }
}
