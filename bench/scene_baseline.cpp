// The viewer's frame without its camera: the same projection, viewport,
// clear and scene, drawn through a constant matrix (the resting camera's
// on an 800 x 600 window). The floor for this picture.

#include <GLFW/glfw3.h>

#include "app/scene.h"

int main() {
    if (glfwInit() == GLFW_FALSE) {
        return -1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 600, "Vistrel scene baseline", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    const float atRest[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 400, 300, 0, 1};
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // NOLINTNEXTLINE(readability-suspicious-call-argument): y grows downward
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT);
        glMultMatrixf(atRest);
        DrawScene();
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwTerminate();
    return 0;
}
