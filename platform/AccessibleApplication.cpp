/*
 * Installs, once, an accessibility factory that answers only for the application object, giving
 * screen readers the name ノテリア; for other objects it returns null, so Qt's own interfaces serve
 * them.
 */
#include "platform/AccessibleApplication.h"

#include <QAccessibleApplication>
#include <QCoreApplication>

#include <utility>

namespace {

class AccessibleApplication : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QStringLiteral("ノテリア");
        return QAccessibleApplication::text(kind);
    }
};

QAccessibleInterface *accessibleApplication(const QString &, QObject *object)
{
    if (object && object == QCoreApplication::instance())
        return new AccessibleApplication;
    return nullptr;
}

} // namespace

void Accessibility::InstallAccessibleApplicationName()
{
    static bool installed = false;
    // std::exchange sets the flag and returns its old value, so a second call returns before
    // adding the factory again.
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(accessibleApplication);
}
