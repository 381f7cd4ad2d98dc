// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form2.h"

namespace cycle {

namespace {

using namespace ui;

// Describes the notice window as data: the constructor hands this design and the two labels to
// ui::Form, and the class adds no behaviour of its own. Form1::showStage shows the window when
// stage 21 expires and hides it when stage 22 does, 6000 ms later.
constexpr FormDesign kDesign{
    .name = Form2::kName,
    .caption = u"Ardenvue",
    .clientWidth = 8868,
    .clientHeight = 4620,
    .back = kMenuText,
    .picture = "Form1",
    .placement = Placement::CentreOfScreen,
    .activation = Activation::ShowWithoutActivating,
    .stacking = Stacking::EarlierInFront,
    .accessibleRole = AccessibleRole::Notification,
    .accessibleDescription = u"Notice: the eye break begins in a few seconds",
};

// One font for both labels, so that the two lines of advice look alike.
constexpr FontSpec kAdvice{u"Trebuchet MS", 10.8, true, true};

// Front to back: Label2 lies over the bottom edge of Label1.
constexpr ControlDesign kControls[] = {
    {.name = "Label2", .kind = ControlKind::Label, .rect = {600, 4080, 6732, 492},
     .text = u"If You can See Long Distance Objects It will much better for You", .font = kAdvice,
     .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF)},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {120, 3720, 8772, 492},
     .text = u"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes", .font = kAdvice,
     .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF)},
};

} // namespace

Form2::Form2(ui::Windows &windows) : Form(windows, kDesign, kControls) {}

} // namespace cycle
