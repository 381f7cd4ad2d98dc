/*
 * Turns short step strings into clicks, keys and changes at the settings path, then reads the
 * outcome back as plain values that compare directly. SettingsUser::act carries out one step,
 * using open, click, closeThroughFrame and select to reach a visible window, and then runs the
 * event loop so that the next step finds focus and closed windows settled. The free functions
 * visibleWindows, selection and fileState report the result without changing the choice or the
 * file. The settings path is shared global state, so the directory must be set before the first
 * step. A failed check inside a helper returns from that helper alone, so callers have to ask
 * QTest whether the test has failed.
 */
#pragma once
// Drives the settings and confirmation windows as a user does, and reads back
// what the user would see: windows on screen, the selection, the file's bytes.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form4.h"
#include "form5.h"
#include "settings_file.h"
#include "small_disk.h"
#include "windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

// These markers share a type with real file content, so one comparison covers both cases. They
// must never equal bytes that a test stores.
inline const QByteArray kMissing = "<missing>";
inline const QByteArray kDirectory = "<directory>";
inline const QByteArray kNamedPipe = "<named pipe>";
inline const QString kClosed = QStringLiteral("closed");
inline const QString kNoneSelected = QStringLiteral("none selected");
inline const QString kMessageBox = QStringLiteral("message box");
// Whose files the steps that name another user make: only root can.
inline constexpr uid_t kAnotherUser = 65534;

inline void storeBytes(const QByteArray &content)
{
    // Opening follows a symbolic link at the path, and Truncate drops a longer old content instead
    // of leaving its tail.
    QFile file(settings::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// What the settings file holds, as a person listing the folder would see it.
inline QByteArray fileState()
{
    // The directory and pipe checks both follow links, so a link is reported as what it points to.
    const QFileInfo info(settings::settingsFilePath());
    if (info.isDir())
        return kDirectory;
    struct stat status {};
    if (::stat(QFile::encodeName(info.filePath()).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        return kNamedPipe;  // not opened: that would wait for a writer
    QFile file(info.filePath());
    // A path that cannot be opened also counts as missing, which is what a dangling link gives.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : kMissing;
}

// The windows on screen, by name; a message box by its kind.
inline QStringList visibleWindows()
{
    // Destroys windows queued with deleteLater first, so that one on its way out is not reported.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            names << (qobject_cast<QMessageBox *>(window) ? kMessageBox : window->objectName());
    }
    // topLevelWidgets promises no order. Sorted, the names come out as Form4, Form5, message box,
    // and expected lists must be written that way.
    names.sort();
    return names;
}

inline QMessageBox *visibleMessageBox()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

inline const char *const kOptions[] = {"Option1", "Option2", "Option3", "Option4"};

// The settings window's selection as the user sees it, or "closed".
inline QString selection(const ui::Windows &windows)
{
    // A window that does not exist and one that is merely hidden both read as closed.
    const auto *form = windows.find<settings::Form4>();
    if (!form || !form->isVisible())
        return kClosed;
    for (const char *name : kOptions) {
        if (form->option(name).isChecked())
            return form->option(name).text();
    }
    return kNoneSelected;
}

inline const std::map<QString, Qt::Key> kKeys = {
    {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},         {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
    {"Tab", Qt::Key_Tab},   {"Space", Qt::Key_Space},   {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
    {"Escape", Qt::Key_Escape}, {"Backtab", Qt::Key_Backtab},
};

// A user at the two windows, and at the folder that holds the settings file.
class SettingsUser {
public:
    // Keeps a reference to the windows, which must outlive this object. The folder may differ from
    // the settings directory when that lies on the small disk.
    explicit SettingsUser(ui::Windows &windows, const QString &folder) : windows_(windows), folder_(folder) {}

    // Steps match by exact text or by prefix, and the rest of a prefixed step is its argument:
    // "select 45 Minutes" passes "45 Minutes" on.
    void act(const QString &step)
    {
        if (step == "open settings") {
            windows_.show<settings::Form4>();  // as the welcome and help windows' buttons do
        } else if (step.startsWith("select ")) {
            select(step.mid(7));
        } else if (step == "OK" || step == "Cancel") {
            click<settings::Form4>(step == "OK" ? "Command1" : "Command2");
        } else if (step == "Yes" || step == "No") {
            click<settings::Form5>(step == "Yes" ? "Command1" : "Command2");
        } else if (step == "close settings") {
            closeThroughFrame<settings::Form4>();
        } else if (step == "close confirmation") {
            closeThroughFrame<settings::Form5>();
        } else if (step.startsWith("file holds ")) {
            // For "file holds 4" this stores the bytes 34 0D 0A.
            storeBytes(step.mid(11).toLatin1() + "\r\n");  // another program changes it
        } else if (step == "directory at the file's path") {
            QVERIFY(QDir().mkpath(settings::settingsFilePath()));
        } else if (step == "named pipe at the file's path") {
            QVERIFY(::mkfifo(QFile::encodeName(settings::settingsFilePath()).constData(), 0600) == 0);
        } else if (step == "remove that directory") {
            QVERIFY(QDir().rmdir(settings::settingsFilePath()));
        } else if (step == "folder gone") {
            // Only the path changes here; nothing is created until "folder back" makes the
            // directory.
            settings::setSettingsDirectory(folder_ + "/gone");
        } else if (step == "disk full") {
            // Checked before filling, so the step cannot exhaust a disk other than the small one.
            QVERIFY2(testing::smallDisk() == settings::settingsDirectory(), "not on a small disk");
            QVERIFY(testing::fillSmallDisk());
        } else if (step == "no inode left") {
            QVERIFY2(testing::smallDisk() == settings::settingsDirectory(), "not on a small disk");
            QVERIFY(testing::useUpSmallDiskInodes());
        } else if (step == "file system read-only") {
            QVERIFY2(testing::smallDisk() == settings::settingsDirectory(), "not on a small disk");
            QVERIFY(testing::makeSmallDiskReadOnly());
        } else if (step == "another user's file holding 4") {
            storeBytes("4\r\n");
            QVERIFY(::chown(QFile::encodeName(settings::settingsFilePath()).constData(), kAnotherUser, kAnotherUser) == 0);
        } else if (step == "another user's link to my notes holding 3") {
            storeNotes("3\r\n");
            QVERIFY(QFile::link(notes(), settings::settingsFilePath()));
            // lchown changes the link itself; chown would follow it and give the notes away
            // instead.
            QVERIFY(::lchown(QFile::encodeName(settings::settingsFilePath()).constData(), kAnotherUser, kAnotherUser)
                    == 0);
        } else if (step == "my link to my notes holding 3") {
            storeNotes("3\r\n");
            QVERIFY(QFile::link(notes(), settings::settingsFilePath()));
        } else if (step == "dangling link into a missing folder") {
            QVERIFY(QFile::link(folder_ + "/missing/temp.dat", settings::settingsFilePath()));
        } else if (step == "folder back") {
            QVERIFY(QDir().mkpath(folder_ + "/gone"));
        } else if (step == "dismiss message") {
            QMessageBox *box = visibleMessageBox();
            QVERIFY2(box, "no message box to dismiss");
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else if (step.startsWith("key ")) {
            // Checked first because at() throws on an unknown key name.
            QVERIFY2(kKeys.count(step.mid(4)), qPrintable(step));
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, "no widget has the keyboard focus");
            QTest::keyClick(focus, kKeys.at(step.mid(4)));
        } else {
            // A mistyped step fails the test instead of being passed over.
            QFAIL(qPrintable("unknown step: " + step));
        }
        // The window system activates a shown window, and so moves the
        // keyboard focus, through the event loop.
        QCoreApplication::processEvents();
        // Deferred deletions are sent explicitly, since processEvents outside a running event loop
        // need not deliver them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A file of the user's own beside the settings file.
    QString notes() const { return folder_ + "/notes.txt"; }

private:
    void storeNotes(const QByteArray &bytes)
    {
        QFile file(notes());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Returns null for a hidden window too, so a step cannot act on something the user could not
    // see.
    template <class T>
    T *open() const
    {
        T *form = windows_.find<T>();
        return form && form->isVisible() ? form : nullptr;
    }
    template <class T>
    void click(const char *button)
    {
        T *form = open<T>();
        QVERIFY2(form, T::kName);
        QTest::mouseClick(&form->button(button), Qt::LeftButton);
    }
    template <class T>
    void closeThroughFrame()
    {
        T *form = open<T>();
        QVERIFY2(form, T::kName);
        form->close();
    }
    // Finds the option by its exact caption, so a changed caption fails here rather than clicking
    // a neighbour.
    void select(const QString &caption)
    {
        settings::Form4 *form = open<settings::Form4>();
        QVERIFY2(form, "the settings window is not open");
        for (const char *name : kOptions) {
            if (form->option(name).text() == caption) {
                QTest::mouseClick(&form->option(name), Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable("no option " + caption));
    }

    ui::Windows &windows_;
    QString folder_;
};

} // namespace testing
