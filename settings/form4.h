#pragma once
// The settings window: the user picks one of the four work periods and OK
// stores it in the settings file, where the break cycle finds it at its next
// work step. Cancel asks for confirmation first.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "settings_file.h"
#include "window_roles.h"

#include <optional>

namespace settings {

class Form4 final : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Form4";
    static constexpr ui::WindowRole kRole = ui::WindowRole::Settings;
    explicit Form4(ui::Windows &windows);

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<SettingCode> selectedCode() const;
    void selectOption(int index);
    ui::OptionButton &tabStop() const;
    void keepOneTabStop();
    void reportNotSaved(SettingCode code, const WriteResult &result);

    bool focusPlaced_ = false;
};

} // namespace settings
