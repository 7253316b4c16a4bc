// Preloaded into a GLFW program (LD_PRELOAD) to count its frames without
// changing it: wraps glfwSwapBuffers, lets FRAME_COUNTER_WARMUP_MS pass,
// counts the frames of the next FRAME_COUNTER_MEASURE_MS, and then writes
// one line to the file FRAME_COUNTER_OUT:
//   frames <n> seconds <s> fps <f> vmhwm_kb <peak resident memory>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct GLFWwindow;

namespace {

using Clock = std::chrono::steady_clock;
using SwapBuffers = void (*)(GLFWwindow*);

long Milliseconds(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text == nullptr ? fallback : std::strtol(text, nullptr, 10);
}

long PeakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
        }
    }
    if (status != nullptr) {
        std::fclose(status);
    }
    return kb;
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
        std::FILE* out = path == nullptr ? stderr : std::fopen(path, "w");
        if (out == nullptr) {
            return;
        }
        std::fprintf(out, "frames %ld seconds %.3f fps %.1f vmhwm_kb %ld\n", frames, seconds,
                     static_cast<double>(frames) / seconds, PeakResidentKb());
        if (out != stderr) {
            std::fclose(out);
        }
    }
};

Counter counter;

}  // namespace

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    if (counter.real == nullptr) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's contract
        counter.real = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    }
    counter.real(window);
    counter.Frame();
}
