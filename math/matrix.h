#pragma once

// A 4x4 single-precision transform for row vectors: a point [x y z 1] maps to
// v * M, so A * B applies A first, then B. Storage is row-major (element
// (r, c) at index 4r + c, translation in 12, 13, 14), which read in storage
// order is the column-major array OpenGL expects; it is never transposed.
class Matrix {
public:
    // Leaves every element unset: assign all sixteen before reading.
    // cppcheck-suppress uninitMemberVar
    Matrix();
    // The sixteen elements in storage order.
    Matrix(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7, float e8,
           float e9, float e10, float e11, float e12, float e13, float e14, float e15)
        : elements{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}
    Matrix(const Matrix& other) = default;
    virtual ~Matrix() = default;

    Matrix& operator=(const Matrix& other) = default;

    // this * other. Each element is the four products summed in double in
    // order k = 0..3 and rounded to float once. Safe for a = a * b and b = a * b.
    Matrix operator*(Matrix other) const;

    // Writes the sixteen elements to out[0..15] in storage order, ready for
    // glMultMatrixf.
    void ToArray(float* out) const {
        for (int i = 0; i < 16; ++i) {
            out[i] = elements[i];
        }
    }

private:
    friend Matrix TranslationMatrix(float x, float y, float z);
    friend Matrix ScaleMatrix(float x, float y, float z);
    friend Matrix RotationMatrixZ(float angle);

    float elements[16];
};

// Defined here, out of the class, so that it stays user-provided: even
// Matrix m{} leaves the elements unset.
inline Matrix::Matrix() = default;
