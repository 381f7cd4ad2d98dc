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
    const desktop::FrontMeans means = inFront ? frontMeans() : desktop::FrontMeans::KeptAbove;
    if (!shownBefore_) {
        shownBefore_ = true;
        if (design_.placement == Placement::CentreOfScreen) {
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect frame = frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                move(frame.topLeft());
            }
        }
        if (firstFocus_)
            firstFocus_->setFocus(Qt::OtherFocusReason);
        if (design_.maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (isHidden())
        setAttribute(Qt::WA_DontShowOnScreen, means == desktop::FrontMeans::Overlay);
    if (design_.maximized && means == desktop::FrontMeans::FixedWorkArea)
        takeWorkAreaInsteadOfMaximized();
    if (isHidden()) {
        // A window minimized when it was hidden comes back as it was before,
        // restored or maximized.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        // A window manager forgets the maximized state of a withdrawn window,
        // while Qt still believes it: state it afresh.
        if (maximizedWhenHidden_) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            showMaximized();
        } else {
            show();
        }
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

void Form::takeWorkAreaInsteadOfMaximized()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window manager has framed the window; until
    // then the window is a frame's height too tall, and the window manager
    // keeps its title bar within the work area.
    const QSize frame = frameGeometry().size() - size();
    setWindowState(windowState() & ~Qt::WindowMaximized);
    maximizedWhenHidden_ = false;
    setFixedSize(area.size() - frame);
    move(area.topLeft());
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
        painter.drawPixmap(0, 0, background_.pixmap());
    }
}

void Form::hideEvent(QHideEvent *event)
{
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
