#include "platform/ApplicationStart.h"

#include "platform/AccessibleApplication.h"
#include "platform/Fonts.h"
#include "platform/QtTranslation.h"

#include <QGuiApplication>

void ApplicationStart::PrepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("mivaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Noteria"));
    QGuiApplication::setDesktopFileName(QStringLiteral("noteria"));
    Fonts::InstallFontSubstitutions();
    QtTranslation::LoadQtTranslation();
    Accessibility::InstallAccessibleApplicationName();
}
