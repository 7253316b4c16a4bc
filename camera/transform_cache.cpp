/*
 * Records the camera values a matrix belongs to; the caller then rebuilds that matrix.
 */
#include "camera/transform_cache.h"

void TransformCache::Store(const Vector2f& newPosition, const Vector2f& newCenter, float newZoom,
                           float newRotation) {
    position = newPosition;
    center = newCenter;
    zoom = newZoom;
    rotation = newRotation;
}
