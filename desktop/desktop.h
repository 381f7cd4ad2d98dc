#pragma once
// What windows ask of the desktop beyond Qt's portable calls. Whatever speaks
// to one window system directly stays behind this seam; elsewhere Qt's
// portable calls do what they can.
class QWidget;

namespace desktop {

class Desktop {
public:
    virtual ~Desktop() = default;

    // The window has just been shown to reach the user: keep it above every
    // other window while it shows, a focused full-screen one included, and
    // leave the keyboard focus where it is wherever the window manager allows.
    virtual void keepInFront(QWidget &window) = 0;
    // The window hides: give back whatever keeping it in front borrowed.
    virtual void stopKeepingInFront(QWidget &window) = 0;

    // The user has asked for the window from outside it (a second start): bring
    // it forward with the focus, as a click on it would.
    virtual void bringForward(QWidget &window) = 0;
};

// The desktop of the window system the application runs on.
Desktop &current();

} // namespace desktop
