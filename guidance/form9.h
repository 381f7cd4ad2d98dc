#pragma once
// The welcome window: the launcher that start-up leaves on screen.
#include "form.h"

namespace guidance {

class Form9 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form9";
    explicit Form9(ui::Windows &windows);
};

} // namespace guidance
