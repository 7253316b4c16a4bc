#include "e2e/viewer_session.h"

#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros would clash with.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

std::string ArtifactPath(const std::string& what) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test == nullptr
                           ? std::string("global")
                           : std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return std::string(E2E_ARTIFACT_DIR) + "/" + name + "." + what;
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
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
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

ViewerSession::ViewerSession() {
    server_ = std::make_unique<XvfbServer>(ArtifactPath("xvfb.log"));
    XSetErrorHandler(RecordXError);
    display_ = XOpenDisplay(server_->DisplayName().c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb on " + server_->DisplayName());
    }
    SetAutoRepeat(60000, 60000);

    viewer_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{VISTREL_EXECUTABLE},
        EnvironmentWith({"DISPLAY=" + server_->DisplayName()}), ArtifactPath("vistrel.log"));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((window_ = FindWindowTitled(display_, "Vistrel")) == 0) {
        if (const auto status = viewer_->WaitForExit(std::chrono::milliseconds(0))) {
            throw std::runtime_error("vistrel ended before showing its window, " +
                                     status->Describe() + "; its output:\n" + viewer_->Output());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("no mapped window titled Vistrel within 30 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    other_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 900, 0, 100, 100, 0, 0, 0);
    XSelectInput(display_, other_, PropertyChangeMask);
    XMapWindow(display_, other_);
    FocusViewer();
}

ViewerSession::~ViewerSession() {
    viewer_.reset();
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

unsigned int ViewerSession::Keycode(const char* keysym) {
    const KeySym sym = XStringToKeysym(keysym);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (code == 0) {
        throw std::runtime_error(std::string("no key for keysym ") + keysym);
    }
    return code;
}

void ViewerSession::Press(const char* keysym) {
    XTestFakeKeyEvent(display_, Keycode(keysym), True, CurrentTime);
    XSync(display_, False);
}

void ViewerSession::Release(const char* keysym) {
    XTestFakeKeyEvent(display_, Keycode(keysym), False, CurrentTime);
    XSync(display_, False);
}

unsigned long ViewerSession::ServerTime() {
    // The server stamps a property change with its current time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const Atom stamp = XInternAtom(display_, "VISTREL_TEST_TIME", False);
    XChangeProperty(display_, other_, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent event{};
    XWindowEvent(display_, other_, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void ViewerSession::Repeat(const char* keysym) {
    // GLFW drops a key press that is not newer than the key's last one, so
    // the event carries the server's time of now, as auto-repeat's do.
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = display_;
    event.xkey.window = window_;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = ServerTime();
    event.xkey.same_screen = True;
    event.xkey.keycode = Keycode(keysym);
    XSendEvent(display_, window_, False, KeyPressMask, &event);
    XSync(display_, False);
}

void ViewerSession::SetAutoRepeat(unsigned int delayMs, unsigned int intervalMs) {
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs);
    XSync(display_, False);
}

void ViewerSession::Focus(XWindowId target) {
    XSetInputFocus(display_, target, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void ViewerSession::FocusElsewhere() {
    Focus(other_);
}

void ViewerSession::FocusViewer() {
    Focus(window_);
}

void ViewerSession::Resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned int>(width),
                  static_cast<unsigned int>(height));
    XSync(display_, False);
}

void ViewerSession::RequestClose() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XSync(display_, False);
}

std::optional<Image> ViewerSession::Capture() {
    XWindowAttributes attributes{};
    lastXError = 0;
    if (XGetWindowAttributes(display_, window_, &attributes) == 0 || lastXError != 0) {
        return std::nullopt;
    }
    XImage* shot = XGetImage(display_, window_, 0, 0, static_cast<unsigned int>(attributes.width),
                             static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    XSync(display_, False);
    if (shot == nullptr || lastXError != 0) {
        return std::nullopt;
    }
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
    if (XFetchName(display_, window_, &name) != 0 && name != nullptr) {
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
    if (XGetWindowProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), 0, 256,
                           False, XInternAtom(display_, "UTF8_STRING", False), &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return name;
}
