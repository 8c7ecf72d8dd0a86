#include "platform/ApplicationStart.h"

#include "ProgramNames.h"

#include "platform/AccessibleApplication.h"
#include "platform/Fonts.h"
#include "platform/QtTranslation.h"

#include <QGuiApplication>

#include <utility>

namespace {
const char *const kNoSharedMemory = "QT_XCB_NO_MITSHM";
bool s_noSharedMemorySet = false;
} // namespace

void ApplicationStart::PrepareDisplayConnection()
{
    // On X11 a window drawn through shared memory (MIT-SHM) waits at each
    // paint for a round trip to the server, to know the last one has been
    // copied: with the countdown's caption drawn every second, that wakes the
    // program three times a second instead of once. The window's updates are
    // small and go through the connection itself. A value already set is the
    // user's.
    if (qEnvironmentVariableIsSet(kNoSharedMemory))
        return;
    qputenv(kNoSharedMemory, "1");
    s_noSharedMemorySet = true;
}

void ApplicationStart::PrepareApplication()
{
    if (std::exchange(s_noSharedMemorySet, false))
        qunsetenv(kNoSharedMemory);
    QCoreApplication::setOrganizationName(QLatin1String(Noteria::kOrganization));
    QCoreApplication::setApplicationName(QLatin1String(Noteria::kApplication));
    QGuiApplication::setDesktopFileName(QStringLiteral("noteria"));
    Fonts::InstallFontSubstitutions();
    QtTranslation::LoadQtTranslation();
    Accessibility::InstallAccessibleApplicationName();
}
