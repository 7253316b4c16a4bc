#include "e2e/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;  // NOLINT(readability-redundant-declaration)

std::string ExitStatus::Describe() const {
    return signalled ? "killed by signal " + std::to_string(code)
                     : "exit status " + std::to_string(code);
}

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

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::string& outputPath, std::optional<int> inheritFd)
    : outputPath_(outputPath) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);

    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) {
        throw std::runtime_error("cannot create " + outputPath + ": " + std::strerror(errno));
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        close(output);
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        if (inheritFd) {
            if (*inheritFd == 3) {
                fcntl(3, F_SETFD, 0);
            } else {
                dup2(*inheritFd, 3);
            }
        }
        execve(argPointers[0], argPointers.data(), envPointers.data());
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
    while (!exit_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ExitStatus result;
            result.signalled = WIFSIGNALED(status);
            result.code = result.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            exit_ = result;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exit_;
}

bool ChildProcess::Running() {
    return !WaitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::Signal(int signal) {
    if (!exit_) {
        kill(pid_, signal);
    }
}

std::string ChildProcess::Output() const {
    std::ifstream file(outputPath_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
