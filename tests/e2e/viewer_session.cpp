/*
 * Runs the viewer on an X server of its own, works it with keys, focus, resize and close requests,
 * and reads back its pixels and titles. The constructor starts the server, connects to it, starts
 * the viewer and waits for its window before giving it the focus that fake keys follow. Methods
 * that send input sync with the server before returning, but the viewer handles the resulting
 * events in its own time, so callers must wait for their effect. After KillServer the connection
 * is gone, and no method that uses it may follow.
 */
#include "e2e/viewer_session.h"

#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// Named after the running test, or global outside one, to keep the tests' files apart; in test
// S.T, xvfb.log becomes S.T.xvfb.log in E2E_ARTIFACT_DIR.
std::string ArtifactPath(const std::string& what) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr ? std::string("global")
                                       : std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized tests have slashes in their names, which would read as directories.
    std::replace(name.begin(), name.end(), '/', '_');
    return std::string(E2E_ARTIFACT_DIR) + "/" + name + "." + what;
}

std::string ViewerExecutable() {
    const char* other = std::getenv("VISTREL_UNDER_TEST");
    return other == nullptr ? std::string(VISTREL_EXECUTABLE) : std::string(other);
}

namespace {

// Xlib's default handler ends the process; a window that went away is an
// ordinary event in these tests, so errors are only remembered.
int lastXError = 0;
int RecordXError(::Display* /*display*/, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

::Window FindWindowTitled(::Display* display, const std::string& title) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    // Only direct children of the root are searched, which suffices as no window manager is
    // started to put the window in a frame.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            // An unmapped window does not count yet: it can neither take the focus nor be
            // captured.
            if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

ViewerSession::ViewerSession(const std::vector<std::string>& launcher,
                             const std::vector<std::string>& environment)
    : server(std::make_unique<XvfbServer>(ArtifactPath("xvfb.log"))) {
    XSetErrorHandler(RecordXError);
    display = XOpenDisplay(server->DisplayName().c_str());
    if (display == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb on " + server->DisplayName());
    }
    // A minute's delay keeps a held key from repeating by itself; repeats come from Repeat.
    SetAutoRepeat(60000, 60000);

    // A launcher such as valgrind comes first and gets the viewer's path as its last argument;
    // execve searches no PATH, so the first entry must be a path.
    std::vector<std::string> command = launcher;
    command.emplace_back(ViewerExecutable());
    std::vector<std::string> variables = environment;
    variables.push_back("DISPLAY=" + server->DisplayName());
    viewer = std::make_unique<ChildProcess>(command, EnvironmentWith(variables),
                                            ArtifactPath("vistrel.log"));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((window = FindWindowTitled(display, "Vistrel")) == 0) {
        // Polled so that a viewer that dies at startup fails at once, with its output, not after
        // 120 s.
        if (const auto status = viewer->WaitForExit(std::chrono::milliseconds(0))) {
            throw std::runtime_error("vistrel ended before showing its window, " +
                                     status->Describe() + "; its output:\n" + viewer->Output());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("no mapped window titled Vistrel within 120 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    otherWindow =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 0, 100, 100, 0, 0, 0);
    // ServerTime waits for this event and would block for ever without the selection.
    XSelectInput(display, otherWindow, PropertyChangeMask);
    XMapWindow(display, otherWindow);
    FocusViewer();
}

void ViewerSession::KillServer() {
    // Closed first, because Xlib ends the process when it finds its connection broken; the null
    // tells the destructor.
    XCloseDisplay(display);
    display = nullptr;
    server->Process().Signal(SIGKILL);
    server->Process().WaitForExit(std::chrono::seconds(10));
}

ViewerSession::~ViewerSession() {
    // The viewer goes while its server still runs; the server itself is destroyed after this body,
    // with the members.
    viewer.reset();
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

unsigned int ViewerSession::Keycode(const char* keysym) {
    const KeySym sym = XStringToKeysym(keysym);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    // Keycodes start at 8, so 0 stands for an unknown name or a keysym on no key.
    if (code == 0) {
        throw std::runtime_error(std::string("no key for keysym ") + keysym);
    }
    return code;
}

void ViewerSession::Press(const char* keysym) {
    XTestFakeKeyEvent(display, Keycode(keysym), True, CurrentTime);
    XSync(display, False);
}

void ViewerSession::Release(const char* keysym) {
    XTestFakeKeyEvent(display, Keycode(keysym), False, CurrentTime);
    XSync(display, False);
}

// Server time counts whole milliseconds, so the 2 ms sleep makes the result later than any event
// before the call: after a press at 5000 it is at least 5001.
unsigned long ViewerSession::ServerTime() {
    // The server stamps a property change with its current time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const Atom stamp = XInternAtom(display, "VISTREL_TEST_TIME", False);
    XChangeProperty(display, otherWindow, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event{};
    XWindowEvent(display, otherWindow, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void ViewerSession::Repeat(const char* keysym) {
    // GLFW drops a key press that is not newer than the key's last one, so
    // the event carries the server's time of now, as auto-repeat's do.
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = ServerTime();
    event.xkey.same_screen = True;
    event.xkey.keycode = Keycode(keysym);
    // Sent straight to the window whatever has the focus; unlike XTest input, it leaves the
    // server's own key state unchanged.
    XSendEvent(display, window, False, KeyPressMask, &event);
    XSync(display, False);
}

void ViewerSession::SetAutoRepeat(unsigned int delayMs, unsigned int intervalMs) {
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delayMs, intervalMs);
    XSync(display, False);
}

void ViewerSession::Focus(XWindowId target) {
    XSetInputFocus(display, target, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void ViewerSession::FocusElsewhere() {
    Focus(otherWindow);
}

void ViewerSession::FocusViewer() {
    Focus(window);
}

void ViewerSession::Resize(int width, int height) {
    // With no window manager the server resizes at once, but the viewer's redraw follows later.
    XResizeWindow(display, window, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(display, False);
}

void ViewerSession::RequestClose() {
    // Builds the message a window manager sends for the close button; the viewer itself decides to
    // end.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

std::optional<Image> ViewerSession::Capture() {
    XWindowAttributes attributes{};
    // Cleared so that an error from an earlier call is not taken for one of this capture.
    lastXError = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || lastXError != 0) {
        return std::nullopt;
    }
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                             static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (shot == nullptr || lastXError != 0) {
        return std::nullopt;
    }
    // The shifts by 16 and 8 below rely on these masks: 0xff8000 becomes (255, 128, 0).
    if (shot->red_mask != 0xff0000 || shot->green_mask != 0xff00 || shot->blue_mask != 0xff) {
        XDestroyImage(shot);
        throw std::runtime_error("the screen is not 24-bit true colour");
    }
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.reserve(static_cast<std::size_t>(image.width) *
                         static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.pixels.push_back({static_cast<int>((pixel & shot->red_mask) >> 16),
                                    static_cast<int>((pixel & shot->green_mask) >> 8),
                                    static_cast<int>(pixel & shot->blue_mask)});
        }
    }
    XDestroyImage(shot);
    return image;
}

std::string ViewerSession::WindowTitle() {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

std::string ViewerSession::NetWmName() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length 256 counts 32-bit units, so up to 1024 bytes are read; a missing property or
    // another type gives an empty name.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char*>(data), count);  // NOLINT: Xlib hands bytes
        XFree(data);
    }
    return name;
}
