// The real viewer in a real X server: keys through XTest, pixels read back
// from the window, exit statuses from the process.

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/child_process.h"
#include "e2e/scene_model.h"
#include "e2e/viewer_session.h"
#include "e2e/xvfb_server.h"
#include "support/case_name.h"

namespace {

using std::chrono::seconds;

// Start-up.

struct StartupCase {
    const char* name;
    bool startServer;
    std::vector<std::string> serverArgs;
    friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }
};

const StartupCase kStartupCases[] = {
    // glfwInit fails: there is no display to connect to.
    {"NoDisplay", false, {}},
    // glfwInit succeeds, but no window with an OpenGL context can be made.
    {"ServerWithoutGlx", true, {"-extension", "GLX"}},
};

class ViewerStartup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(ViewerStartup, FailsSilentlyWithStatusMinusOne) {
    std::unique_ptr<XvfbServer> server;
    std::vector<std::string> environment = EnvironmentWith({}, {"DISPLAY", "WAYLAND_DISPLAY"});
    if (GetParam().startServer) {
        server = std::make_unique<XvfbServer>(ArtifactPath("xvfb.log"), GetParam().serverArgs);
        environment = EnvironmentWith({"DISPLAY=" + server->DisplayName()}, {"WAYLAND_DISPLAY"});
    }
    ChildProcess viewer({ViewerExecutable()}, environment, ArtifactPath("vistrel.log"));
    const auto status = viewer.WaitForExit(seconds(20));
    ASSERT_TRUE(status) << "vistrel is still running";
    EXPECT_TRUE(status->ExitedWith(255)) << "-1 is 255 to the shell; got " << status->Describe();
    EXPECT_EQ(viewer.Output(), "") << "it should print nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerStartup, ::testing::ValuesIn(kStartupCases), CaseName());

// First frame.

class Viewer : public ::testing::Test {
protected:
    ViewerSession session;
};

TEST_F(Viewer, OpensOne800By600WindowTitledVistrel) {
    EXPECT_EQ(session.WindowTitle(), "Vistrel");
    EXPECT_EQ(session.NetWmName(), "Vistrel");
    const auto image = session.Capture();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 800);
    EXPECT_EQ(image->height, 600);
}

TEST_F(Viewer, FirstFrameShowsTheSceneAtRest) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
}

TEST_F(Viewer, FirstFrameHasVertexColoursWhereTheVerticesAreAndBlackElsewhere) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    const auto image = session.Capture();
    ASSERT_TRUE(image);

    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    // At rest world (x, y) is drawn at (400 + x, 300 + y). Each vertex spot
    // is a tenth of the way from the vertex to its triangle's centre, so
    // its colour is mostly the vertex's own; the apexes are the lower ones.
    const Spot spots[] = {
        {"red vertex of the first triangle", 346, 262, {255, 0, 0}},
        {"green vertex of the first triangle", 454, 262, {0, 255, 0}},
        {"blue apex of the first triangle", 400, 353, {0, 0, 255}},
        {"red vertex of the second triangle", 496, 262, {255, 0, 0}},
        {"yellow vertex of the second triangle", 604, 262, {255, 255, 0}},
        {"magenta apex of the second triangle", 550, 353, {255, 0, 255}},
        {"above the first triangle", 400, 250, {0, 0, 0}},
        {"below the first apex", 400, 370, {0, 0, 0}},
        {"between the triangles", 475, 270, {0, 0, 0}},
        {"top-left corner", 2, 2, {0, 0, 0}},
        {"bottom-right corner", 797, 597, {0, 0, 0}},
    };
    for (const Spot& spot : spots) {
        const Rgb& seen = image->At(spot.x, spot.y);
        const bool close = std::abs(seen.r - spot.colour.r) <= 40 &&
                           std::abs(seen.g - spot.colour.g) <= 40 &&
                           std::abs(seen.b - spot.colour.b) <= 40;
        EXPECT_TRUE(close) << spot.what << " at (" << spot.x << ", " << spot.y << ") is "
                           << Describe(seen) << ", expected about " << Describe(spot.colour);
    }
}

// Keys.

struct Step {
    enum Kind { kTap, kPress, kRelease, kHold, kFocusAway, kFocusBack } kind;
    const char* key;
    int repeats;
};

Step Tap(const char* key) {
    return {Step::kTap, key, 0};
}
Step Press(const char* key) {
    return {Step::kPress, key, 0};
}
Step Release(const char* key) {
    return {Step::kRelease, key, 0};
}
// A press, `repeats` auto-repeats, a release.
Step Hold(const char* key, int repeats) {
    return {Step::kHold, key, repeats};
}
Step FocusAway() {
    return {Step::kFocusAway, nullptr, 0};
}
Step FocusBack() {
    return {Step::kFocusBack, nullptr, 0};
}

void Perform(ViewerSession& session, const Step& step) {
    switch (step.kind) {
        case Step::kTap:
            session.Press(step.key);
            session.Release(step.key);
            break;
        case Step::kPress:
            session.Press(step.key);
            break;
        case Step::kRelease:
            session.Release(step.key);
            break;
        case Step::kHold:
            session.Press(step.key);
            for (int i = 0; i < step.repeats; ++i) {
                session.Repeat(step.key);
            }
            session.Release(step.key);
            break;
        case Step::kFocusAway:
            session.FocusElsewhere();
            break;
        case Step::kFocusBack:
            session.FocusViewer();
            break;
    }
}

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
    CameraState expected;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Every event (press, repeat, release) steps once: 5 world units, 0.08 of
// zoom, 0.1 radian. Each case ends in a state it passed through nowhere
// before, so the expected picture appears only once all its events are in.
const KeyCase kKeyCases[] = {
    {"RightTapSlidesSceneLeft", {Tap("Right")}, {10, 0, 1, 0}},
    {"LeftTapSlidesSceneRight", {Tap("Left")}, {-10, 0, 1, 0}},
    {"UpTapSlidesSceneDown", {Tap("Up")}, {0, -10, 1, 0}},
    {"DownTapSlidesSceneUp", {Tap("Down")}, {0, 10, 1, 0}},
    {"EndTapZoomsIn", {Tap("End")}, {0, 0, 1.16, 0}},
    {"HomeTapZoomsOut", {Tap("Home")}, {0, 0, 0.84, 0}},
    {"PageDownTapTurnsClockwise", {Tap("Next")}, {0, 0, 1, 0.2}},
    {"PageUpTapTurnsCounterClockwise", {Tap("Prior")}, {0, 0, 1, -0.2}},
    {"EndHeldForThreeRepeatsZoomsFiveSteps", {Hold("End", 3)}, {0, 0, 1.4, 0}},
    // 26 events from 1.0: -1.08, the scene turned half a turn, not mirrored.
    {"HomeHeldPastZeroTurnsSceneHalfway", {Hold("Home", 24)}, {0, 0, -1.08, 0}},
    {"PanWithTurnedCameraFollowsTurnedAxes", {Tap("Next"), Tap("Right")}, {10, 0, 1, 0.2}},
    {"PanAtHighZoomCoversMorePixels", {Hold("End", 11), Tap("Down")}, {0, 10, 2.04, 0}},
    {"ShiftLeftActsLikeLeft", {Press("Shift_L"), Tap("Left"), Release("Shift_L")}, {-10, 0, 1, 0}},
    {"ControlAndAltChangeNothing",
     {Press("Control_L"), Tap("Up"), Release("Control_L"), Press("Alt_L"), Tap("Next"),
      Release("Alt_L")},
     {0, -10, 1, 0.2}},
    {"KeypadKeysChangeNothing",
     {Tap("KP_Left"), Tap("KP_Right"), Tap("KP_Up"), Tap("KP_Down"), Tap("KP_Home"), Tap("KP_End"),
      Tap("KP_Prior"), Tap("KP_Next"), Tap("Right")},
     {10, 0, 1, 0}},
    {"OtherKeysChangeNothing",
     {Tap("a"), Tap("space"), Tap("Return"), Tap("Tab"), Tap("F1"), Tap("Insert"), Tap("Delete"),
      Tap("BackSpace"), Tap("Right")},
     {10, 0, 1, 0}},
    {"TwoKeysHeldTogetherStepEachOnItsOwnEvents",
     {Press("Right"), Press("Down"), Release("Right"), Release("Down")},
     {10, 10, 1, 0}},
    {"RepeatsOfOneKeyWhileAnotherIsHeld",
     {Press("Up"), Hold("Right", 2), Release("Up")},
     {20, -10, 1, 0}},
    // Losing the focus releases held keys, and the viewer acts on releases.
    {"FocusLossWhileHoldingReleasesTheKey",
     {Press("Right"), FocusAway(), Release("Right"), FocusBack()},
     {10, 0, 1, 0}},
    // A release whose press another window had is not reported.
    {"ReleaseWithoutPressSeenChangesNothing",
     {FocusAway(), Press("Left"), FocusBack(), Release("Left"), Tap("Right")},
     {10, 0, 1, 0}},
};

// Closes the window as the close button does and checks the run ended
// cleanly: status 0 and nothing printed (a sanitizer's report would be).
void ExpectCleanExit(ViewerSession& session) {
    session.RequestClose();
    const auto status = session.Viewer().WaitForExit(seconds(30));
    ASSERT_TRUE(status) << "still running after WM_DELETE_WINDOW";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    EXPECT_EQ(session.Viewer().Output(), "");
}

class ViewerKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    ViewerSession session;
};

TEST_P(ViewerKeys, MoveTheSceneAsTheCameraFormulaSays) {
    ASSERT_TRUE(WaitForScene(session, CameraState{})) << "before any key";
    for (const Step& step : GetParam().steps) {
        Perform(session, step);
    }
    EXPECT_TRUE(WaitForScene(session, GetParam().expected));
    ExpectCleanExit(session);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerKeys, ::testing::ValuesIn(kKeyCases), CaseName());

TEST_F(Viewer, KeyHeldPastTheRepeatDelayStepsOnTheServersRepeat) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    // One repeat after 150 ms, the next only after a minute.
    session.SetAutoRepeat(150, 60000);
    session.Press("Right");
    std::this_thread::sleep_for(seconds(1));
    session.Release("Right");
    EXPECT_TRUE(WaitForScene(session, CameraState{15, 0, 1, 0})) << "press, one repeat, release";
    ExpectCleanExit(session);
}

// Quitting.

TEST_F(Viewer, EscapePressEndsTheProgramWithStatusZero) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    session.Press("Escape");  // held: the press alone must close
    const auto status = session.Viewer().WaitForExit(seconds(20));
    ASSERT_TRUE(status) << "still running after Escape was pressed";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    EXPECT_EQ(session.Viewer().Output(), "");
}

TEST_F(Viewer, ShiftEscapeAlsoEndsTheProgram) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    session.Press("Shift_L");
    session.Press("Escape");
    const auto status = session.Viewer().WaitForExit(seconds(20));
    ASSERT_TRUE(status) << "still running after Shift+Escape";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
}

TEST_F(Viewer, CloseButtonEndsTheProgramWithStatusZero) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    ExpectCleanExit(session);
}

// Losing the display.

TEST_F(Viewer, EndsPromptlyWithoutCrashingWhenTheDisplayGoesAway) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    session.KillServer();
    const auto status = session.Viewer().WaitForExit(seconds(10));
    ASSERT_TRUE(status) << "still running 10 s after its X server went away";
    EXPECT_FALSE(status->signalled) << status->Describe();
    std::cout << "after the X server died: " << status->Describe()
              << ", output: " << session.Viewer().Output();
}

// Resizing.

TEST_F(Viewer, ResizeKeepsCameraPositionAtTheNewMiddleAndPixelSize) {
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    // An odd size puts the middle on a half pixel: (320.5, 240.5).
    session.Resize(641, 481);
    EXPECT_TRUE(WaitForScene(session, CameraState{}));
    const auto small = session.Capture();
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 641);
    EXPECT_EQ(small->height, 481);

    Perform(session, Tap("Right"));
    session.Resize(1000, 750);
    EXPECT_TRUE(WaitForScene(session, CameraState{10, 0, 1, 0}));
    const auto large = session.Capture();
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 1000);
    EXPECT_EQ(large->height, 750);
    ExpectCleanExit(session);
}

}  // namespace
