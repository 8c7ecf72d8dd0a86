#include "platform/StateFolder.h"

#include "ProgramNames.h"

#include <QDir>
#include <QFile>

QString StateFolder::Path()
{
    // Only an absolute path counts; anything else means the default.
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QLatin1Char('/') + QLatin1String(Noteria::kOrganization) + QLatin1Char('/')
        + QLatin1String(Noteria::kApplication);
}
