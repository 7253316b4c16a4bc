#pragma once

#include <memory>
#include <string>
#include <vector>

#include "e2e/child_process.h"

// A private Xvfb on a display number of its own choosing, so that tests can
// run side by side. Stopped when the object goes.
class XvfbServer {
public:
    // extraArgs go to Xvfb after the defaults (1280x1024x24 screen, no TCP).
    explicit XvfbServer(const std::string& logPath, const std::vector<std::string>& extraArgs = {});

    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& DisplayName() const { return displayName; }
    ChildProcess& Process() { return *process; }

private:
    std::unique_ptr<ChildProcess> process;
    std::string displayName;
};
