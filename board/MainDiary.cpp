// The button that starts the companion diary program.
#include "board/MainUnit.h"

#include "platform/NoteriaError.h"
#include "platform/ProgramLauncher.h"
#include "platform/RegistryKey.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

void TMainForm::FindDiaryProgram()
{
    RegistryKey key(QStringLiteral("Hibikore"));
    if (key.OpenKey(false)) {
        try {
            DiaryPath = key.ReadString(QStringLiteral("InstallPath"));
        } catch (const NoteriaError &) {
            DiaryPath.clear(); // a value that is not text counts as missing
        }
        key.CloseKey();
    }
    const QFileInfo target(DiaryPath);
    if (DiaryPath.isEmpty() || !(target.exists() || target.isSymLink()))
        DiaryBtn->hide();
}

void TMainForm::DiaryBtnClick()
{
    // A folder cannot be started; like any failed start, nothing is said.
    if (QFileInfo(DiaryPath).isDir())
        return;
    // The file that was checked: a relative path is taken from the current
    // folder, where the check looked, never searched for along PATH.
    ProgramLauncher::current().start(QDir::current().filePath(DiaryPath));
}
