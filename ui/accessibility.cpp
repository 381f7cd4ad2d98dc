// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "controls.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {

namespace {

// A radio button whose extent is the whole widget, as QAccessibleWidget has it.
class AccessibleOptionButton final : public QAccessibleWidget {
public:
    explicit AccessibleOptionButton(OptionButton *button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    // An accessible name set on the button wins; without one the visible caption serves as the
    // name. Other kinds of text come from the base class.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    // Adds the radio button's own flags to the general widget state, read from the button afresh
    // at each query.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    // A disabled button offers no toggle, only what the base class lists.
    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    // Uses click() rather than setChecked(), so that handlers of the clicked signal run as they do
    // for a mouse click.
    void doAction(const QString &action) override
    {
        if (action == toggleAction()) {
            if (button()->isEnabled())
                button()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    // The cast holds because the constructor accepts nothing but an OptionButton.
    OptionButton *button() const { return static_cast<OptionButton *>(widget()); }
};

QAccessible::Role roleOf(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Window: return QAccessible::Window;
    case AccessibleRole::Dialog: return QAccessible::Dialog;
    case AccessibleRole::Notification: return QAccessible::Notification;
    }
    // Reached only by a value outside the enumerators above.
    return QAccessible::Window;
}

// Ignores the class name Qt passes and tests the object itself, so classes derived from these
// match too. A null result lets Qt try its other factories.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new QAccessibleWidget(form, roleOf(form->design().accessibleRole));
    if (auto *image = qobject_cast<ImageBox *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    if (auto *picture = qobject_cast<BackgroundPicture *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto *option = qobject_cast<OptionButton *>(object))
        return new AccessibleOptionButton(option);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // A static local is initialised once, on the first call, which keeps the factory from being
    // installed again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void announce(QWidget &control, const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(&control, text);
    // Polite speech waits its turn instead of interrupting what is being read.
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(control);
    Q_UNUSED(text);
#endif
}

} // namespace ui
