#pragma once

#include "Version.h"

#include <QString>

namespace Application {

/// The program's title: it captions the message boxes and the error report.
/// Deliberately not Qt's applicationDisplayName, which Qt would append to every
/// window caption.
inline QString ApplicationTitle()
{
    return QStringLiteral("ノテリア Ver ") + QLatin1StringView(Noteria::kVersion);
}

} // namespace Application
