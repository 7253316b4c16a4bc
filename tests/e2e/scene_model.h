#pragma once

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "e2e/image.h"

class ViewerSession;

// What the camera should hold after the keys a test sent.
struct CameraState {
    double positionX = 0;
    double positionY = 0;
    double zoom = 1;
    double rotation = 0;
};

std::string Describe(const CameraState& state);

// Compares a picture with the scene as the camera's formula places it on a
// window of the picture's size (world point position drawn at the middle,
// scaled by zoom, turned by rotation), with smooth shading between the
// clamped vertex colours and a black background. Pixels within a pixel of
// a triangle's edge are not judged.
::testing::AssertionResult ShowsScene(const Image& image, const CameraState& state);

// Waits until the viewer's window shows the scene for `state` and keeps
// showing it for a moment (no events still on their way change it). On
// failure the last picture is saved beside the test's logs.
::testing::AssertionResult WaitForScene(
    ViewerSession& session, const CameraState& state,
    std::chrono::milliseconds timeout = std::chrono::seconds(20));
