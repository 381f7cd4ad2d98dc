#pragma once
// The window registry: one slot per form, with the load / show / hide /
// unload lifecycle of the designs. Referring to a form loads it (running its
// Form_Load) without showing it; there is never more than one copy of a form.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock.h"
#include "form.h"
#include "window_roles.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>

namespace ui {

class Windows final : public QObject {
    Q_OBJECT
public:
    explicit Windows(Clock &clock);
    ~Windows() override;

    Clock &clock() const { return clock_; }

    // Makes a form known by its designer name (T::kName), and by its role
    // (T::kRole) where it has one, so that windows of other folders can open it.
    template <class T>
    void define()
    {
        factories_.try_emplace(T::kName, [](Windows &w) -> Form * { return new T(w); });
        if constexpr (requires { T::kRole; })
            roles_.try_emplace(T::kRole, T::kName);
    }

    // The loaded form, loading it first if needed.
    template <class T>
    T &ref()
    {
        define<T>();
        return static_cast<T &>(ref(T::kName));
    }
    Form &ref(const std::string &name);

    // The loaded form, or null; never loads.
    template <class T>
    T *find() const
    {
        return static_cast<T *>(find(T::kName));
    }
    Form *find(const std::string &name) const;

    // Loads if needed, shows (maximized where the design says), brings to the front.
    template <class T>
    T &show()
    {
        define<T>();
        return static_cast<T &>(show(T::kName));
    }
    Form &show(const std::string &name);
    // A window of another folder: the form with the role must have been defined.
    Form &show(WindowRole role);

    void hide(const std::string &name);
    template <class T>
    void hide() { hide(T::kName); }

    // Destroys the form; the next reference loads a fresh copy. Unloading a
    // form that is not loaded does nothing.
    void unload(Form &form);
    void unload(const std::string &name);
    template <class T>
    void unload() { unload(T::kName); }

Q_SIGNALS:
    void loaded(const QString &name);
    void unloaded(const QString &name);

private:
    Clock &clock_;
    std::map<std::string, std::function<Form *(Windows &)>> factories_;
    std::map<WindowRole, std::string> roles_;
    std::map<std::string, QPointer<Form>> loaded_;
};

} // namespace ui
