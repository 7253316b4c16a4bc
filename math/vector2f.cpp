#include "math/vector2f.h"

void Vector2f::Set(const float& value) {
    x = value;
    y = value;
}

void Vector2f::Set(const float& newX, const float& newY) {
    // Both are read before either is written, so that v.Set(v.y, v.x) swaps.
    const float readX = newX;
    const float readY = newY;
    x = readX;
    y = readY;
}
