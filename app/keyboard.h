#pragma once

struct GLFWwindow;
class Vistrel;

// The one camera: created by the entry function after the window, deleted
// after the windowing library has shut down. OnKey steers it.
extern Vistrel* camera;

// Steps applied once per key event (press, each repeat, and release).
extern float moveStep;      // world units; window pixels at zoom 1
extern float zoomStep;      // zoom factor
extern float rotationStep;  // radians

// GLFW key callback: Escape's press closes the window; arrows pan, Home and
// End zoom out and in, Page Up and Page Down turn the view. Other keys, the
// scancode and the modifiers are ignored.
void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
