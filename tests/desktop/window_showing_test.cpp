// Which kept windows a session moves when its compositor answers late: the
// main window at start-up, an ordinary window whose close button ends the
// program, stays one; a window the session showed by another means moves.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop.h"
#include "test_main.h"

#include <QHideEvent>
#include <QWidget>

namespace {

class RecordingMeans final : public desktop::FrontMeans {
public:
    explicit RecordingMeans(bool showsContents) : showsContents_(showsContents) {}
    const char *name() const override { return "recording"; }
    bool showsContentsItself() const override { return showsContents_; }
    void keepInFront(QWidget &window) override { kept.insert(&window); }
    void stopKeepingInFront(QWidget &window) override { kept.remove(&window); }

    QSet<QWidget *> kept;

private:
    bool showsContents_;
};

// A session whose compositor has yet to answer, or has gone: its windows
// show on screen until the answer brings the overlay.
class LateSession final : public desktop::Desktop {
public:
    desktop::FrontMeans &frontMeans() override { return onScreen; }
    desktop::FrontMeans &ownWindowMeans() override { return onScreen; }
    void bringForward(QWidget &) override {}
    void answerWithOverlay()
    {
        moveKeptWindows([this](QWidget &, desktop::FrontMeans &) { return &overlay; });
    }

    RecordingMeans onScreen{false}, overlay{true};
};

// Tells the desktop when it hides, as every form does.
class Window final : public QWidget {
public:
    explicit Window(desktop::Desktop &desktop) : desktop_(desktop) {}

protected:
    void hideEvent(QHideEvent *event) override
    {
        desktop_.hidden(*this, event->spontaneous());
        QWidget::hideEvent(event);
    }

private:
    desktop::Desktop &desktop_;
};

} // namespace

class WindowShowingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lateAnswerMovesOnlyWhatTheSessionShowed_data()
    {
        QTest::addColumn<bool>("ordinaryAtFirstShowing");
        QTest::addColumn<int>("showings");
        QTest::addColumn<bool>("inOverlay");
        QTest::newRow("the main window at start-up stays an ordinary window") << true << 1 << false;
        QTest::newRow("the main window after a break moves into the overlay") << true << 2 << true;
        QTest::newRow("a cycle window moves into the overlay") << false << 1 << true;
    }
    void lateAnswerMovesOnlyWhatTheSessionShowed()
    {
        QFETCH(bool, ordinaryAtFirstShowing);
        QFETCH(int, showings);
        QFETCH(bool, inOverlay);
        LateSession session;
        Window window(session);
        const desktop::Wish wish{.inFront = true, .ordinaryAtFirstShowing = ordinaryAtFirstShowing, .centred = true};
        for (int i = 0; i < showings; ++i) {
            session.hide(window);
            session.show(window, wish);
        }
        session.answerWithOverlay();
        QVERIFY(window.isVisible());
        QCOMPARE(window.testAttribute(Qt::WA_DontShowOnScreen), inOverlay);
        QCOMPARE(session.overlay.kept.contains(&window), inOverlay);
        QCOMPARE(session.onScreen.kept.contains(&window), !inOverlay);
    }
};

ARDENVUE_TEST_MAIN(WindowShowingTest)
#include "window_showing_test.moc"
