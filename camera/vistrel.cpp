#include "camera/vistrel.h"

#include "math/transforms.h"

Vistrel::Vistrel() {
    zoom = 1.0F;
    rotation = 0.0F;
    position.Set(0.0F);
    center.Set(0.0F);
    transform.Store(position, center, zoom, rotation);
    UpdateMatrix();
}

Vistrel::~Vistrel() = default;

void Vistrel::UpdateMatrix() {
    transform.Store(position, center, zoom, rotation);

    const Matrix toCenter = TranslationMatrix(center.x, center.y, 0);
    const Matrix turn = RotationMatrixZ(rotation);
    const Matrix magnify = ScaleMatrix(zoom, zoom, 1);
    const Matrix fromPosition = TranslationMatrix(-position.x, -position.y, 0);

    // Row vectors: the leftmost factor acts first. So position moves to the
    // origin, the scene is scaled and turned about it, and the origin moves
    // to center.
    transform.matrix = fromPosition * magnify * turn * toCenter;
}
