#pragma once
// sway, the wlroots compositor, on its headless backend with software
// rendering; what the user sees is taken with grim. sway refuses to run as
// root: a test run as root starts it as the unprivileged user nobody, and
// lets root's clients into its XWayland, which admits only its own user.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositor.h"

#include <QTemporaryDir>

namespace harness {

class SwayCompositor : public Compositor {
public:
    explicit SwayCompositor(Output output);
    ~SwayCompositor() override;

    bool screenshot(const std::string &path) override;

protected:
    pid_t compositingProcess() override { return compositor_->pid(); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<ChildProcess> compositor_;
};

} // namespace harness
