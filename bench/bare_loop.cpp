// The least a GLFW frame can do: the framebuffer size, the viewport, a
// clear, the swap and the event poll. The floor of any frame rate here.

#include <GLFW/glfw3.h>

int main() {
    if (glfwInit() == GLFW_FALSE) {
        return -1;
    }
    GLFWwindow* window = glfwCreateWindow(800, 600, "Vistrel bare loop", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwTerminate();
    return 0;
}
