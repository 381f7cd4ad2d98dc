// How a cycle window keeps in front of the user's work: what it does on each
// report of the window manager, and where the focus goes back to.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "front_keeping.h"

#include <QTest>
#include <vector>

namespace {

using desktop::FrontStep;
using desktop::NativeWindow;
using desktop::Surroundings;

// One call on FrontKeeping and what should come of it. The call decides which fields count:
// Observe and Check compare the step and the followed window, Release compares focusBack alone.
struct Moment {
    enum Call { Observe, Check, Release } call;
    Surroundings now;
    FrontStep step = FrontStep::Nothing;  // for Observe and Check
    NativeWindow following = 0;           // for Observe and Check: whom the window follows after the call
    NativeWindow focusBack = 0;           // for Release
};
using Moments = std::vector<Moment>;

// The numbers are arbitrary handles. They need to differ from each other and from 0, which stands
// for no window.
constexpr NativeWindow kVideo = 7, kSlides = 9, kEditor = 5;
// The fields are the focused window, whether it is full-screen, and whether a full-screen window
// covers ours.
constexpr Surroundings kVideoFocused{kVideo, true, true};      // and it covers our window
constexpr Surroundings kVideoBelowOurs{kVideo, true, false};
constexpr Surroundings kEditorFocused{kEditor, false, false};
// Focus on our own window is reported as 0, the same as no focus at all, so it can't be mistaken
// for a window to follow or to give the focus back to.
constexpr Surroundings kOursFocused{0, false, false};

Moment observe(Surroundings now, FrontStep step, NativeWindow following)
{
    return {Moment::Observe, now, step, following};
}
Moment check(Surroundings now, FrontStep step, NativeWindow following)
{
    return {Moment::Check, now, step, following};
}
// Release takes no surroundings, so they stay empty here. A focusBack of 0 means there is nobody
// to hand the focus to.
Moment release(NativeWindow focusBack)
{
    return {Moment::Release, {}, FrontStep::Nothing, 0, focusBack};
}

} // namespace

// Lets a whole sequence of moments be one value in the test table.
Q_DECLARE_METATYPE(Moments)

class FrontKeepingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<Moments>("moments");
        QTest::newRow("an ordinary window has the focus: above is enough")
            << Moments{observe(kEditorFocused, FrontStep::Nothing, 0), check(kEditorFocused, FrontStep::Nothing, 0),
                       release(0)};
        // After following, the check finds the video below our window, so no focus is borrowed and
        // release has nothing to return.
        QTest::newRow("a focused full-screen window: follow it, and the focus stays with it")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       check(kVideoBelowOurs, FrontStep::Nothing, kVideo), release(0)};
        // The check still finds our window covered, so the step is BorrowFocus. The focus then
        // moves to our window, which reports 0; following must stay at 7, and release returns 7 to
        // get the focus back.
        QTest::newRow("following does not lift it: borrow the focus and give it back")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       check(kVideoFocused, FrontStep::BorrowFocus, kVideo),
                       observe(kOursFocused, FrontStep::Nothing, kVideo), release(kVideo)};
        // The second check sees the same covered state as the first but answers Nothing, because
        // the focus is already borrowed. Without that memory each check would grab the focus
        // again.
        QTest::newRow("the focus is borrowed once, not again and again")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       check(kVideoFocused, FrontStep::BorrowFocus, kVideo),
                       check(kVideoFocused, FrontStep::Nothing, kVideo), release(kVideo)};
        // The second report names window 7, which is already followed, so it brings no new step.
        QTest::newRow("the same full-screen window reported again is followed once")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       observe(kVideoBelowOurs, FrontStep::Nothing, kVideo), release(0)};
        // Following moves from 7 to 9. Release still gives 0, since changing the followed window
        // borrows nothing.
        QTest::newRow("the user turns to another full-screen window while it shows: follow that one")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       check(kVideoBelowOurs, FrontStep::Nothing, kVideo),
                       observe({kSlides, true, true}, FrontStep::FollowFullScreen, kSlides), release(0)};
        // The same window 5 is ignored while ordinary and followed once it turns full-screen, so
        // the decision rests on its state at each report and not on its handle.
        QTest::newRow("the user goes full-screen while it shows")
            << Moments{observe(kEditorFocused, FrontStep::Nothing, 0),
                       observe({kEditor, true, true}, FrontStep::FollowFullScreen, kEditor),
                       check({kEditor, true, true}, FrontStep::BorrowFocus, kEditor), release(kEditor)};
        // With focused window 0 there is nothing to follow, so observe waits. The check borrows
        // all the same because our window is covered, and release returns 0 as nobody held the
        // focus before.
        QTest::newRow("a full-screen window covers it with nothing focused: borrow, nothing to give back")
            << Moments{observe({0, false, true}, FrontStep::Nothing, 0), check({0, false, true}, FrontStep::BorrowFocus, 0),
                       release(0)};
        // The fourth moment runs on the same object as the first three. Had release left the
        // borrowed flag or window 7 behind, the later following() or the last release would show
        // it.
        QTest::newRow("each showing starts afresh")
            << Moments{observe(kVideoFocused, FrontStep::FollowFullScreen, kVideo),
                       check(kVideoFocused, FrontStep::BorrowFocus, kVideo), release(kVideo),
                       observe(kEditorFocused, FrontStep::Nothing, 0), check(kEditorFocused, FrontStep::Nothing, 0),
                       release(0)};
    }
    void steps()
    {
        QFETCH(Moments, moments);
        // One object lives through the whole row, so each moment builds on the state the earlier
        // ones left.
        desktop::FrontKeeping keeping;
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const Moment &moment = moments[i];
            // Counted from 1, so a failure names the moment as one counts them in the row.
            const QByteArray where = "moment " + QByteArray::number(int(i) + 1);
            switch (moment.call) {
            case Moment::Observe:
            case Moment::Check: {
                // Both calls return a FrontStep and share the checks below; they differ in when
                // they may ask for the focus. In these rows observe() leads to following and
                // check() to borrowing.
                const FrontStep step =
                    moment.call == Moment::Observe ? keeping.observe(moment.now) : keeping.check(moment.now);
                QVERIFY2(step == moment.step, where.constData());
                QVERIFY2(keeping.following() == moment.following, where.constData());
                break;
            }
            case Moment::Release:
                QVERIFY2(keeping.release() == moment.focusBack, where.constData());
                // Release must forget the followed window even when it had no focus to give back.
                QVERIFY2(keeping.following() == 0, where.constData());
                break;
            }
        }
    }
};

QTEST_GUILESS_MAIN(FrontKeepingTest)
#include "front_keeping_test.moc"
