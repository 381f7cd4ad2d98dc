// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form3.h"

namespace cycle {

namespace {

using namespace ui;

// Describes the break window as data and hands it to ui::Form; the class adds no behaviour of its
// own. The texts change from outside: Form1::showStage looks up Label1, Label2, Label4 and Label5
// by the names in the table, so a rename has to be made in both places. The texts given here are
// those of the first break, before a stage has written over them.
constexpr FormDesign kDesign{
    .name = Form3::kName,
    .caption = u"Ardenvue",
    .clientWidth = 12576,
    .clientHeight = 9432,
    .back = rgb(0xFFFFFF),
    .placement = Placement::CentreOfScreen,
    .maximized = true,
    .activation = Activation::ShowWithoutActivating,
    .stacking = Stacking::EarlierInFront,
    .accessibleRole = AccessibleRole::Notification,
    .accessibleDescription = u"Eye break: twenty seconds counted down",
};

// Shared by Label5 and Label1, the two lines of advice.
constexpr FontSpec kAdvice{u"Trebuchet MS", 12.6, true, true};
// Shared by Label4, the wait line, and Label2, the number beside it. From "20", nine countdown
// rows ("18" to "2") and the farewell's "0" follow at 2000 ms each: 10 x 2000 = 20000 ms.
constexpr FontSpec kCountdown{u"Nina", 10.2, true};

// Front to back; no two of them overlap.
constexpr ControlDesign kControls[] = {
    {.name = "Image2", .kind = ControlKind::ImageBox, .rect = {5280, 3840, 1680, 1968}, .picture = "Form3.Image2",
     .accessibleName = u"A woman with a hand on her forehead behind a laptop"},
    {.name = "Image1", .kind = ControlKind::ImageBox, .rect = {7320, 3720, 3324, 2184}, .picture = "Form3.Image1",
     .accessibleName = u"A man with glasses holding his forehead at a computer monitor"},
    {.name = "Label5", .kind = ControlKind::Label, .rect = {2640, 1800, 10212, 492},
     .text = u"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes", .font = kAdvice,
     .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF), .announcedText = u"See You After Time Duration"},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {3480, 2760, 7932, 492},
     .text = u"If You can See Long Distance Objects It will much better for You", .font = kAdvice,
     .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF)},
    {.name = "Label6", .kind = ControlKind::Label, .rect = {4920, 720, 5412, 732}, .text = u"Brellion Software",
     .font = {u"Viner Hand ITC", 24, true, true}, .fore = rgb(0x00C000), .back = rgb(0xFFFFFF)},
    {.name = "Label4", .kind = ControlKind::Label, .rect = {840, 7440, 3732, 252},
     .text = u"Please Wait Few Seconds....................", .font = kCountdown, .fore = rgb(0x000000),
     .back = rgb(0xFFFFFF)},
    {.name = "Label2", .kind = ControlKind::Label, .rect = {5040, 7440, 252, 252}, .text = u"20", .font = kCountdown,
     .fore = rgb(0x0000FF), .back = kHighlightText, .announcedText = u"10"},
};

} // namespace

Form3::Form3(ui::Windows &windows) : Form(windows, kDesign, kControls) {}

} // namespace cycle
