// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form7.h"

#include "form6.h"
#include "form8.h"
#include "windows.h"

namespace guidance {

namespace {

using namespace ui;

// Lays out the help window as constant tables and wires its buttons. The form's own properties,
// the shared fonts and colours and the long texts feed kControls, which the constructor hands to
// the base form together with kDesign. Controls are known by name from then on: the same string
// links a table entry, a child's container and the button lookup in the constructor. A child's
// rect counts from its container, so Command1 at 240, 360 in Frame1 at 840, 3840 stands at 1080,
// 4200 in the window. Clicks end in one-line handlers that ask the window registry to show or
// unload a window.
constexpr FormDesign kDesign{
    .name = Form7::kName,
    .caption = u"Form7",
    .clientWidth = 16200,
    .clientHeight = 9192,
    .back = kButtonFace,
    .placement = Placement::SystemDefault,
    .maximized = true,
};

// The body font, shared by the paragraphs, the list lines and Frame1, which has no caption. The
// label rects are fixed numbers in kControls, so a larger size here needs those rects checked too.
constexpr FontSpec kText{u"Nina", 7.8};
// Sets the three category names apart from the body text at the same size; the e-mail line in
// Frame4 uses it as well, with its own colour in place of kBlue.
constexpr FontSpec kBoldText{u"Nina", 7.8, true};
// For the four captioned frames, Frame2 to Frame5, so that their titles change together.
constexpr FontSpec kFrameCaption{u"Nina", 7.8, true, true};
// The picture buttons carry a font although they have no text: the design gives one.
constexpr FontSpec kButtonFont{u"OCR A Extended", 7.8, true, true};
// The digits run red, green, blue from the high end, so the last byte carries the blue. Window
// heading, category names and frame captions share it.
constexpr Colour kBlue = rgb(0x0000FF);
// Given to the three picture buttons, which would otherwise not stand out from the kButtonFace
// background; the Cancel button names no back colour of its own.
constexpr Colour kWhiteFace = rgb(0xFFFFFF);

// The compiler joins the adjacent pieces with nothing between them, so each piece but the last
// must keep its trailing space: without it "install it " and "easily" would run together. The text
// holds no line breaks of its own, and Label2 gives it a fixed area of 5892 by 1692. The 20
// minutes named here also appear in kSettingsParagraph and Label25, so a new default means editing
// all three.
constexpr char16_t kIntroduction[] =
    u"This is the Best Software Develop for Brellion.  You can Download  and install it "
    u"easily. This software will be useful for You. This simple help will be give proper "
    u"Guide about \" Brellion \" Software. If you are computer user this is very useful "
    u"software for you. You need to install this software to your computer and it will "
    u"automatically Guide to protect Your Eyes. Default Brellion time set as 20 minutes, You "
    u"can change it any time using software Settings. You need to Look around Distant Object "
    u"after time Duration. You can see Screens as mentioned in Screen Shots. Further "
    u"informatnion about Brellion please visit our website or contact us using our email. ";
// Stands beside Command1, the button that opens the settings. The four durations repeat the
// captions of Option1 to Option4 in the settings window; nothing ties the two together, so change
// them in step.
constexpr char16_t kSettingsParagraph[] =
    u"Brellion Software default settings set as 20 minutes. This is better for users .  If "
    u"you like to change these settings you can do it easily just clicking settings button "
    u"and select the time duration.  You  have four options to select time duration. You can "
    u"set refresh time as 20 minutes, 30 minutes, 45 minutes and 60 minutes.  You can change "
    u"this time anytime. ";
// Belongs to the middle row of Frame1, next to Command3, although "Display" is the last of the
// three names above the frame: the names run Settings, Methods, Display, the rows Settings,
// Display, Methods.
constexpr char16_t kDisplayParagraph[] =
    u"Screen Refresh Rate 75 Hz better for CRI Monitors and Other LCD and LED Monitors 60 Hz "
    u"better for Brellion. Using Refresh guide you can chek your Monitor Refresh rate and "
    u"Change it with your Monitor Type. ";
// The bottom row of Frame1, next to Command4. Label9 ends at 3600 + 1092 = 4692 and the frame is
// 4932 high, so a longer text has only 240 units to grow into.
constexpr char16_t kMethodsParagraph[] =
    u"In the Methods you can learn simple exercises which are most suitable for Brellion. "
    u"Please use 3 or 4 minutes to do these simple exercises. It will so useful to Protect "
    u"our eyes. You can share with your friends these methods. Correct Positions will be "
    u"advantage to you.";
// Label10 reaches down to 360 + 612 = 972 while the e-mail line in front of it starts at 960, so
// text in the last 12 units would be covered.
constexpr char16_t kContactParagraph[] =
    u"This is the Best Software for Your Brellion.  \" Brellion\" software will be so useful to "
    u"everyone. You can contact us and Download \" Brellion \" easily .";

// The address is a placeholder under a domain reserved for examples.
constexpr char16_t kEmailLine[] = u"Email    :    help@example.com";

// In tab order, which is also back to front: Frame1 lies over the bottom edge
// of the three category names, Label19 over the right end of Label11, and
// Label14, Label15 and Label23 each over the bottom edge of the label above.
constexpr ControlDesign kControls[] = {
    {.name = "Command2", .kind = ControlKind::PushButton, .rect = {13800, 8280, 1452, 612}, .text = u"Cancel",
     .font = {u"Nina", 10.8, true}, .tabIndex = 0},
    {.name = "Label1", .kind = ControlKind::Label, .rect = {1800, 240, 3732, 492}, .text = u"Brellion Software Help",
     .font = {u"Nina", 13.2, true}, .fore = kBlue, .tabIndex = 1},
    {.name = "Label2", .kind = ControlKind::Label, .rect = {840, 960, 5892, 1692}, .text = kIntroduction,
     .font = kText, .tabIndex = 2},
    {.name = "Label4", .kind = ControlKind::Label, .rect = {960, 3360, 1212, 492}, .text = u"Settings",
     .font = kBoldText, .fore = kBlue, .tabIndex = 3},
    {.name = "Label5", .kind = ControlKind::Label, .rect = {2520, 3360, 1212, 492}, .text = u"Methods",
     .font = kBoldText, .fore = kBlue, .tabIndex = 4},
    {.name = "Label6", .kind = ControlKind::Label, .rect = {3960, 3360, 1212, 492}, .text = u"Display",
     .font = kBoldText, .fore = kBlue, .tabIndex = 5},
    {.name = "Frame1", .kind = ControlKind::Frame, .rect = {840, 3840, 6252, 4932}, .font = kText, .tabIndex = 6},
    {.name = "Label3", .kind = ControlKind::Label, .rect = {840, 2760, 4452, 252},
     .text = u"You can see Brellion Software three main Categories", .font = kText, .tabIndex = 7},
    {.name = "Command1", .kind = ControlKind::PictureButton, .rect = {240, 360, 1212, 1212}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command3", .container = "Frame1", .tabIndex = 8,
     .accessibleName = u"Settings"},
    {.name = "Label7", .kind = ControlKind::Label, .rect = {1680, 480, 4332, 1212}, .text = kSettingsParagraph,
     .font = kText, .container = "Frame1", .tabIndex = 9},
    {.name = "Command4", .kind = ControlKind::PictureButton, .rect = {240, 3360, 1212, 1212}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command4", .container = "Frame1", .tabIndex = 10,
     .accessibleName = u"Methods"},
    {.name = "Command3", .kind = ControlKind::PictureButton, .rect = {240, 1920, 1212, 1092}, .font = kButtonFont,
     .back = kWhiteFace, .picture = "Form9.Command2", .container = "Frame1", .tabIndex = 11,
     .accessibleName = u"Refresh"},
    {.name = "Label8", .kind = ControlKind::Label, .rect = {1680, 2160, 4332, 732}, .text = kDisplayParagraph,
     .font = kText, .container = "Frame1", .tabIndex = 12},
    {.name = "Label9", .kind = ControlKind::Label, .rect = {1680, 3600, 4212, 1092}, .text = kMethodsParagraph,
     .font = kText, .container = "Frame1", .tabIndex = 13},
    {.name = "Frame2", .kind = ControlKind::Frame, .rect = {7320, 2640, 7932, 1692}, .text = u"System Requirements",
     .font = kFrameCaption, .fore = kBlue, .tabIndex = 14},
    {.name = "Frame3", .kind = ControlKind::Frame, .rect = {7320, 4440, 7932, 2292},
     .text = u"Features Of This Software", .font = kFrameCaption, .fore = kBlue, .tabIndex = 15},
    {.name = "Frame4", .kind = ControlKind::Frame, .rect = {7320, 6840, 7932, 1332}, .text = u"Contact Us",
     .font = kFrameCaption, .fore = kBlue, .tabIndex = 16},
    {.name = "Label10", .kind = ControlKind::Label, .rect = {360, 360, 7332, 612}, .text = kContactParagraph,
     .font = kText, .container = "Frame4", .tabIndex = 17},
    {.name = "Label12", .kind = ControlKind::Label, .rect = {360, 480, 6612, 372},
     .text = u"A PC running with Windows 98 or Any Kind of Platforms and This software support any Operating Systems",
     .font = kText, .container = "Frame2", .tabIndex = 18},
    {.name = "Label14", .kind = ControlKind::Label, .rect = {360, 840, 4212, 372},
     .text = u"233-MHz Pentium-class processor or better", .font = kText, .container = "Frame2", .tabIndex = 19},
    {.name = "Label15", .kind = ControlKind::Label, .rect = {360, 1200, 1932, 372}, .text = u"At least 128MB of RAM",
     .font = kText, .container = "Frame2", .tabIndex = 20},
    {.name = "Label11", .kind = ControlKind::Label, .rect = {360, 360, 3372, 372},
     .text = u"This is the Best Brellion Software", .font = kText, .container = "Frame3", .tabIndex = 21},
    {.name = "Label16", .kind = ControlKind::Label, .rect = {360, 840, 2652, 372},
     .text = u"Proper Guide to Protect your Eyes", .font = kText, .container = "Frame3", .tabIndex = 22},
    {.name = "Label17", .kind = ControlKind::Label, .rect = {360, 1320, 2892, 372},
     .text = u"User friendly Graphical user Interface", .font = kText, .container = "Frame3", .tabIndex = 23},
    {.name = "Label18", .kind = ControlKind::Label, .rect = {360, 1800, 2772, 372},
     .text = u"No viruses, spyware or adware", .font = kText, .container = "Frame3", .tabIndex = 24},
    {.name = "Label19", .kind = ControlKind::Label, .rect = {3480, 360, 2772, 372},
     .text = u"Support most System Requirements", .font = kText, .container = "Frame3", .tabIndex = 25},
    {.name = "Label20", .kind = ControlKind::Label, .rect = {3480, 1320, 2772, 372},
     .text = u"Very useful software to all users", .font = kText, .container = "Frame3", .tabIndex = 26},
    {.name = "Label21", .kind = ControlKind::Label, .rect = {3480, 840, 3372, 372},
     .text = u"Small File Easy to Download, Install and Use", .font = kText, .container = "Frame3", .tabIndex = 27},
    {.name = "Label22", .kind = ControlKind::Label, .rect = {3480, 1800, 3252, 252},
     .text = u"100% Free. Download Now !", .font = kText, .container = "Frame3", .tabIndex = 28},
    {.name = "Label23", .kind = ControlKind::Label, .rect = {240, 960, 2652, 252}, .text = kEmailLine,
     .font = kBoldText, .fore = rgb(0xFF0000), .container = "Frame4", .tabIndex = 29},
    {.name = "Frame5", .kind = ControlKind::Frame, .rect = {7320, 120, 7932, 2412},
     .text = u"Brellion Screen Shot Cuts", .font = kFrameCaption, .fore = kBlue, .tabIndex = 30},
    {.name = "Label13", .kind = ControlKind::Label, .rect = {600, 1920, 1932, 252}, .text = u"Display Menu",
     .font = kText, .container = "Frame5", .tabIndex = 31},
    {.name = "Label25", .kind = ControlKind::Label, .rect = {3360, 1920, 4452, 372},
     .text = u"After Setting Time Duration (Detault Time Duration 20 minutes)", .font = kText,
     .container = "Frame5", .tabIndex = 32},
    {.name = "Image2", .kind = ControlKind::ImageBox, .rect = {360, 360, 2160, 1440}, .picture = "Form7.Image2",
     .container = "Frame5", .accessibleName = u"Screenshot of the welcome window",
     .accessibleDescription = u"Brellion Software"},
    {.name = "Image1", .kind = ControlKind::ImageBox, .rect = {3000, 360, 2160, 1440}, .picture = "Form7.Image1",
     .container = "Frame5", .accessibleName = u"Screenshot of the notice window",
     .accessibleDescription = u"Please Keep Your Eyes Outside monitor and Look Around and Protect Your Eyes. "
                              u"If You can See Long Distance Objects It will much better for You"},
    {.name = "Image3", .kind = ControlKind::ImageBox, .rect = {5640, 360, 2160, 1440}, .picture = "Form7.Image3",
     .container = "Frame5", .accessibleName = u"Screenshot of the break window",
     .accessibleDescription = u"Brellion Software. Please Keep Your Eyes Outside monitor and Look Around and "
                              u"Protect Your Eyes. If You can See Long Distance Objects It will much better for You"},
};

} // namespace

// The base constructor runs first with both tables, so the named buttons can be looked up in the
// body. The names must match entries in kControls exactly; the compiler does not check them. With
// this form as the receiver, Qt drops the connections when it is destroyed.
Form7::Form7(ui::Windows &windows) : Form(windows, kDesign, kControls)
{
    // The numbers do not carry over from the welcome window: Command1 opens the settings here and
    // the help there. The picture comes from that window's Command3, which does the same job.
    connect(&button("Command1"), &QPushButton::clicked, this, &Form7::Command1_Click);
    // The text button labelled Cancel, the one button here without a picture.
    connect(&button("Command2"), &QPushButton::clicked, this, &Form7::Command2_Click);
    // Shows the picture of the welcome window's Command2 and, like it, opens the refresh-rate
    // guide.
    connect(&button("Command3"), &QPushButton::clicked, this, &Form7::Command3_Click);
    // The one button whose number, picture and target are the same in both windows.
    connect(&button("Command4"), &QPushButton::clicked, this, &Form7::Command4_Click);
}

// The windows opened here are the same ones the welcome window opens: the
// registry keeps one of each, whoever opens it.
void Form7::Command1_Click() { windows().show(ui::WindowRole::Settings); }
// Closes at once, with no question as in the settings window, since nothing here can be edited.
// The unload is the handler's only statement; keep any added work before it, so that nothing uses
// the form afterwards.
void Form7::Command2_Click() { windows().unload(*this); }
// Asking by type needs the header of the window's class, hence the form8.h include. The settings
// are asked for by role instead, so nothing here depends on the settings namespace. Help itself is
// not unloaded first.
void Form7::Command3_Click() { windows().show<Form8>(); }
// By type as well, through form6.h; the welcome window's Command4 makes the same call.
void Form7::Command4_Click() { windows().show<Form6>(); }

} // namespace guidance
