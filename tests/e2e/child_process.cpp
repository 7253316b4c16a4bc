/*
 * Starts a program with its output captured in a file, follows it until it ends, and ends it if
 * the test does not. The constructor forks and execs; from then on the cached exitStatus decides
 * what may be done: while it is empty the pid is the child's, and once WaitForExit has reaped the
 * child and filled it, the pid is no longer signalled or waited for. Running, Signal and the
 * destructor all rest on that rule.
 */
#include "e2e/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;  // NOLINT(readability-redundant-declaration)

std::string ExitStatus::Describe() const {
    return signalled ? "killed by signal " + std::to_string(code)
                     : "exit status " + std::to_string(code);
}

// An inherited entry gives way to one in set with the same whole name, so DISPLAY=:5 replaces
// DISPLAY=:0 but leaves DISPLAY2=x alone.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool drop = false;
        for (const std::string& removed : unset) {
            drop = drop || name == removed;
        }
        for (const std::string& added : set) {
            drop = drop || name == added.substr(0, added.find('='));
        }
        if (!drop) {
            result.push_back(text);
        }
    }
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

namespace {

// The pointers borrow the strings' storage, so the strings must outlive them unchanged; the extra
// null ends the array for execve.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers(strings.size() + 1, nullptr);
    std::transform(strings.begin(), strings.end(), pointers.begin(),
                   [](std::string& s) { return s.data(); });
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment,
                           std::string outputFile, std::optional<int> inheritFd)
    : outputPath(std::move(outputFile)) {
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(environment);

    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) {
        throw std::runtime_error("cannot create " + outputPath + ": " + std::strerror(errno));
    }
    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        close(output);
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect sends no death signal; the changed parent
        // pid shows it.
        if (getppid() != parent) {
            _exit(127);
        }
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        if (inheritFd) {
            if (*inheritFd == 3) {
                // dup2(3, 3) would change nothing and leave a close-on-exec flag set, so the flag
                // is cleared instead.
                fcntl(3, F_SETFD, 0);
            } else {
                dup2(*inheritFd, 3);
            }
        }
        execve(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only if execve failed; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    close(output);
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Signal(SIGKILL);
        WaitForExit(std::chrono::seconds(5));
    }
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitStatus) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            ExitStatus result;
            result.signalled = WIFSIGNALED(status);
            result.code = result.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            exitStatus = result;
            break;
        }
        // Tested after waitpid, so a zero timeout still polls once.
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exitStatus;
}

bool ChildProcess::Running() {
    return !WaitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::Signal(int signal) {
    // A reaped pid may already belong to another process.
    if (!exitStatus) {
        kill(pid, signal);
    }
}

long ChildProcess::ResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // For "VmRSS:   5120 kB" strtol skips the blanks and stops at the unit, giving 5120.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

std::string ChildProcess::Output() const {
    std::ifstream file(outputPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
