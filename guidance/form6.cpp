// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form6.h"

#include "windows.h"

namespace guidance {

namespace {

using namespace ui;

// Builds a window from two constant tables and swaps three equally large panels in one spot. The
// Form base takes both tables, after which the constructor looks the buttons up by name and ties
// each click to a handler. Three handlers show one frame and hide the other two; the fourth
// unloads the window. Which panel is current is recorded nowhere but in the frames' own
// visibility. Frame2 and Frame3 are designed at other positions, so their handlers also move them
// onto Frame1's corner.
constexpr FormDesign kDesign{
    .name = Form6::kName,
    .caption = u"Form6",
    .clientWidth = 16248,
    .clientHeight = 9216,
    .back = kButtonFace,
    .placement = Placement::SystemDefault,
    .maximized = true,
};

// Used by the Cancel button alone, which is set larger than the 7.8 text of the panels.
constexpr FontSpec kCancel{u"Nina", 10.8, true};
// Shared by the three frame captions and the labels inside them. The label rectangles are fixed
// numbers that do not follow from this size, so after enlarging the font check that the longer
// texts still fit.
constexpr FontSpec kPanel{u"Nina", 7.8, true};
// Red 0x80, green 0x80 and blue 0xFF give a pale blue. Only the frames name it as their fore
// colour; the labels inside them name none.
constexpr Colour kPanelCaption = rgb(0x8080FF);

// Back to front: Image2 lies over the strip below Label4's text, and Cancel
// over the panels. Each panel comes before its contents, which are placed
// relative to it.
constexpr ControlDesign kControls[] = {
    {.name = "Command1", .kind = ControlKind::PictureButton, .rect = {1200, 1320, 2052, 1812},
     .picture = "Form6.Command1", .tabIndex = 1, .accessibleName = u"Palm Method"},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {2160, 120, 9012, 612},
     .text = u"Following Ways, Methods, Exercises will be so useful to Brellion and  also Protect your Eyes",
     .font = {u"Nina", 12}, .fore = rgb(0x0000FF), .tabIndex = 2},
    {.name = "Command3", .kind = ControlKind::PictureButton, .rect = {1200, 4080, 2052, 1812},
     .picture = "Form6.Command3", .tabIndex = 3, .accessibleName = u"Look Outside"},
    {.name = "Command4", .kind = ControlKind::PictureButton, .rect = {1200, 6960, 2052, 1692},
     .picture = "Form6.Command4", .tabIndex = 4, .accessibleName = u"Position"},

    {.name = "Frame1", .kind = ControlKind::Frame, .rect = {3480, 1080, 11172, 7812}, .text = u"Palm Method",
     .font = kPanel, .fore = kPanelCaption, .tabIndex = 5},
    {.name = "Label2", .kind = ControlKind::Label, .rect = {360, 480, 2052, 612},
     .text = u"1.   Rub your hands together", .font = kPanel, .container = "Frame1", .tabIndex = 6},
    {.name = "Image1", .kind = ControlKind::ImageBox, .rect = {2760, 480, 996, 1236}, .picture = "Form6.Image1",
     .container = "Frame1",
     .accessibleName = u"Two hands pressed palm to palm, rubbing up and down"},
    {.name = "Label3", .kind = ControlKind::Label, .rect = {360, 2760, 4572, 612},
     .text = u"2.   Close your eyes and keep your hands in both eyes as eyes cover with your fingers. Make sure no "
             u"gaps between fingers or between the edge of the palms and the nose.",
     .font = kPanel, .container = "Frame1", .tabIndex = 7},
    {.name = "Image3", .kind = ControlKind::ImageBox, .rect = {600, 4080, 1608, 1164}, .picture = "Form6.Image3",
     .container = "Frame1",
     .accessibleName = u"A bearded man covering his eyes with both hands"},
    {.name = "Image4", .kind = ControlKind::ImageBox, .rect = {2520, 4080, 2172, 3336}, .picture = "Form6.Image4",
     .container = "Frame1",
     .accessibleName = u"A young woman covering her eyes with both palms"},
    {.name = "Image5", .kind = ControlKind::ImageBox, .rect = {960, 5400, 948, 1440}, .picture = "Form6.Image5",
     .container = "Frame1",
     .accessibleName = u"A fair-haired woman covering her eyes with her fingers spread"},
    {.name = "Label4", .kind = ControlKind::Label, .rect = {6000, 600, 3972, 732},
     .text = u"3.  Rotate Your Eyes five times in Same Position ", .font = kPanel, .container = "Frame1",
     .tabIndex = 8},
    {.name = "Image2", .kind = ControlKind::ImageBox, .rect = {7080, 1200, 3192, 2280}, .picture = "Form6.Image2",
     .container = "Frame1",
     .accessibleName = u"A dark-haired woman covering both eyes with her fingers"},
    {.name = "Label5", .kind = ControlKind::Label, .rect = {6000, 3840, 4692, 492},
     .text = u"4.   Remove Your hands, Then You will feel Eye Rlaxation and Benefit of this exercise. visualise a "
             u"distant scene better for Your eyes",
     .font = kPanel, .container = "Frame1", .tabIndex = 9},
    {.name = "Image6", .kind = ControlKind::ImageBox, .rect = {7320, 4680, 1296, 1296}, .picture = "Form6.Image6",
     .container = "Frame1",
     .accessibleName = u"A short-haired woman with open eyes, looking at you"},
    {.name = "Label6", .kind = ControlKind::Label, .rect = {6000, 6600, 4812, 492},
     .text = u"5.   Repeat this 3 minutes or more.", .font = kPanel, .container = "Frame1", .tabIndex = 10},

    {.name = "Frame2", .kind = ControlKind::Frame, .rect = {4320, 2040, 11172, 7812},
     .text = u"Look At Distance Object", .font = kPanel, .fore = kPanelCaption, .tabIndex = 11, .visible = false},
    {.name = "Image7", .kind = ControlKind::ImageBox, .rect = {840, 1200, 1044, 1560}, .picture = "Form6.Image7",
     .container = "Frame2",
     .accessibleName = u"Close-up of an eye with long lashes"},
    {.name = "Label11", .kind = ControlKind::Label, .rect = {2400, 1680, 8052, 612},
     .text = u"We can keep our eyes relax when looking at distance object. Brellion Software main objective is keep "
             u"your eyes relax looking outside of your computer monitor.",
     .font = kPanel, .container = "Frame2", .tabIndex = 12},
    {.name = "Image8", .kind = ControlKind::ImageBox, .rect = {720, 3360, 1488, 1392}, .picture = "Form6.Image8",
     .container = "Frame2",
     .accessibleName = u"A woman looking out of a window at trees",
     .accessibleDescription = u"Looking at distant objects"},
    {.name = "Label7", .kind = ControlKind::Label, .rect = {2640, 3720, 8052, 612},
     .text = u"If you can see outside of the window it will better for your eye relaxation. Please try to look at "
             u"least 5 m away object from you. It will so useful for your eye protection",
     .font = kPanel, .container = "Frame2", .tabIndex = 13},
    {.name = "Label8", .kind = ControlKind::Label, .rect = {840, 5280, 9732, 612},
     .text = u"If you feel eye strain Please look at Distant object few minutes. Then if you like can do palm method "
             u"simple exercise 3 or 4 minutes. Then work your computer works. This simple way will be one of the "
             u"important thing in your life.",
     .font = kPanel, .container = "Frame2", .tabIndex = 14},

    {.name = "Frame3", .kind = ControlKind::Frame, .rect = {5040, 960, 11172, 7812},
     .text = u"Correct Position when you are with Computer follow these Guide lines.", .font = kPanel,
     .fore = kPanelCaption, .tabIndex = 15, .visible = false},
    {.name = "Label9", .kind = ControlKind::Label, .rect = {600, 600, 10332, 492},
     .text = u"Following Diagram shows correct positions when you are working with a computer. These distances will "
             u"be useful to you. If you are long time computer user follow these for Protect eyes.",
     .font = kPanel, .container = "Frame3", .tabIndex = 16},
    {.name = "Image9", .kind = ControlKind::ImageBox, .rect = {360, 1560, 2400, 2004}, .picture = "Form6.Image9",
     .container = "Frame3",
     .accessibleName = u"A man typing at a desk, his monitor below eye level",
     .accessibleDescription = u"Top of monitor is not higher than eye level"},
    {.name = "Label10", .kind = ControlKind::Label, .rect = {480, 3840, 2172, 612},
     .text = u"Your Computer Monitor Keep below your eye level", .font = kPanel, .container = "Frame3",
     .tabIndex = 17},
    {.name = "Image10", .kind = ControlKind::ImageBox, .rect = {3600, 3360, 2400, 2004}, .picture = "Form6.Image10",
     .container = "Frame3",
     .accessibleName = u"A man at a desk with a lit light bulb above him",
     .accessibleDescription = u"Don't Keep light close to eyes or screen"},
    {.name = "Label12", .kind = ControlKind::Label, .rect = {3480, 5880, 2292, 492},
     .text = u"Don't Keep Lights close to your Eyes or Monitor", .font = kPanel, .container = "Frame3",
     .tabIndex = 18},
    {.name = "Label13", .kind = ControlKind::Label, .rect = {7200, 3720, 2772, 252}, .text = u"Arrange Your Work",
     .font = kPanel, .container = "Frame3", .tabIndex = 19},
    {.name = "Image11", .kind = ControlKind::ImageBox, .rect = {6720, 4320, 3600, 3228}, .picture = "Form6.Image11",
     .container = "Frame3",
     .accessibleName = u"A man seated at a desk before a monitor, with the angles of his posture marked",
     .accessibleDescription = u"20 - 30 angle. 90 angle. 90 angle."},

    // Cancel's bottom row lies over the top edge of the panels.
    {.name = "Command2", .kind = ControlKind::PushButton, .rect = {12960, 480, 1452, 612}, .text = u"Cancel",
     .font = kCancel, .tabIndex = 0},
};

// The design writes a control's Left and its Top as two separate steps.
void setLeft(QWidget &control, int twips) { control.move(pixels(twips), control.y()); }
// Keeps the current x, as setLeft keeps the current y, so the second call does not undo the first.
// A frame at 4320, 2040 goes to 3480, 2040 and then to 3480, 1080; the reverse order would end in
// the same place. QWidget::move counts from the parent's corner, not from the screen's.
void setTop(QWidget &control, int twips) { control.move(control.x(), pixels(twips)); }

} // namespace

// The base constructor has to run first, because the body looks up controls that are described in
// kControls. Both tables have static storage, so they outlive any form that refers to them. With
// this as the receiver, Qt drops the connections when the form is destroyed.
Form6::Form6(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    // The string must match a .name in kControls. The compiler does not tie the two together, so a
    // renamed control has to be renamed here and in the handlers as well.
    connect(&button("Command1"), &QPushButton::clicked, this, &Form6::Command1_Click);
    // Command2 is Cancel: it comes last in the table so that it lies on top, yet has tabIndex 0.
    // Position in the table and tab order are separate settings.
    connect(&button("Command2"), &QPushButton::clicked, this, &Form6::Command2_Click);
    connect(&button("Command3"), &QPushButton::clicked, this, &Form6::Command3_Click);
    // Button and frame numbers part after the first pair: Command3 brings up Frame2 and Command4
    // brings up Frame3, since Command2 is Cancel.
    connect(&button("Command4"), &QPushButton::clicked, this, &Form6::Command4_Click);
}

// Returns to the panel that is visible when the window opens, the other two being designed with
// .visible = false. There is no move here because Frame1 is designed at 3480, 1080 and no handler
// shifts it. A click while it is already showing changes nothing.
void Form6::Command1_Click()
{
    // Both other frames are hidden whichever was showing, so the handler need not know the
    // previous panel. A fourth panel would need a hide call in each of these handlers.
    frame("Frame1").show();
    frame("Frame2").hide();
    frame("Frame3").hide();
}

// Closing goes through the registry the form was built with, so the registry decides what becomes
// of the object.
void Form6::Command2_Click()
{
    // Keep this as the last statement: nothing of the form is used after it, so the handler does
    // not depend on the object outliving the call.
    windows().unload(*this);
}

// Frame2 is shown first and moved afterwards. Repainting normally waits until the handler has
// returned to the event loop, so the panel appears at its final place and not at its design
// position.
void Form6::Command3_Click()
{
    frame("Frame1").hide();
    frame("Frame3").hide();
    frame("Frame2").show();
    // This is Frame1's left. The first click shifts the frame 840 twips from its designed 4320;
    // later clicks set the position it already has.
    setLeft(frame("Frame2"), 3480);
    // From its designed top of 2040, the 7812-high frame would end at 9852, below the form's
    // design height of 9216. From 1080 it ends at 8892 and fits.
    setTop(frame("Frame2"), 1080);
}

// Works as Command3_Click does, with Frame3 as the panel that stays. Its contents are placed
// relative to the frame, so moving the frame carries them along.
void Form6::Command4_Click()
{
    frame("Frame1").hide();
    frame("Frame2").hide();
    frame("Frame3").show();
    // Frame3 is designed at 5040, so this takes it 1560 twips to the left, level with the other
    // panels.
    setLeft(frame("Frame3"), 3480);
    // Moves the frame down from 960. Cancel ends at 480 + 612 = 1092, so it covers 12 twips of a
    // frame at 1080 but would cover 132 of one left at 960.
    setTop(frame("Frame3"), 1080);
}

} // namespace guidance
