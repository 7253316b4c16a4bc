/*
 * Predicts the colour of the pixels in the viewer's window for a given camera state and checks
 * captured pictures against it. PlaceScene moves the triangles into window coordinates, Expect
 * asks Classify where a pixel centre lies, and ShowsScene counts the judged pixels that differ.
 * WaitForScene repeats capture and comparison until the match has lasted or time runs out. Pixels
 * too near an edge are left out, so rounding there cannot fail a test.
 */
#include "e2e/scene_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <thread>

#include "e2e/viewer_session.h"

namespace {

struct WorldVertex {
    // cppcheck-suppress unusedStructMember ; read through kScene
    double x, y;
    double r, g, b;  // visible colour: the glColor3f values clamped to [0, 1]
};

// The scene in world units: red, green, blue; red, yellow, magenta.
constexpr std::array<std::array<WorldVertex, 3>, 2> kScene = {{
    {{{-60, -40, 1, 0, 0}, {60, -40, 0, 1, 0}, {0, 60, 0, 0, 1}}},
    {{{90, -40, 1, 0, 0}, {210, -40, 1, 1, 0}, {150, 60, 1, 0, 1}}},
}};

constexpr double kEdgeMargin = 0.3;  // pixel centres this near an edge are not judged
constexpr int kColourTolerance = 4;  // per channel, out of 255

struct WindowPoint {
    double x, y;
};

// X = cx + z((x - px) cos r - (y - py) sin r), Y = cy + z((x - px) sin r + (y - py) cos r).
WindowPoint ToWindow(const CameraState& s, double cx, double cy, double x, double y) {
    // In an 800 x 600 window with the default camera, (-60, -40) lands at (400 - 60, 300 - 40) =
    // (340, 260); with positionX 15 it lands at (325, 260).
    const double dx = x - s.positionX;
    const double dy = y - s.positionY;
    return {cx + s.zoom * (dx * std::cos(s.rotation) - dy * std::sin(s.rotation)),
            cy + s.zoom * (dx * std::sin(s.rotation) + dy * std::cos(s.rotation))};
}

// Corner i of p and corner i of v are the same vertex, in the window and in the world; Classify
// reads only the colours from v.
struct Triangle {
    std::array<WindowPoint, 3> p;
    std::array<WorldVertex, 3> v;
    double area2;  // twice the signed area
};

// Twice the signed area of abc: zero when c is on the line through a and b, with a sign that tells
// the side.
double Cross(const WindowPoint& a, const WindowPoint& b, const WindowPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

enum class Verdict { kBackground, kInside, kUnjudged };

// Where pixel centre q lies relative to t; for kInside, the shaded colour.
Verdict Classify(const Triangle& t, const WindowPoint& q, Rgb* colour) {
    // At zoom 0 all corners coincide, and the divisions by length and area below would be by zero.
    if (std::abs(t.area2) < 1e-9) {
        // A collapsed triangle covers no pixel centre, but judge nothing close by.
        const bool close = std::any_of(t.p.begin(), t.p.end(), [&q](const WindowPoint& p) {
            return std::hypot(p.x - q.x, p.y - q.y) < kEdgeMargin;
        });
        return close ? Verdict::kUnjudged : Verdict::kBackground;
    }
    std::array<double, 3> weight{};
    bool inside = true;
    for (std::size_t i = 0; i < 3; ++i) {
        // The edge opposite corner i, so that the area it forms with q, over the whole, is that
        // corner's weight.
        const WindowPoint& a = t.p[(i + 1) % 3];
        const WindowPoint& b = t.p[(i + 2) % 3];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Flipping the sign for a negative area makes the inner side positive whichever way the
        // corners run.
        const double cross = Cross(a, b, q) * (t.area2 > 0 ? 1 : -1);
        const double distance = cross / length;  // > 0 on the inner side
        // Clearly outside one edge is enough; a centre merely near an edge goes on, because a
        // later edge may still rule it out.
        if (distance <= -kEdgeMargin) {
            return Verdict::kBackground;
        }
        inside = inside && distance >= kEdgeMargin;
        weight[i] = Cross(a, b, q) / t.area2;
    }
    if (!inside) {
        return Verdict::kUnjudged;
    }
    // The weights sum to 1, so colours blend linearly: at the first triangle's centroid each is
    // 1/3, giving (85, 85, 85).
    double r = 0;
    double g = 0;
    double b = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        r += weight[i] * t.v[i].r;
        g += weight[i] * t.v[i].g;
        b += weight[i] * t.v[i].b;
    }
    *colour = {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
               static_cast<int>(std::lround(b * 255))};
    return Verdict::kInside;
}

bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= kColourTolerance && std::abs(a.g - b.g) <= kColourTolerance &&
           std::abs(a.b - b.b) <= kColourTolerance;
}

// The scene's triangles on a width x height window, the camera's position
// drawn at the middle.
std::array<Triangle, 2> PlaceScene(const CameraState& state, int width, int height) {
    // Kept fractional: a 641 pixel wide window has its middle at 320.5, the centre of pixel 320.
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    std::array<Triangle, 2> triangles{};
    for (std::size_t t = 0; t < kScene.size(); ++t) {
        for (std::size_t i = 0; i < 3; ++i) {
            triangles[t].p[i] = ToWindow(state, cx, cy, kScene[t][i].x, kScene[t][i].y);
            triangles[t].v[i] = kScene[t][i];
        }
        triangles[t].area2 = Cross(triangles[t].p[0], triangles[t].p[1], triangles[t].p[2]);
    }
    return triangles;
}

// What the pixel centred on q should show; the colour is set unless unjudged.
Verdict Expect(const std::array<Triangle, 2>& triangles, const WindowPoint& q, Rgb* colour) {
    *colour = {};
    Verdict verdict = Verdict::kBackground;
    for (const Triangle& t : triangles) {
        Rgb shaded;
        const Verdict v = Classify(t, q, &shaded);
        // The triangles do not overlap, so the first that clearly holds q settles its colour, even
        // if the other left it unjudged.
        if (v == Verdict::kInside) {
            *colour = shaded;
            return v;
        }
        if (v == Verdict::kUnjudged) {
            verdict = v;
        }
    }
    return verdict;
}

}  // namespace

std::string Describe(const CameraState& state) {
    std::ostringstream text;
    text << "position (" << state.positionX << ", " << state.positionY << "), zoom " << state.zoom
         << ", rotation " << state.rotation;
    return text.str();
}

::testing::AssertionResult ShowsScene(const Image& image, const CameraState& state) {
    const std::array<Triangle, 2> triangles = PlaceScene(state, image.width, image.height);
    int wrong = 0;
    int judged = 0;
    std::ostringstream examples;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Rgb expected;
            // Pixel (x, y) covers a unit square, so its centre is half a pixel in.
            const Verdict verdict = Expect(triangles, {x + 0.5, y + 0.5}, &expected);
            if (verdict == Verdict::kUnjudged) {
                continue;
            }
            ++judged;
            const Rgb& seen = image.At(x, y);
            // Counts each mismatch but describes only the first five.
            if (!Near(seen, expected) && ++wrong <= 5) {
                examples << "\n  pixel (" << x << ", " << y << "): saw " << Describe(seen)
                         << ", expected " << Describe(expected)
                         << (verdict == Verdict::kInside ? " (inside a triangle)"
                                                         : " (background)");
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream where;
    for (const Triangle& t : triangles) {
        where << "\n  triangle at";
        for (const WindowPoint& p : t.p) {
            where << " (" << p.x << ", " << p.y << ")";
        }
    }
    return ::testing::AssertionFailure()
           << wrong << " of " << judged << " judged pixels differ from the scene for "
           << Describe(state) << " on a " << image.width << " x " << image.height << " window;"
           << where.str() << examples.str();
}

::testing::AssertionResult WaitForScene(ViewerSession& session, const CameraState& state,
                                        std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSteady = std::chrono::milliseconds(250);
    const auto deadline = Clock::now() + timeout;
    bool matching = false;
    Clock::time_point matchingSince;
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no picture taken";
    std::optional<Image> image;
    while (Clock::now() < deadline) {
        image = session.Capture();
        if (!image) {
            return ::testing::AssertionFailure() << "the window could not be read (is it gone?)";
        }
        last = ShowsScene(*image, state);
        if (!last) {
            // One differing picture restarts the 250 ms count.
            matching = false;
        } else if (!matching) {
            matching = true;
            matchingSince = Clock::now();
        } else if (Clock::now() - matchingSince >= kSteady) {
            // Needs a later matching capture at least 250 ms after the first, so a match that
            // begins just before the deadline still fails.
            return ::testing::AssertionSuccess();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string picture = ArtifactPath("last.ppm");
    // image is empty here only if the timeout left no time for a capture.
    const bool saved = image && image->SavePpm(picture);
    return ::testing::AssertionFailure()
           << last.message() << "\n  last picture: " << (saved ? picture : "not saved");
}
