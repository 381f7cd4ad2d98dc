// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "accessibility.h"
#include "desktop.h"
#include "picture.h"
#include "windows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace ui {

Form::Form(Windows &windows, const FormDesign &design, std::span<const ControlDesign> controls)
    : QWidget(nullptr), windows_(windows), design_(design), background_(design.picture)
{
    setObjectName(QLatin1StringView(design.name));
    setWindowTitle(QString::fromUtf16(design.caption));
    installAccessibleRoles();
    if (design.accessibleDescription)
        setAccessibleDescription(QString::fromUtf16(design.accessibleDescription));
    setAttribute(Qt::WA_QuitOnClose, false);
    const QSize client(pixels(design.clientWidth), pixels(design.clientHeight));
    if (design.maximized) {
        resize(client);
    } else {
        // A fixed layout at its design size: nothing to maximize or resize.
        setFixedSize(client);
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design.back.resolve());
    setPalette(palette);
    setAutoFillBackground(true);

    maximizedWhenHidden_ = design.maximized;

    if (design.pictureName)
        new BackgroundPicture(QString::fromUtf16(design.pictureName), this);

    if (design.activation == Activation::ShowWithoutActivating) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        setWindowFlag(Qt::WindowStaysOnTopHint);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Form::leaveRemovedMonitor);
    }
    buildControls(controls);
}

void Form::buildControls(std::span<const ControlDesign> controls)
{
    std::vector<std::pair<int, QWidget *>> focusable;
    std::vector<QWidget *> built;
    for (const ControlDesign &c : controls) {
        QWidget *parent = c.container ? static_cast<QWidget *>(&frame(c.container)) : this;
        QWidget *widget = createControl(c, parent);
        built.push_back(widget);
        if (c.tabIndex >= 0 && widget->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(c.tabIndex, widget);
    }
    if (design_.stacking == Stacking::EarlierInFront) {
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            (*it)->raise();
    }
    std::sort(focusable.begin(), focusable.end(), [](auto &a, auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    if (!focusable.empty())
        firstFocus_ = focusable.front().second;
}

void Form::showWindow()
{
    const bool inFront = design_.activation == Activation::ShowWithoutActivating;
    const bool firstShowing = !shownBefore_;
    means_ = inFront ? frontMeans() : desktop::FrontMeans::KeptAbove;
    if (firstShowing) {
        shownBefore_ = true;
        if (firstFocus_)
            firstFocus_->setFocus(Qt::OtherFocusReason);
    }
    if (isHidden()) {
        setAttribute(Qt::WA_DontShowOnScreen, means_ == desktop::FrontMeans::Overlay);
        // A window minimized when it was hidden comes back as it was before,
        // restored or maximized. A window manager forgets the maximized state
        // of a withdrawn window, while Qt still believes it: state it afresh,
        // once the restored window stands where it is to be maximized.
        if (isMinimized())
            desktop::current().beforeUnminimizingHidden(*this);
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        placeOnMonitor(firstShowing);
        if (takesWorkAreaInsteadOfMaximized())
            takeWorkArea();
        if (maximizedWhenHidden_)
            showMaximized();
        else
            show();
    } else if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    raise();
    if (inFront)
        desktop::current().keepInFront(*this);
    else
        activateWindow();
}

desktop::FrontMeans Form::frontMeans() const
{
    if (design_.framedAtFirstShowing && !shownBefore_)
        return desktop::FrontMeans::KeptAbove;
    return desktop::current().frontMeans();
}

bool Form::takesWorkAreaInsteadOfMaximized() const
{
    return design_.maximized && means_ == desktop::FrontMeans::FixedWorkArea;
}

void Form::takeWorkArea()
{
    const QScreen *screen = desktop::current().screenWhereTheUserWorks();
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Some window systems tell the frame once the window exists; an X11 window
    // manager only once it has framed the window, so there the first showing
    // is a frame's height too tall, its title bar kept within the work area.
    create();
    const QSize frame = frameGeometry().size() - size();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    maximizedWhenHidden_ = false;
    setFixedSize(area.size() - frame);
    move(area.topLeft());
}

// The cycle windows come to the user unasked: on every showing they go to
// the monitor where the user works, unless they already stand on it, where
// they keep the place the user left them in. A window the user opens comes
// up on the monitor with the pointer: centred, or, where the system places
// it, maximized there. In the overlay the compositor chooses.
void Form::placeOnMonitor(bool firstShowing)
{
    const bool centred = design_.placement == Placement::CentreOfScreen;
    if ((!centred && !design_.maximized) || means_ == desktop::FrontMeans::Overlay)
        return;
    const bool comesUnasked = design_.activation == Activation::ShowWithoutActivating;
    if (!firstShowing && !comesUnasked)
        return;
    desktop::Desktop &session = desktop::current();
    const QScreen *screen = comesUnasked ? session.screenWhereTheUserWorks() : session.screenAtPointer();
    if (!screen || (!firstShowing && screen->geometry().contains(frameGeometry().center())))
        return;
    if (!centred && screen == this->screen())
        return;
    // The whole window is centred, frame included, and the window itself
    // placed within it: a window manager puts a frame where it is told only
    // once it has framed the window. Where it tells the frame only then, or
    // otherwise than it said, the window is centred again, unless the user
    // has moved it meanwhile.
    const QRect area = screen->availableGeometry();
    const QMargins frame = session.frameMargins(*this).value_or(QMargins());
    centreWhole(area, frame);
    if (centred && !maximizedWhenHidden_) {
        const auto recentre = [this, area, used = frame, placed = geometry().topLeft()](
                                const QMargins &told, std::optional<QPoint> standsAt) mutable {
            if (told == used || (standsAt && *standsAt != placed) || isMaximized())
                return;
            centreWhole(area, used = told);
            placed = geometry().topLeft();
        };
        session.followFrame(*this, recentre);
    }
}

void Form::centreWhole(const QRect &area, const QMargins &frame)
{
    QRect whole = geometry().marginsAdded(frame);
    whole.moveCenter(area.center());
    setGeometry(whole.marginsRemoved(frame));
}

// A monitor taken away while the window shows on it: it comes to one that
// remains, maximized again if it was. The compositor moves an overlay itself.
void Form::leaveRemovedMonitor()
{
    const QPoint centre = frameGeometry().center();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onAMonitor = std::any_of(screens.begin(), screens.end(),
                                        [&](const QScreen *screen) { return screen->geometry().contains(centre); });
    if (!isVisible() || onAMonitor || means_ == desktop::FrontMeans::Overlay)
        return;
    const bool maximized = isMaximized();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    placeOnMonitor(false);
    if (takesWorkAreaInsteadOfMaximized())
        takeWorkArea();
    else if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Form::hideWindow()
{
    if (isVisible())
        maximizedWhenHidden_ = isMaximized();
    hide();
}

void Form::paintEvent(QPaintEvent *)
{
    // Drawn once at its own size: a palette brush would tile it into the
    // strip that should show the background colour.
    if (!background_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, background_.pixmap(painter));
    }
}

void Form::hideEvent(QHideEvent *event)
{
    // Not when the window system hides it (minimized, or mutter 48 taking
    // it first as minimized): its frame still counts when it comes back.
    if (!event->spontaneous())
        desktop::current().followFrame(*this, {});
    if (design_.activation == Activation::ShowWithoutActivating)
        desktop::current().stopKeepingInFront(*this);
    QWidget::hideEvent(event);
}

void Form::closeEvent(QCloseEvent *event)
{
    // Closing through the window frame is an unload.
    event->accept();
    windows_.unload(*this);
}

} // namespace ui
