#pragma once
// A top-level window built from its design: caption, client size, colours,
// background picture and a table of controls. The design's event procedures
// (Form_Load, Command1_Click, ...) are ordinary members of each subclass.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "design.h"
#include "picture.h"

#include <QWidget>
#include <span>

namespace ui {

class Windows;

class Form : public QWidget {
    Q_OBJECT
public:
    Form(Windows &windows, const FormDesign &design, std::span<const ControlDesign> controls);

    const FormDesign &design() const { return design_; }
    QString name() const { return objectName(); }
    Windows &windows() const { return windows_; }

    // Runs once, when the window is loaded; windows without a load procedure keep this.
    virtual void Form_Load() {}

    // The design's controls by their designer names.
    Label &label(const char *name) const { return control<Label>(name); }
    QPushButton &button(const char *name) const { return control<QPushButton>(name); }
    OptionButton &option(const char *name) const { return control<OptionButton>(name); }
    Frame &frame(const char *name) const { return control<Frame>(name); }
    ImageBox &image(const char *name) const { return control<ImageBox>(name); }

    // Shows the window, un-minimized, brings it to the front and activates it;
    // a window that must not take the focus is kept in front of every other
    // window while it shows instead. The desktop places it as designed
    // (centred, maximized, on the user's monitor); the first showing focuses
    // the control with the lowest tab index.
    void showWindow();
    // Hides the window and keeps its state, maximized or not, for the next showing.
    void hideWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class T>
    T &control(const char *name) const
    {
        T *widget = findChild<T *>(QLatin1StringView(name));
        Q_ASSERT_X(widget, "ui::Form::control", name);
        return *widget;
    }
    void buildControls(std::span<const ControlDesign> controls);

    Windows &windows_;
    const FormDesign &design_;
    Picture background_;
    QWidget *firstFocus_ = nullptr;
    bool shownBefore_ = false;
};

} // namespace ui
