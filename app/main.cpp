#include "board/MainUnit.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/SystemCloseSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("mivaro"));
    QApplication::setApplicationName(QStringLiteral("Noteria"));
    QGuiApplication::setDesktopFileName(QStringLiteral("noteria"));
    InstallFontSubstitutions();

    Guarded([] {
        TMainForm form;
        // A log-out, a shutdown or Ctrl+C closes the window as any close does.
        const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
        form.show();
        QApplication::exec();
    });
    return 0;
}
