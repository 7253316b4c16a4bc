#pragma once

#include "math/matrix.h"
#include "math/vector2f.h"

// The camera's last built matrix together with the values it was built from.
struct TransformCache {
    // Copies the four values; matrix is left alone.
    void Store(const Vector2f& newPosition, const Vector2f& newCenter, float newZoom,
               float newRotation);

    Matrix matrix;
    Vector2f position;
    float zoom;
    Vector2f center;
    float rotation;
};
