#pragma once
// A private virtual X server (Xvfb) on a display number of its own choosing,
// with openbox as window manager where windows must be framed and maximized.
#include "child_process.h"

#include <memory>
#include <string>

namespace harness {

class XServer {
public:
    enum class WindowManager { Absent, Openbox };

    explicit XServer(WindowManager manager, const std::string &screen = "1600x900x24");
    ~XServer();

    const std::string &display() const { return display_; }

    // Whether Xvfb, and openbox where asked for, are installed.
    static bool available(WindowManager manager);

private:
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> manager_;
    std::string display_;
};

} // namespace harness
