// The real viewer under valgrind's memcheck for a scripted session: keys of
// every kind, a resize, then the close button. Any invalid read or write,
// use of an undefined value or definitely lost block fails the test, except
// the others' code listed with reasons in valgrind.supp.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/scene_model.h"
#include "e2e/viewer_session.h"

namespace {

using std::chrono::seconds;

constexpr int kValgrindErrorStatus = 99;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ViewerMemcheck, ScriptedSessionHasNoMemoryErrorsOrLeaks) {
    const std::string log = ArtifactPath("memcheck.log");
    ViewerSession session(
        {VALGRIND_EXECUTABLE, "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
         "--errors-for-leak-kinds=definite", "--keep-debuginfo=yes", "--num-callers=40",
         "--error-exitcode=" + std::to_string(kValgrindErrorStatus),
         "--suppressions=" + std::string(VALGRIND_SUPPRESSIONS), "--log-file=" + log});
    const auto slow = seconds(120);  // software OpenGL under valgrind draws a few frames a second
    ASSERT_TRUE(WaitForScene(session, CameraState{}, slow));

    const char* keys[] = {"Right", "Left", "Up",      "Down", "Home", "End",
                          "Prior", "Next", "KP_Left", "a",    "F1"};
    for (const char* key : keys) {
        session.Press(key);
        session.Release(key);
    }
    session.Press("Shift_L");
    session.Press("Right");
    session.Repeat("Right");
    session.Release("Right");
    session.Release("Shift_L");
    // Each of the eight table keys tapped once nets zero, then Shift+Right
    // with a repeat: 15 to the right.
    EXPECT_TRUE(WaitForScene(session, CameraState{15, 0, 1, 0}, slow));

    session.Resize(641, 481);
    EXPECT_TRUE(WaitForScene(session, CameraState{15, 0, 1, 0}, slow));

    session.RequestClose();
    const auto status = session.Viewer().WaitForExit(slow);
    ASSERT_TRUE(status) << "still running after WM_DELETE_WINDOW";
    EXPECT_TRUE(status->ExitedWith(0))
        << status->Describe() << " (" << kValgrindErrorStatus
        << " means valgrind found errors); valgrind's log, " << log << ":\n"
        << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("ERROR SUMMARY: 0 errors"), std::string::npos) << ReadFile(log);
}

}  // namespace
