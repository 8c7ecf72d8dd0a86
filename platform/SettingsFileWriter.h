#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

/// Writes values into a settings file (QSettings' INI form) so that the old
/// file is replaced only by a new one known to be whole: the new file is
/// written beside it, flushed to the disk, read back and parsed, and must hold
/// every value of the old one plus the new values. The lines of values not
/// written stay as they were, byte for byte.
namespace SettingsFileWriter {

using Values = QList<QPair<QString, QString>>;

/// Sets `values` (names of the top group, text) in the file at `path`, under
/// the same lock QSettings takes. False when anything failed: the old file is
/// then left as it was.
bool Write(const QString &path, const Values &values);

/// `old` with `values` set line by line: a value's line is rewritten in place,
/// a missing one added to the [General] section; every other byte stays.
/// Nothing when a value or a line is beyond this plain form (QSettings then
/// writes the file).
std::optional<QByteArray> EditedLines(const QByteArray &old, const Values &values);

} // namespace SettingsFileWriter
