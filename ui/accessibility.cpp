#include "accessibility.h"

#include "controls.h"
#include "form.h"

#include <QAccessibleWidget>

namespace ui {

namespace {

QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object)) {
        const bool dialog = form->design().accessibleRole == AccessibleRole::Dialog;
        return new QAccessibleWidget(form, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (auto *image = qobject_cast<ImageBox *>(object))
        return new QAccessibleWidget(image, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ui
