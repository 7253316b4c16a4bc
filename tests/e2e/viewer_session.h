#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/image.h"
#include "e2e/xvfb_server.h"

// Xlib stays out of this header: its macros clash with GoogleTest's names.
using XDisplay = struct _XDisplay;  // NOLINT: Xlib's own tag
using XWindowId = unsigned long;

// The vistrel the tests run: the one just built, or VISTREL_UNDER_TEST
// (an installed one, say).
std::string ViewerExecutable();

// Where a test keeps its logs and screenshots: E2E_ARTIFACT_DIR/<suite>.<test>.<what>.
std::string ArtifactPath(const std::string& what);

// The real viewer on a private Xvfb, driven the way a user and a window
// manager would: keys through XTest, the close button's WM_DELETE_WINDOW,
// resizes of its window. Everything it started is stopped when it goes.
class ViewerSession {
public:
    // Starts Xvfb and vistrel, waits for the window to be mapped and gives
    // it the keyboard focus. launcher, if given, runs vistrel (valgrind and
    // its options, say); environment ("NAME=value") is added to its own.
    explicit ViewerSession(const std::vector<std::string>& launcher = {},
                           const std::vector<std::string>& environment = {});
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    ChildProcess& Viewer() { return *viewer; }

    // Key events through XTest to the focused window. XSync'ed, so the
    // server has queued them for the viewer when these return.
    void Press(const char* keysym);
    void Release(const char* keysym);
    // One auto-repeat of a held key: the KeyPress event the server's
    // auto-repeat delivers. (The server drops an XTest press of a key that
    // is already down, so XTest alone cannot make one at a chosen moment.)
    void Repeat(const char* keysym);
    // The server's own auto-repeat for held keys. The session starts with a
    // delay of a minute, so that only Repeat makes repeats.
    void SetAutoRepeat(unsigned int delayMs, unsigned int intervalMs);

    // Moves the focus to a window of the test's own, or back to the viewer.
    void FocusElsewhere();
    void FocusViewer();

    void Resize(int width, int height);
    // What a window manager sends when the user clicks the close button.
    void RequestClose();

    // The window's pixels; nullopt if it cannot be read (the window is gone).
    std::optional<Image> Capture();

    // Ends the X server under the running viewer, the test's own connection
    // first; the session can then only wait for the viewer.
    void KillServer();

    std::string WindowTitle();
    std::string NetWmName();

private:
    unsigned int Keycode(const char* keysym);
    unsigned long ServerTime();
    void Focus(XWindowId target);

    std::unique_ptr<XvfbServer> server;
    XDisplay* display = nullptr;
    std::unique_ptr<ChildProcess> viewer;
    XWindowId window = 0;
    XWindowId otherWindow = 0;
};
