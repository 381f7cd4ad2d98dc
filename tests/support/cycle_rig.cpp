// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cycle_rig.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form9.h"
#include "stages.h"

#include <QCoreApplication>
#include <QEvent>

namespace testing {

namespace {

// Records a timeline of what changes on screen as the main window runs in virtual time. Each
// observation compares a fresh snapshot of window visibility and break window labels with the
// previous one and queues a timestamped row for each visible difference, which take() hands over
// and clears. start() makes the first observation, and the clock's expiry hook makes the later
// ones.
const char *const kWatchedLabels[] = {"Label2", "Label4", "Label5", "Label1"};

} // namespace

CycleRig::CycleRig()
{
    windows.define<cycle::Form1>();
    windows.define<cycle::Form2>();
    windows.define<cycle::Form3>();
    windows.define<guidance::Form9>();
    clock.afterExpiry = [this] { observe(); };
}

CycleRig::~CycleRig() = default;

void CycleRig::start()
{
    windows.show<cycle::Form1>();
    observe();
}

std::map<QString, QString> CycleRig::snapshot() const
{
    std::map<QString, QString> state;
    for (const char *name : {"Form1", "Form2", "Form3", "Form9"}) {
        const ui::Form *form = windows.find(name);
        state[QString::fromLatin1(name)] = form && form->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    }
    // Labels have entries only while Form3 is loaded, even if it is hidden.
    if (const ui::Form *breakWindow = windows.find<cycle::Form3>()) {
        for (const char *label : kWatchedLabels)
            state[QStringLiteral("Form3.%1").arg(QLatin1StringView(label))] = breakWindow->label(label).text();
    }
    return state;
}

void CycleRig::observe()
{
    // Windows closed through their frames go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::map<QString, QString> now = snapshot();
    for (const auto &[key, value] : now) {
        const auto before = seen_.find(key);
        if (before != seen_.end() && before->second == value)
            continue;
        const bool isLabel = key.contains(u'.');
        if (!isLabel && before == seen_.end() && value == QLatin1StringView("hidden"))
            continue;  // not loaded yet and not on screen: nothing a person sees
        // The time fills %1 first; key and value then go in together, so a percent sign in a
        // label's text is not taken for a placeholder.
        events_ << (isLabel ? QStringLiteral("%1 %2 = \"%3\"").arg(clock.now()).arg(key, value)
                            : QStringLiteral("%1 %2 %3").arg(clock.now()).arg(key, value));
    }
    // Replacing the whole map forgets the labels of an unloaded Form3, so a reload reports them
    // again even with unchanged text.
    seen_ = now;
    const auto *main = windows.find<cycle::Form1>();
    if (main) {
        int enabled = 0;
        for (int stage = 1; stage <= cycle::kStageCount; ++stage)
            enabled += main->stageTimer(stage).isEnabled() ? 1 : 0;
        // Once false this stays false, so one bad moment is still known at the end of a run.
        invariantHeld_ = invariantHeld_ && enabled == 1;
    }
}

QStringList CycleRig::take()
{
    QStringList events;
    events.swap(events_);
    return events;
}

int CycleRig::enabledStage() const
{
    const auto *main = windows.find<cycle::Form1>();
    for (int stage = 1; main && stage <= cycle::kStageCount; ++stage) {
        if (main->stageTimer(stage).isEnabled())
            return stage;
    }
    return 0;
}

int CycleRig::enabledInterval() const
{
    const int stage = enabledStage();
    // A non-zero stage means Form1 was found, so the second lookup can be dereferenced.
    return stage ? windows.find<cycle::Form1>()->stageTimer(stage).interval() : 0;
}

QString timelineDifference(const QStringList &expected, const QStringList &actual)
{
    QStringList report;
    for (const QString &row : expected) {
        if (!actual.contains(row))
            report << QStringLiteral("missing: ") + row;
    }
    for (const QString &row : actual) {
        if (!expected.contains(row))
            report << QStringLiteral("extra:   ") + row;
    }
    // The loops ignore position: A, B against B, A leaves the report empty, and only this
    // comparison catches it.
    if (report.isEmpty() && expected != actual)
        report << QStringLiteral("same rows, other order:\n  ") + actual.join(QStringLiteral("\n  "));
    return report.join(u'\n');
}

} // namespace testing
