// The viewer under a storm of key events and resizes: it must keep running,
// keep drawing the transform of exactly the events it was sent, hold its
// memory steady, and still end with status 0 on Escape. It runs for
// VISTREL_SOAK_SECONDS (20 unless set); a person can give it an hour.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/scene_model.h"
#include "e2e/viewer_session.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The camera as the viewer changes it: the same float steps in the same order.
struct Model {
    float x = 0;
    float y = 0;
    float zoom = 1;
    float rotation = 0;

    void Step(const std::string& key) {
        if (key == "Left") {
            x -= 5.0F;
        } else if (key == "Up") {
            y -= 5.0F;
        } else if (key == "Down") {
            y += 5.0F;
        } else if (key == "Right") {
            x += 5.0F;
        } else if (key == "Home") {
            zoom = zoom - 0.08F;
        } else if (key == "End") {
            zoom = zoom + 0.08F;
        } else if (key == "Prior") {
            rotation -= 0.1F;
        } else if (key == "Next") {
            rotation += 0.1F;
        }
    }

    [[nodiscard]] CameraState State() const { return {x, y, zoom, rotation}; }
};

const std::vector<std::string> kKeys = {
    // Those the viewer acts on (not Escape, which would end the storm)...
    "Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next",
    // ...the keypad's look-alikes and others, which it must ignore...
    "KP_Left", "KP_Right", "KP_Up", "KP_Down", "KP_Home", "KP_End", "KP_Prior", "KP_Next", "a",
    "space", "F5", "Return", "Tab",
    // ...and modifiers, held across other keys.
    "Shift_L", "Control_L", "Alt_L"};

const int kSizes[][2] = {{800, 600}, {641, 481}, {1024, 768}, {320, 240}, {1201, 901}};

class Storm {
public:
    Storm(ViewerSession& viewer, std::uint64_t seed) : session(viewer), random(seed) {}

    void RunFor(Clock::duration length) {
        const auto end = Clock::now() + length;
        while (Clock::now() < end) {
            Once();
        }
    }

    // Releases every held key and returns to the starting size.
    void Calm() {
        while (!held.empty()) {
            Release(*held.begin());
        }
        session.Resize(kSizes[0][0], kSizes[0][1]);
    }

    [[nodiscard]] const Model& Expected() const { return model; }
    [[nodiscard]] long Events() const { return events; }

private:
    void Once() {
        const unsigned what = Pick(100);
        if (what < 2) {
            const auto& size = kSizes[Pick(std::size(kSizes))];
            session.Resize(size[0], size[1]);
            return;
        }
        const std::string& key = kKeys[Pick(static_cast<unsigned>(kKeys.size()))];
        if (held.count(key) != 0) {
            // A held key repeats or goes up.
            if (what < 40) {
                session.Repeat(key.c_str());
                lastPress[key] = Clock::now();
                model.Step(key);
                ++events;
            } else {
                Release(key);
            }
            return;
        }
        // The server drops an XTest press of a key already down, and GLFW a
        // press in the same millisecond as that key's last press or repeat: a
        // person's fingers are never that fast.
        const auto last = lastPress.find(key);
        if (last != lastPress.end() && Clock::now() - last->second < milliseconds(3)) {
            return;
        }
        session.Press(key.c_str());
        lastPress[key] = Clock::now();
        model.Step(key);
        ++events;
        held.insert(key);
        if (what < 70) {
            Release(key);  // a tap
        }
    }

    void Release(const std::string& key) {
        session.Release(key.c_str());
        model.Step(key);
        ++events;
        held.erase(key);
    }

    unsigned Pick(unsigned count) {
        return std::uniform_int_distribution<unsigned>(0, count - 1)(random);
    }

    ViewerSession& session;
    std::mt19937_64 random;
    Model model;
    std::set<std::string> held;
    std::map<std::string, Clock::time_point> lastPress;
    long events = 0;
};

long SoakSeconds() {
    const char* text = std::getenv("VISTREL_SOAK_SECONDS");
    return text == nullptr ? 20 : std::strtol(text, nullptr, 10);
}

TEST(ViewerSoak, SurvivesAKeyStormWithSteadyMemoryAndExactTransform) {
    const std::uint64_t seed = 20261222;
    SCOPED_TRACE("storm seed " + std::to_string(seed));
    // Every resize makes the driver free its frame buffers and allocate new
    // ones. With glibc's sliding mmap threshold those soon come from the heap,
    // whose size then follows the largest window lately seen, not what is in
    // use; a fixed threshold gives such buffers back to the system when
    // freed, so resident memory shows only what is still held.
    ViewerSession session({}, {"GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072"});
    ASSERT_TRUE(WaitForScene(session, CameraState{}));
    Storm storm(session, seed);

    // Warm-up: every window size and code path once, before memory is read.
    storm.RunFor(seconds(3));
    storm.Calm();
    ASSERT_TRUE(WaitForScene(session, storm.Expected().State())) << "after the warm-up";
    const long residentBefore = session.Viewer().ResidentKb();

    std::string samples;
    for (long slice = 0; slice < SoakSeconds(); slice += 5) {
        storm.RunFor(seconds(std::min(5L, SoakSeconds() - slice)));
        samples += " " + std::to_string(session.Viewer().ResidentKb());
    }
    storm.Calm();
    ASSERT_TRUE(session.Viewer().Running()) << "the viewer ended during the storm";
    EXPECT_TRUE(WaitForScene(session, storm.Expected().State()))
        << "after " << storm.Events() << " key events";
    const long residentAfter = session.Viewer().ResidentKb();
    std::cout << storm.Events() << " key events; resident memory " << residentBefore
              << " KiB after the warm-up, " << residentAfter
              << " KiB at the end; every 5 s:" << samples << "\n";
    // Under AddressSanitizer freed memory waits in quarantine, so resident
    // memory says nothing about leaks; LeakSanitizer's report at exit does,
    // and the output is checked below.
    if (!kAddressSanitizer) {
        EXPECT_LT(residentAfter - residentBefore, 1024)
            << "resident memory went from " << residentBefore << " KiB to " << residentAfter
            << " KiB over " << storm.Events() << " key events; every 5 s:" << samples;
    }

    session.Press("Escape");
    const auto status = session.Viewer().WaitForExit(seconds(30));
    ASSERT_TRUE(status) << "still running after Escape";
    EXPECT_TRUE(status->ExitedWith(0)) << status->Describe();
    EXPECT_EQ(session.Viewer().Output(), "");
}

}  // namespace
