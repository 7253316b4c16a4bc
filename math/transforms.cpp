/*
 * Builds the basic transforms by overwriting a few elements of a new identity matrix, so the last
 * column stays 0, 0, 0, 1.
 */
#include "math/transforms.h"

#include <cmath>

Matrix IdentityMatrix() {
    return Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix TranslationMatrix(float x, float y, float z) {
    Matrix returnMatrix = IdentityMatrix();
    returnMatrix.elements[12] = x;
    returnMatrix.elements[13] = y;
    returnMatrix.elements[14] = z;
    return returnMatrix;
}

Matrix ScaleMatrix(float x, float y, float z) {
    Matrix returnMatrix = IdentityMatrix();
    returnMatrix.elements[0] = x;
    returnMatrix.elements[5] = y;
    returnMatrix.elements[10] = z;
    return returnMatrix;
}

Matrix RotationMatrixZ(float angle) {
    const auto cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
    const auto sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    Matrix returnMatrix = IdentityMatrix();
    // Row 0 is the image of the x axis and row 1 that of the y axis: a quarter turn takes (0, 1)
    // to about (-1, 0).
    returnMatrix.elements[0] = cosine;
    returnMatrix.elements[1] = sine;
    returnMatrix.elements[4] = -sine;
    returnMatrix.elements[5] = cosine;
    return returnMatrix;
}
