// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form4.h"

#include "form5.h"
#include "windows.h"

#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <iterator>

namespace settings {

namespace {

using namespace ui;

constexpr FormDesign kDesign{
    .name = Form4::kName,
    .caption = u"Form4",
    .clientWidth = 6504,
    .clientHeight = 2688,
    .back = rgb(0xFFFFFF),
    .picture = "Form4",
    .placement = Placement::CentreOfScreen,
    .accessibleDescription = u"You can Set Your Eye Refresh Time.",
};

constexpr FontSpec kButtonFont{u"Nina", 10.2, true};

// The options keep the toolkit's default font; the design stores none.
constexpr ControlDesign kControls[] = {
    {.name = "Option1", .kind = ControlKind::OptionButton, .rect = {4800, 480, 1455, 495}, .text = u"20 Minutes",
     .fore = rgb(0xFFFFFF), .back = rgb(0x000000), .tabIndex = 0},
    {.name = "Option2", .kind = ControlKind::OptionButton, .rect = {4800, 960, 1455, 495}, .text = u"30 Minutes",
     .fore = rgb(0xFFFFFF), .back = rgb(0x000000), .tabIndex = 1},
    {.name = "Option3", .kind = ControlKind::OptionButton, .rect = {4800, 1440, 1455, 495}, .text = u"45 Minutes",
     .fore = rgb(0xFFFFFF), .back = rgb(0x000000), .tabIndex = 2},
    {.name = "Option4", .kind = ControlKind::OptionButton, .rect = {4800, 1920, 1455, 495}, .text = u"60 Minutes",
     .fore = rgb(0xFFFFFF), .back = rgb(0x000000), .tabIndex = 3},
    {.name = "Command1", .kind = ControlKind::PushButton, .rect = {1800, 2040, 1332, 492}, .text = u"OK",
     .font = kButtonFont, .fore = rgb(0xFFFFFF), .back = rgb(0x404040), .tabIndex = 4},
    {.name = "Command2", .kind = ControlKind::PushButton, .rect = {3240, 2040, 1332, 492}, .text = u"Cancel",
     .font = kButtonFont, .fore = rgb(0xFFFFFF), .back = rgb(0x404040), .tabIndex = 5},
};

// The option that stands for each code, code 1 first.
constexpr const char *kOptions[] = {"Option1", "Option2", "Option3", "Option4"};
static_assert(std::size(kOptions) == kCodes.size(), "an option for every code, in the codes' order");

} // namespace

Form4::Form4(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    connect(&button("Command1"), &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(&button("Command2"), &QPushButton::clicked, this, &Form4::Command2_Click);
    for (const char *name : kOptions) {
        option(name).installEventFilter(this);
        connect(&option(name), &QAbstractButton::toggled, this, &Form4::keepOneTabStop);
    }
    keepOneTabStop();
}

void Form4::Form_Load()
{
    if (const std::optional<SettingCode> code = ReadSettingCode())
        option(kOptions[number(*code) - 1]).setChecked(true);
}

// The window opens with the focus in the option group, on its tab stop.
void Form4::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    if (!focusPlaced_) {
        focusPlaced_ = true;
        tabStop().setFocus(Qt::OtherFocusReason);
    }
}

// OK: with nothing selected, as after a stored number other than 1 to 4, the
// file is not touched at all.
void Form4::Command1_Click()
{
    if (const std::optional<SettingCode> code = selectedCode()) {
        // An installed program's settings folder is made by the first save.
        const QString folderProblem = makeSettingsFolder();
        const WriteResult result = folderProblem.isEmpty() ? WriteSettingCode(*code)
                                                           : WriteResult{false, settingsFilePath(), folderProblem};
        if (!result.ok) {
            reportNotSaved(*code, result);
            return;
        }
    }
    windows().unload(*this);
}

// Cancel: the choice stays on screen while the user confirms.
void Form4::Command2_Click()
{
    windows().show<Form5>();
}

std::optional<SettingCode> Form4::selectedCode() const
{
    for (const SettingCode code : kCodes) {
        if (option(kOptions[number(code) - 1]).isChecked())
            return code;
    }
    return std::nullopt;
}

// The arrow keys walk round the group and the selection goes with the focus,
// also from an option that is focused but not selected, as the first one is
// when the window opens with nothing selected.
bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    int step = 0;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    default: return Form::eventFilter(watched, event);
    }
    const int count = static_cast<int>(std::size(kOptions));
    for (int index = 0; index < count; ++index) {
        if (watched == &option(kOptions[index])) {
            selectOption((index + step + count) % count);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void Form4::selectOption(int index)
{
    ui::OptionButton &target = option(kOptions[index]);
    target.setChecked(true);
    target.setFocus(Qt::TabFocusReason);
}

// The selected option, or the first when none is selected.
ui::OptionButton &Form4::tabStop() const
{
    for (const char *name : kOptions) {
        if (option(name).isChecked())
            return option(name);
    }
    return option(kOptions[0]);
}

// The option group is one stop in the tab order, as on every desktop: Tab
// enters it at its tab stop, and the arrow keys move within it. The other
// options still take the focus from a click or an arrow key.
void Form4::keepOneTabStop()
{
    ui::OptionButton &stop = tabStop();
    for (const char *name : kOptions)
        option(name).setFocusPolicy(&option(name) == &stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// The window stays open with the choice, so the user can try again or give up.
// The box blocks this window alone and returns at once: the break cycle and
// the other windows go on meanwhile.
void Form4::reportNotSaved(SettingCode code, const WriteResult &result)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Settings not saved"),
                                QStringLiteral("Your choice \"%1\" could not be saved.")
                                    .arg(option(kOptions[number(code) - 1]).text()),
                                QMessageBox::Ok, this);
    box->setInformativeText(QStringLiteral("File: %1\nReason: %2\n\nThe work period in force is unchanged.")
                                .arg(QDir::toNativeSeparators(result.path), result.reason));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace settings
