#include "math/vector2f.h"

Vector2f::Vector2f() = default;

Vector2f::Vector2f(const Vector2f& other) = default;

Vector2f::~Vector2f() = default;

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

Vector2f& Vector2f::operator=(const Vector2f& other) = default;

bool Vector2f::operator!=(const Vector2f& other) const {
    return x != other.x || y != other.y;
}
