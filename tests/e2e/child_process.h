#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How a process ended, as a shell would report it.
struct ExitStatus {
    bool signalled = false;
    int code = 0;  // exit status 0..255, or the signal number when signalled

    [[nodiscard]] bool ExitedWith(int status) const { return !signalled && code == status; }
    [[nodiscard]] std::string Describe() const;
};

// The environment of this process with `unset` removed and `set` ("NAME=value") added.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& unset = {});

// A program a test started. Its standard output and error go to one file;
// it is killed when this object goes, and also if the test process dies.
class ChildProcess {
public:
    // inheritFd, if set, is handed to the child as its descriptor 3.
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment,
                 std::string outputFile, std::optional<int> inheritFd = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits up to timeout for the process to end; nullopt if it still runs.
    std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();
    void Signal(int signal);

    // Its resident memory now (VmRSS), in KiB; -1 once it has ended.
    [[nodiscard]] long ResidentKb() const;

    // Everything it wrote to standard output and standard error so far.
    [[nodiscard]] std::string Output() const;

private:
    pid_t pid = -1;
    std::optional<ExitStatus> exitStatus;
    std::string outputPath;
};
