// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form9.h"

#include "form6.h"
#include "form7.h"
#include "form8.h"
#include "windows.h"

namespace guidance {

namespace {

using namespace ui;

constexpr FormDesign kDesign{
    .name = Form9::kName,
    .caption = u"Form9",
    .clientWidth = 8928,
    .clientHeight = 4236,
    .back = kButtonFace,
    .picture = "Form9",
    .placement = Placement::CentreOfScreen,
};

// The buttons carry a font although they have no text: the design gives one.
constexpr FontSpec kButtonFont{u"OCR A Extended", 7.8, true, true};
constexpr Colour kWhiteFace = rgb(0xFFFFFF);

// In tab order, which is also back to front: Command1 lies over the right
// edge of Command2, Command3 over the left edge of Command4.
constexpr ControlDesign kControls[] = {
    {.name = "Command2", .kind = ControlKind::PictureButton, .rect = {6360, 120, 1212, 1092}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command2", .tabIndex = 0, .accessibleName = u"Refresh"},
    {.name = "Command1", .kind = ControlKind::PictureButton, .rect = {7560, 120, 1212, 1092}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command1", .tabIndex = 1, .accessibleName = u"Help"},
    {.name = "Command4", .kind = ControlKind::PictureButton, .rect = {7440, 2880, 1212, 1212}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command4", .tabIndex = 2, .accessibleName = u"Methods"},
    {.name = "Command3", .kind = ControlKind::PictureButton, .rect = {6240, 2880, 1212, 1212}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command3", .tabIndex = 3, .accessibleName = u"Settings"},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {120, 3600, 3132, 372}, .text = u"Brellion Software",
     .font = {u"Old English Text MT", 16.2, true}, .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF), .tabIndex = 4},
    {.name = "Command5", .kind = ControlKind::PictureButton, .rect = {120, 120, 852, 852}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command5", .tabIndex = 5, .accessibleName = u"Close"},
};

} // namespace

Form9::Form9(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    connect(&button("Command1"), &QPushButton::clicked, this, &Form9::Command1_Click);
    connect(&button("Command2"), &QPushButton::clicked, this, &Form9::Command2_Click);
    connect(&button("Command3"), &QPushButton::clicked, this, &Form9::Command3_Click);
    connect(&button("Command4"), &QPushButton::clicked, this, &Form9::Command4_Click);
    connect(&button("Command5"), &QPushButton::clicked, this, &Form9::Command5_Click);
}

// The registry keeps one copy of each window, so these buttons and the help
// window's open the same settings, methods and guide windows.
void Form9::Command1_Click() { windows().show<Form7>(); }
void Form9::Command2_Click() { windows().show<Form8>(); }
void Form9::Command3_Click() { windows().show(ui::WindowRole::Settings); }
void Form9::Command4_Click() { windows().show<Form6>(); }
void Form9::Command5_Click() { windows().unload(*this); }

} // namespace guidance
