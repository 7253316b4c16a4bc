#pragma once

// A point or offset in the plane, in whatever units its owner uses.
class Vector2f {
public:
    // Leaves both components unset: assign them before reading.
    // cppcheck-suppress uninitMemberVar
    Vector2f();
    Vector2f(const Vector2f& other) = default;
    virtual ~Vector2f() = default;

    // Sets both components to the same value.
    void Set(const float& value);
    // Sets x, then y. Either argument may be a component of this vector.
    void Set(const float& newX, const float& newY);

    Vector2f& operator=(const Vector2f& other) = default;

    // Plain float comparison, no tolerance: +0 equals -0, and a NaN component
    // makes a vector differ from every vector, itself included.
    bool operator!=(const Vector2f& other) const { return x != other.x || y != other.y; }

    float x;
    float y;
};

// Defined here, out of the class, so that it stays user-provided: even
// Vector2f v{} leaves the components unset.
inline Vector2f::Vector2f() = default;
