/*
 * Saves a grab of a widget as a PNG into the folder named by an environment variable, where an
 * empty value counts as unset, or else into a folder beside the executable. Failures only warn, so
 * a picture never fails a test.
 */
#include "support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtDebug>

bool ScreenshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("NOTERIA_SCREENSHOT_DIR");
}

void SaveScreenshot(QWidget *w, const QString &name)
{
    QString folder = qEnvironmentVariable("NOTERIA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    if (!QDir().mkpath(folder)) {
        qWarning() << "cannot create the screenshot folder" << folder;
        return;
    }
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!w->grab().save(file))
        qWarning() << "cannot save the screenshot" << file;
}
