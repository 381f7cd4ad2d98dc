#include "form9.h"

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

} // namespace

Form9::Form9(ui::Windows &windows) : Form(windows, kDesign, {}) {}

} // namespace guidance
