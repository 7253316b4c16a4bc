#pragma once

#include <string>

#include "camera/vistrel.h"
#include "math/matrix.h"

// The six numbers a camera's matrix is built from.
struct CameraValues {
    float positionX = 0;
    float positionY = 0;
    float centerX = 0;
    float centerY = 0;
    float zoom = 1;
    float rotation = 0;
};

// One of the six by number, 0 to 5 in the order above.
float& FieldOf(CameraValues& values, unsigned index);

CameraValues ValuesOf(const Vistrel& camera);
void Apply(Vistrel& camera, const CameraValues& values);
std::string Describe(const CameraValues& values);

// The cache's invariant: what `camera` returned equals, bit for bit (any NaN
// matching any NaN), the matrix a brand-new camera returns once given the
// same values. Empty when it holds, else what differs.
std::string CacheInvariantViolation(const Matrix& returned, const CameraValues& values);
