#pragma once

#include "camera/transform_cache.h"
#include "camera/vistrel.h"

// The tests' one window into a camera's private cache. A rebuild stores the
// current values beside the matrix, so the stored values show whether and
// when the camera rebuilt.
struct VistrelTestAccess {
    static const TransformCache& Cache(const Vistrel& camera) { return camera.transform; }
};
