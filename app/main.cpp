#include <GLFW/glfw3.h>

#include "app/keyboard.h"
#include "app/scene.h"
#include "camera/vistrel.h"
#include "math/matrix.h"

Vistrel* camera = nullptr;

int main() {
    // Start-up.
    if (glfwInit() == GLFW_FALSE) {
        return -1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 600, "Vistrel", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, OnKey);
    camera = new Vistrel();

    // Frame loop. The size is read afresh every frame, so the projection, the
    // viewport and the camera's center follow resizes; one OpenGL unit is one
    // framebuffer pixel, origin top-left, y down.
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        camera->center.Set(static_cast<float>(width / 2.0), static_cast<float>(height / 2.0));

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is height and top is 0: window y grows downward.
        // NOLINTNEXTLINE(readability-suspicious-call-argument)
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT);

        // Row-major storage read in order is OpenGL's column-major layout.
        const Matrix mat = camera->GetMatrix();
        float m[16];
        mat.ToArray(m);
        glMultMatrixf(m);
        DrawScene();

        glfwSwapBuffers(window);
        glfwPollEvents();
    }

    // Shutdown: the library destroys the window; the camera outlives it.
    glfwTerminate();
    delete camera;
    camera = nullptr;
    return 0;
}
