// Preloaded into a GLFW program (LD_PRELOAD) to count its frames without
// changing it: wraps glfwSwapBuffers, lets FRAME_COUNTER_WARMUP_MS pass,
// counts the frames of the next FRAME_COUNTER_MEASURE_MS, and then writes
// one line to the file FRAME_COUNTER_OUT:
//   frames <n> seconds <s> fps <f> vmhwm_kb <peak resident memory>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

struct GLFWwindow;

namespace {

using Clock = std::chrono::steady_clock;
using SwapBuffers = void (*)(GLFWwindow*);

long Milliseconds(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text == nullptr ? fallback : std::strtol(text, nullptr, 10);
}

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

struct Counter {
    SwapBuffers real = nullptr;
    bool started = false;
    bool measuring = false;
    bool reported = false;
    Clock::time_point firstFrame;
    Clock::time_point measureStart;
    long frames = 0;
    long warmupMs = Milliseconds("FRAME_COUNTER_WARMUP_MS", 2000);
    long measureMs = Milliseconds("FRAME_COUNTER_MEASURE_MS", 5000);

    void Frame() {
        const Clock::time_point now = Clock::now();
        if (!started) {
            started = true;
            firstFrame = now;
        }
        if (!measuring && now - firstFrame >= std::chrono::milliseconds(warmupMs)) {
            measuring = true;
            measureStart = now;
            frames = 0;
        }
        if (!measuring || reported) {
            return;
        }
        ++frames;
        const std::chrono::duration<double> elapsed = now - measureStart;
        if (elapsed >= std::chrono::milliseconds(measureMs)) {
            reported = true;
            Report(elapsed.count());
        }
    }

    void Report(double seconds) const {
        const char* path = std::getenv("FRAME_COUNTER_OUT");
        std::ofstream out(path == nullptr ? "/dev/stderr" : path);
        out << "frames " << frames << " seconds " << seconds << " fps "
            << static_cast<double>(frames) / seconds << " vmhwm_kb " << PeakResidentKb() << "\n";
    }
};

Counter counter;

}  // namespace

// The library's own name, so that it stands in for the real one.
extern "C" void glfwSwapBuffers(GLFWwindow* window) {  // NOLINT(readability-identifier-naming)
    if (counter.real == nullptr) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's contract
        counter.real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    }
    counter.real(window);
    counter.Frame();
}
