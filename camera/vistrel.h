#pragma once

#include "camera/transform_cache.h"
#include "math/matrix.h"
#include "math/vector2f.h"

// The two-dimensional camera: turns where it looks, how much it magnifies,
// how far it is turned and where on the window it draws the looked-at point
// into a world-to-window matrix, rebuilt only when one of those has changed.
class Vistrel {
public:
    Vistrel();
    virtual ~Vistrel();

    [[nodiscard]] float GetZoom() const { return zoom; }
    // Any value is taken as it is; zero and negative zooms are allowed.
    void SetZoom(float value) { zoom = value; }

    // The world-to-window matrix of the current values. Rebuilds the cached
    // matrix when a value differs (plain float comparison, NaN always
    // differs) from the one it was built from.
    Matrix GetMatrix();

private:
    // Read-only access for the tests, which observe the cache through it.
    friend struct VistrelTestAccess;

    void UpdateMatrix();

    // Scale factor applied to world distances; never clamped.
    float zoom;
    TransformCache transform;

public:
    // World point drawn at center, in world units.
    Vector2f position;
    // Window point, in window pixels (origin top-left, y down), at which
    // position is drawn.
    Vector2f center;
    // Turn of the view in radians; positive turns the drawn scene clockwise
    // on a y-down window. Never wrapped.
    float rotation;
};

// Inline: the frame loop calls it every frame, and on an unchanged camera it
// is four comparisons and a copy.
inline Matrix Vistrel::GetMatrix() {
    if (transform.position != position || transform.rotation != rotation ||
        transform.center != center || transform.zoom != zoom) {
        UpdateMatrix();
    }
    return transform.matrix;
}
