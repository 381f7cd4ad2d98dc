// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "form2.h"
#include "form3.h"
#include "windows.h"

#include <QCloseEvent>

namespace cycle {

namespace {

using namespace ui;

// Builds the main window from the two tables here and turns the stages of the break cycle into
// what the user sees. BreakCycle calls showStage when a stage's wait ends, before the next stage
// is armed, and showStage shows, hides or relabels the cycle windows through ui::Windows. The
// timing stays in BreakCycle, so showStage only acts on the row it is given.
constexpr FormDesign kDesign{
    .name = Form1::kName,
    .caption = u"Ardenvue",
    .clientWidth = 8904,
    .clientHeight = 4644,
    .back = kButtonFace,
    .picture = "Form1",
    .placement = Placement::CentreOfScreen,
    .activation = Activation::ShowWithoutActivating,
    .framedAtFirstShowing = true,
    .accessibleDescription = u"Main window: shown at start-up and after every break",
    .pictureName = u"An eye whose iris is a globe of the Earth, and a woman with her hands to her face",
};

constexpr ControlDesign kControls[] = {
    {.name = "Label1", .kind = ControlKind::Label, .rect = {240, 4080, 3132, 372}, .text = u"Brellion Software",
     .font = {u"Old English Text MT", 16.2, true}, .fore = rgb(0xFF0000), .back = rgb(0xFFFFFF)},
};

} // namespace

// Building cycle_ already arms stage 1, so its 3000 ms count from construction, not from the first
// showing. The lambda keeps a bare this, which stays valid because cycle_ is a member of the same
// object.
Form1::Form1(ui::Windows &windows)
    : Form(windows, kDesign, kControls),
      cycle_(windows.clock(), &settings::ReadSettingCode, [this](const Stage &row) { showStage(row); })
{
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    windows().show(ui::WindowRole::Welcome);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The cycle ends with its window: no stage may fire while it is torn down.
    cycle_.stop();
    Form::closeEvent(event);
}

void Form1::showStage(const Stage &row)
{
    switch (row.action) {
    case StageAction::WorkStep:
        break;  // nothing shows while the user works
    case StageAction::HideMainWindow:
        windows().hide<Form1>();
        break;
    case StageAction::ShowNotice:
        windows().show<Form2>();
        break;
    case StageAction::NoticeToBreak:
        windows().hide<Form2>();
        windows().show<Form3>();
        break;
    case StageAction::Countdown: {
        // In the first break, the first of these rows comes 2000 ms after the window and turns the
        // designed "20" into "18".
        Form3 &breakWindow = windows().ref<Form3>();
        breakWindow.label("Label2").setText(QString::fromUtf16(row.number));
        breakWindow.label("Label4").setText(QString::fromUtf16(row.waitLine));
        break;
    }
    case StageAction::Farewell: {
        Form3 &breakWindow = windows().ref<Form3>();
        breakWindow.label("Label2").setText(QStringLiteral("0"));
        breakWindow.label("Label5").setText(QStringLiteral("See You After Time Duration"));
        breakWindow.label("Label4").clear();
        breakWindow.label("Label1").clear();
        break;
    }
    case StageAction::EndOfBreak:
        // Form3 is hidden, not destroyed, so its texts stay: the next break opens with "0" in
        // Label2 until its first countdown row writes "18".
        windows().ref<Form3>().label("Label5").clear();
        windows().hide<Form3>();
        windows().show<Form1>();
        break;
    }
}

} // namespace cycle
