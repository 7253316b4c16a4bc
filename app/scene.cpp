#include "app/scene.h"

#include <GLFW/glfw3.h>

namespace {

struct SceneVertex {
    GLfloat red, green, blue;  // as given to glColor3f; OpenGL clamps each to [0, 1]
    GLfloat x, y, z;           // world units
};

// Red, green, blue; then red, yellow, magenta.
constexpr SceneVertex kTriangles[] = {
    {100, 0, 0, -60, -40, 0}, {0, 100, 0, 60, -40, 0},    {0, 0, 1, 0, 60, 0},
    {250, 0, 0, 90, -40, 0},  {150, 100, 0, 210, -40, 0}, {150, 0, 1, 150, 60, 0},
};

}  // namespace

void DrawScene() {
    glBegin(GL_TRIANGLES);
    for (const SceneVertex& v : kTriangles) {
        glColor3f(v.red, v.green, v.blue);
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}
