// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows.h"

#include <QCoreApplication>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

namespace {

// The allocator keeps freed memory for reuse; a closed window's memory is
// handed back, so that a program that runs all day does not keep the peak.
void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

Windows::Windows(Clock &clock) : clock_(clock) {}

Windows::~Windows()
{
    for (auto &[name, form] : loaded_)
        delete form.data();
}

Form *Windows::find(const std::string &name) const
{
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.data();
}

Form &Windows::ref(const std::string &name)
{
    if (Form *form = find(name))
        return *form;
    const auto factory = factories_.find(name);
    if (factory == factories_.end())
        qFatal("window %s is not defined", name.c_str());
    Form *form = factory->second(*this);
    loaded_[name] = form;
    form->Form_Load();
    Q_EMIT loaded(form->name());
    return *form;
}

Form &Windows::show(const std::string &name)
{
    Form &form = ref(name);
    form.showWindow();
    return form;
}

Form &Windows::show(WindowRole role)
{
    const auto it = roles_.find(role);
    if (it == roles_.end())
        qFatal("no window with role %d is defined", static_cast<int>(role));
    return show(it->second);
}

void Windows::hide(const std::string &name)
{
    ref(name).hideWindow();
}

void Windows::unload(Form &form)
{
    const std::string name = form.name().toStdString();
    const auto it = loaded_.find(name);
    if (it == loaded_.end() || it->second != &form)
        return;
    loaded_.erase(it);
    form.hide();
    // An event procedure of the form itself may be unloading it: destroy it
    // once that procedure has returned.
    form.deleteLater();
    connect(&form, &QObject::destroyed, this, [] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &returnFreedMemory, Qt::QueuedConnection);
    });
    Q_EMIT unloaded(QString::fromStdString(name));
}

void Windows::unload(const std::string &name)
{
    if (Form *form = find(name))
        unload(*form);
}

} // namespace ui
