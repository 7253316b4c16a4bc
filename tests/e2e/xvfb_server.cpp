/*
 * Starts Xvfb as a child process and blocks until it names its display. The number comes back
 * through a pipe whose write end goes to the child, and becomes the ":N" string handed out for
 * DISPLAY. If no number arrives, the constructor throws.
 */
#include "e2e/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

XvfbServer::XvfbServer(const std::string& logPath, const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    std::vector<std::string> argv = {XVFB_EXECUTABLE, "-displayfd", "3",   "-screen", "0",
                                     "1280x1024x24",  "-nolisten",  "tcp", "-noreset"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    process = std::make_unique<ChildProcess>(argv, EnvironmentWith({}), logPath, fds[1]);
    // With this copy closed, an Xvfb that dies early ends the pipe, so read returns 0 and the loop
    // fails at once instead of waiting out the deadline.
    close(fds[1]);

    // Xvfb writes the display number it took, then a newline, once it listens.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd reader{fds[0], POLLIN, 0};
        char c = 0;
        if (left.count() <= 0 || poll(&reader, 1, static_cast<int>(left.count())) <= 0 ||
            read(fds[0], &c, 1) != 1) {
            close(fds[0]);
            throw std::runtime_error("Xvfb did not report a display (" +
                                     std::string(XVFB_EXECUTABLE) + "); its output:\n" +
                                     process->Output());
        }
        number += c;
    }
    close(fds[0]);
    // Drops the newline: "99\n" becomes ":99".
    number.pop_back();
    displayName = ":" + number;
}
