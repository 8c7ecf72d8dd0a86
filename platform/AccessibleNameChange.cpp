#include "platform/AccessibleNameChange.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>

void Accessibility::AnnounceNameChange(QAction *item)
{
    // Without a screen reader listening nothing is built for it.
    if (!QAccessible::isActive())
        return;
    const QList<QObject *> owners = item->associatedObjects();
    for (QObject *owner : owners) {
        auto *bar = qobject_cast<QMenuBar *>(owner);
        QAccessibleInterface *barInterface = bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
        if (!barInterface)
            continue;
        // The bar makes (and keeps) the interface of each of its items.
        for (int i = 0; i < barInterface->childCount(); ++i) {
            QAccessibleInterface *child = barInterface->child(i);
            if (child && child->object() == item) {
                QAccessibleEvent event(child, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}
