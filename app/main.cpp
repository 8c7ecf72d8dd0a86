#include "board/MainUnit.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"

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
        form.show();
        QApplication::exec();
    });
    return 0;
}
