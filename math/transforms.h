#pragma once

#include "math/matrix.h"

// Builders of the basic transforms, for row vectors (see matrix.h). Each
// returns a new matrix; compose them with operator*. Elements not named are
// those of the identity.

// 1 at 0, 5, 10, 15; 0 elsewhere.
Matrix IdentityMatrix();

// 12 = x, 13 = y, 14 = z.
Matrix TranslationMatrix(float x, float y, float z);

// 0 = x, 5 = y, 10 = z.
Matrix ScaleMatrix(float x, float y, float z);

// Turn about the z axis by angle radians: (1, 0) maps to (cos, sin).
// 0 = cos, 1 = sin, 4 = -sin, 5 = cos, each taken in double and rounded to
// float; 4 is the negation of the rounded sine.
Matrix RotationMatrixZ(float angle);
