// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "accessibility.h"
#include "desktop.h"
#include "picture.h"
#include "windows.h"

#include <QCloseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace ui {

// Builds a top-level window from its design and control table, then handles its showing, hiding
// and closing. The constructor settles size, flags and colours before it creates the children.
// Form_Load is not called here: Windows::ref runs it once the finished form is registered. Showing
// and hiding go through the desktop object, while closing goes to Windows, which drops the form.
// The design is kept by reference and read again at each showing, so it must outlive the form.
Form::Form(Windows &windows, const FormDesign &design, std::span<const ControlDesign> controls)
    : QWidget(nullptr), windows_(windows), design_(design), background_(design.picture)
{
    // Windows::unload finds the form under this name, so it must equal the key the form was loaded
    // by.
    setObjectName(QLatin1StringView(design.name));
    setWindowTitle(QString::fromUtf16(design.caption));
    installAccessibleRoles();
    if (design.accessibleDescription)
        setAccessibleDescription(QString::fromUtf16(design.accessibleDescription));
    // Closing the last such window does not by itself end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QSize client(pixels(design.clientWidth), pixels(design.clientHeight));
    if (design.maximized) {
        resize(client);
    } else {
        // A fixed layout at its design size: nothing to maximize or resize.
        setFixedSize(client);
        // Replaces the whole set of flags, so it has to come before the setWindowFlag calls below,
        // which add to it.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design.back.resolve());
    setPalette(palette);
    setAutoFillBackground(true);

    if (design.pictureName)
        new BackgroundPicture(QString::fromUtf16(design.pictureName), this);

    if (design.activation == Activation::ShowWithoutActivating) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    buildControls(controls);
}

void Form::buildControls(std::span<const ControlDesign> controls)
{
    std::vector<std::pair<int, QWidget *>> focusable;
    std::vector<QWidget *> built;
    for (const ControlDesign &c : controls) {
        // The frame is looked up among the children built so far, so it must stand earlier in the
        // table than the controls it holds.
        QWidget *parent = c.container ? static_cast<QWidget *>(&frame(c.container)) : this;
        QWidget *widget = createControl(c, parent);
        built.push_back(widget);
        if (c.tabIndex >= 0 && widget->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(c.tabIndex, widget);
    }
    // Qt puts later siblings in front. Raising from last to first turns that round: for A, B, C
    // the calls raise C, B, then A, which ends on top. Only children of the same parent change
    // places.
    if (design_.stacking == Stacking::EarlierInFront) {
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            (*it)->raise();
    }
    // Controls with equal tab indexes come out in no guaranteed order.
    std::sort(focusable.begin(), focusable.end(), [](auto &a, auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    // Stays null when nothing can take the focus, and showWindow then sets none.
    if (!focusable.empty())
        firstFocus_ = focusable.front().second;
}

void Form::showWindow()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        // Qt remembers this request until the window becomes active. Later showings leave the
        // focus where it was.
        if (firstFocus_)
            firstFocus_->setFocus(Qt::OtherFocusReason);
    }
    desktop::current().show(*this, {.inFront = design_.activation == Activation::ShowWithoutActivating,
                                    .ordinaryAtFirstShowing = design_.framedAtFirstShowing,
                                    .centred = design_.placement == Placement::CentreOfScreen,
                                    .maximized = design_.maximized});
}

void Form::hideWindow()
{
    desktop::current().hide(*this);
}

void Form::paintEvent(QPaintEvent *)
{
    // Drawn once at its own size: a palette brush would tile it into the
    // strip that should show the background colour.
    if (!background_.isNull()) {
        QPainter painter(this);
        // The background colour is already filled in, so it shows wherever the picture does not
        // reach.
        painter.drawPixmap(0, 0, background_.pixmap(painter));
    }
}

void Form::hideEvent(QHideEvent *event)
{
    // The event is spontaneous when the window system hid the window, and not when the program
    // did, as in Windows::unload.
    desktop::current().hidden(*this, event->spontaneous());
    QWidget::hideEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    // Closing through the window frame is an unload.
    event->accept();
    // The form outlives this call, since unload destroys it through deleteLater.
    windows_.unload(*this);
}

} // namespace ui
