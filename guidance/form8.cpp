// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form8.h"

#include "windows.h"

namespace guidance {

namespace {

using namespace ui;

// Presents fixed instructions with a single button that unloads the window. The Form base takes
// the tables, the constructor connects Command2, and its handler hands the form back to the
// registry. The steps are separate labels with their numbers typed into the text, 1 and 2 in the
// left column and 3 to 5 in the right, so inserting one means renumbering and placing the rest by
// hand. Nothing here reads or changes the computer's actual refresh rate.
constexpr FormDesign kDesign{
    .name = Form8::kName,
    .caption = u"Form8",
    .clientWidth = 15804,
    .clientHeight = 8964,
    .back = kButtonFace,
    .placement = Placement::SystemDefault,
    .maximized = true,
};

// Used by every label except the heading, which is larger. It is bold, unlike the constant of the
// same name in Form7; each lives in its own file's unnamed namespace, so the two do not clash.
constexpr FontSpec kText{u"Nina", 7.8, true};
// Black, named outright for the five numbered steps. Label2 and Label5 give no fore colour and so
// depend on whatever the default is.
constexpr Colour kStep = rgb(0x000000);
// Red, for the two recommended rates only: 75 Hz in Label3 and 60 Hz in Label4.
constexpr Colour kRate = rgb(0xFF0000);

// Back to front: Image2 lies over the bottom of Label9's box, below its text,
// and Image4 over most of Image3.
constexpr ControlDesign kControls[] = {
    {.name = "Command2", .kind = ControlKind::PushButton, .rect = {12840, 7920, 1452, 612}, .text = u"Cancel",
     .font = {u"Nina", 10.8, true}, .tabIndex = 0},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {1320, 480, 6132, 732},
     .text = u"Change Screen Refresh Rate of your Computer", .font = {u"Nina", 13.2, true}, .fore = rgb(0x0000FF),
     .tabIndex = 1},
    {.name = "Label2", .kind = ControlKind::Label, .rect = {840, 1320, 6852, 372},
     .text = u"Flicking monitor can contribute to eyestrain and headaches. Set Your screen refresh rate as follows.",
     .font = kText, .tabIndex = 2},
    {.name = "Label3", .kind = ControlKind::Label, .rect = {2160, 1680, 2052, 372}, .text = u"75 Hz for CRT monitor",
     .font = kText, .fore = kRate, .tabIndex = 3},
    {.name = "Label4", .kind = ControlKind::Label, .rect = {2160, 2160, 3612, 372},
     .text = u"60 Hz for LCD monitor and LED Monitor", .font = kText, .fore = kRate, .tabIndex = 4},
    {.name = "Label5", .kind = ControlKind::Label, .rect = {840, 2640, 6972, 492},
     .text = u"The available rate, resolution based on computer video adapter and it's driver, monitor and it's "
             u"drivers. ",
     .font = kText, .tabIndex = 5},
    {.name = "Label6", .kind = ControlKind::Label, .rect = {840, 3360, 4932, 492},
     .text = u"You can set Screen refresh rate as follows", .font = kText, .fore = rgb(0x0000C0), .tabIndex = 6},
    // The tab before "desk.cpl" belongs to the text, as the design has it.
    {.name = "Label7", .kind = ControlKind::Label, .rect = {840, 4200, 4332, 372},
     .text = u"1.     Go to Start -- > Run -- > \"\tdesk.cpl\"", .font = kText, .fore = kStep, .tabIndex = 7},
    {.name = "Label8", .kind = ControlKind::Label, .rect = {840, 5160, 5052, 372},
     .text = u"2.     Then Screen resolution window will appear. Click advanced settings ", .font = kText,
     .fore = kStep, .tabIndex = 8},
    {.name = "Image1", .kind = ControlKind::ImageBox, .rect = {1200, 5880, 3600, 2760}, .picture = "Form8.Image1",
     .accessibleName = u"Screenshot of the screen resolution page, its Advanced settings link circled"},
    {.name = "Label9", .kind = ControlKind::Label, .rect = {7920, 240, 5052, 372},
     .text = u"3.     Check Your Screen Refresh Rate", .font = kText, .fore = kStep, .tabIndex = 9},
    {.name = "Image2", .kind = ControlKind::ImageBox, .rect = {10680, 480, 3600, 3000}, .picture = "Form8.Image2",
     .accessibleName = u"Screenshot of the Monitor tab, its screen refresh rate list circled"},
    {.name = "Label10", .kind = ControlKind::Label, .rect = {8040, 3720, 5052, 372},
     .text = u"4.     Click Ok and set Screen refresh rate", .font = kText, .fore = kStep, .tabIndex = 10},
    {.name = "Label11", .kind = ControlKind::Label, .rect = {8040, 4440, 6252, 732},
     .text = u"5.     To Select from a List of All Display Modes. Click Adapter and Click All modes. Select the "
             u"display mode with the screen resolution, color depth, and screen refresh rate that you want to use, "
             u"and click on OK. use a native screen resolution with a True Color (32-bit) color depth.",
     .font = kText, .fore = kStep, .tabIndex = 11},
    {.name = "Image3", .kind = ControlKind::ImageBox, .rect = {7200, 5400, 3600, 3000}, .picture = "Form8.Image3",
     .accessibleName = u"Screenshot of the Adapter tab, its List All Modes button circled"},
    {.name = "Image4", .kind = ControlKind::ImageBox, .rect = {9000, 5280, 3600, 3000}, .picture = "Form8.Image4",
     .accessibleName = u"Screenshot of the list of all display modes"},
};

} // namespace

// The base call must come first, since the body looks up a button described in kControls. The
// screenshots and labels get no connections, so clicking them has no effect from here.
Form8::Form8(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    // Command2 is the only button in the table. The string must stay equal to its .name, which the
    // compiler does not check.
    connect(&button("Command2"), &QPushButton::clicked, this, &Form8::Command2_Click);
}

// Follows the same pattern as Cancel in Form6 and Form7, so the three windows leave the screen by
// one route.
void Form8::Command2_Click()
{
    // The form passes itself by reference and uses no member afterwards; any added step belongs
    // before this call.
    windows().unload(*this);
}

} // namespace guidance
