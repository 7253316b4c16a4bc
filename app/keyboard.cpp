#include "app/keyboard.h"

#include <GLFW/glfw3.h>

#include "camera/vistrel.h"

float moveStep = 5.0F;
float zoomStep = 0.08F;
float rotationStep = 0.1F;

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    // Independent tests: only Escape looks at the action, so every other
    // key steps on its press, on each repeat and on its release.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
        glfwSetWindowShouldClose(window, GL_TRUE);
    }
    if (key == GLFW_KEY_LEFT) {
        camera->position.x -= moveStep;
    }
    if (key == GLFW_KEY_UP) {
        camera->position.y -= moveStep;
    }
    if (key == GLFW_KEY_DOWN) {
        camera->position.y += moveStep;
    }
    if (key == GLFW_KEY_RIGHT) {
        camera->position.x += moveStep;
    }
    if (key == GLFW_KEY_HOME) {
        camera->SetZoom(camera->GetZoom() - zoomStep);
    }
    if (key == GLFW_KEY_END) {
        camera->SetZoom(camera->GetZoom() + zoomStep);
    }
    if (key == GLFW_KEY_PAGE_UP) {
        camera->rotation -= rotationStep;
    }
    if (key == GLFW_KEY_PAGE_DOWN) {
        camera->rotation += rotationStep;
    }
}
