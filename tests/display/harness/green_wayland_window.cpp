// A window of the user's own work for the Wayland tests: a native Wayland
// window painted pure green (#00FF00), a colour the program never paints,
// ordinary or full-screen. It writes a line to its log, against the
// monotonic clock, whenever it gains or loses the focus (window activation)
// and whenever its size changes:
//   <nanoseconds> focus-in | focus-out | size <width>x<height>
// Usage: green_wayland_window ordinary|full-screen LOG (on QT_QPA_PLATFORM=wayland)
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

class GreenWindow : public QWidget {
public:
    explicit GreenWindow(std::FILE *log) : log_(log)
    {
        setWindowTitle(QStringLiteral("user's work"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            write("focus-in");
        else if (event->type() == QEvent::WindowDeactivate)
            write("focus-out");
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        char line[32];
        std::snprintf(line, sizeof line, "size %dx%d", event->size().width(), event->size().height());
        write(line);
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 255, 0)); }

private:
    void write(const char *what)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(log_, "%lld %s\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()), what);
        std::fflush(log_);
    }

    std::FILE *log_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool fullScreen = argc == 3 && std::strcmp(argv[1], "full-screen") == 0;
    if (argc != 3 || (!fullScreen && std::strcmp(argv[1], "ordinary") != 0)) {
        std::fprintf(stderr, "usage: green_wayland_window ordinary|full-screen LOG\n");
        return 2;
    }
    std::FILE *log = std::fopen(argv[2], "w");
    if (!log) {
        std::perror(argv[2]);
        return 1;
    }
    GreenWindow window(log);
    if (fullScreen) {
        window.showFullScreen();
    } else {
        // Large enough to cover the middle of a 1280 x 720 output wherever it is placed.
        window.resize(1100, 620);
        window.show();
    }
    return app.exec();
}
