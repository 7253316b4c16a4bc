#pragma once

// Draws the fixed scene, two smoothly shaded triangles in world units, with
// the current OpenGL matrices. Both point down on a y-down window.
void DrawScene();
