// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form5.h"

#include "form4.h"
#include "windows.h"

namespace settings {

namespace {

using namespace ui;

// The picture is larger than the client area and covers all of it.
constexpr FormDesign kDesign{
    .name = Form5::kName,
    .caption = u"Form5",
    .clientWidth = 4968,
    .clientHeight = 2472,
    .picture = "Form5",
    .placement = Placement::CentreOfScreen,
    .accessibleRole = AccessibleRole::Dialog,
    .accessibleDescription = u"Are You Sure Set Default Settings",
};

constexpr FontSpec kButtonFont{u"Nina", 10.2, true};

constexpr ControlDesign kControls[] = {
    {.name = "Command1", .kind = ControlKind::PushButton, .rect = {3480, 1320, 1332, 492}, .text = u"Yes",
     .font = kButtonFont, .fore = rgb(0xFFFFFF), .back = rgb(0x404040), .tabIndex = 0},
    {.name = "Command2", .kind = ControlKind::PushButton, .rect = {3480, 1920, 1332, 492}, .text = u"No",
     .font = kButtonFont, .fore = rgb(0xFFFFFF), .back = rgb(0x404040), .tabIndex = 1},
};

} // namespace

Form5::Form5(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    connect(&button("Command1"), &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(&button("Command2"), &QPushButton::clicked, this, &Form5::Command2_Click);
}

// Yes: nothing is stored; the settings window, if still open, goes with its choice.
void Form5::Command1_Click()
{
    windows().unload(*this);
    windows().unload<Form4>();
}

// No: back to the settings window as it was, or, after its OK, a fresh one.
void Form5::Command2_Click()
{
    windows().unload(*this);
    windows().show<Form4>();
}

} // namespace settings
