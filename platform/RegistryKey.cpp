#include "platform/RegistryKey.h"

#include "ProgramNames.h"

#include "platform/NoteriaError.h"
#include "platform/SettingsFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace {

const QString kOrganization = QLatin1String(Noteria::kOrganization);

const QString kFlushFailure = QStringLiteral("レジストリに書き込めませんでした");

/// The user's configuration folder, worked out as QSettings does but without
/// one: a QSettings reads its files (the organisation's among them) as it is
/// made, and any of them may be something a read waits on forever (a FIFO).
/// A relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
QString configHome()
{
    const QString configured = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

/// Whether a missing `file` could be made: its nearest folder that exists may
/// be written (QSettings makes the folders in between).
bool canBeCreated(const QFileInfo &file)
{
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isSymLink() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isWritable();
}

} // namespace

RegistryKey::RegistryKey(const QString &application)
    : m_application(application)
{}

RegistryKey::~RegistryKey() = default;

QString RegistryKey::location() const
{
    return configHome() + QLatin1Char('/') + kOrganization + QLatin1Char('/') + m_application + QLatin1String(".conf");
}

bool RegistryKey::OpenKey(bool canCreate)
{
    const QFileInfo file(location());
    const bool present = file.exists() || file.isSymLink();
    if (!canCreate && !(present && file.isFile() && file.isWritable()))
        return false;
    // A key the user may read but not write is not opened, so nothing is
    // tried and nothing fails: checked here, before any write.
    if (present ? file.isFile() && !file.isWritable() : !canBeCreated(file))
        return false;
    // Only a regular file can be the key. With a folder or a FIFO in its place
    // the key is open for writing but every write fails, so the user is told.
    if (present && !file.isFile())
        return true;
    // The key's file alone, checked above: no fallbacks (the organisation's
    // file, the system's), which nothing of the program writes.
    m_settings = std::make_unique<QSettings>(file.filePath(), QSettings::IniFormat);
    if (!canCreate && m_settings->status() == QSettings::AccessError) {
        m_settings.reset();
        return false;
    }
    return true;
}

void RegistryKey::CloseKey()
{
    m_settings.reset();
}

QString RegistryKey::ReadString(const QString &name) const
{
    if (!m_settings)
        return {};
    const QVariant value = m_settings->value(name);
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QString)
        throw NoteriaError(QStringLiteral("'%1' のデータ型が不正です").arg(name));
    const QString text = value.toString();
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool RegistryKey::ValueExists(const QString &name) const
{
    return m_settings && m_settings->contains(name);
}

void RegistryKey::WriteString(const QString &name, const QString &value)
{
    if (!m_settings)
        throw NoteriaError(QStringLiteral("レジストリに '%1' を書き込めませんでした").arg(name));
    m_pending.append({name, value});
}

void RegistryKey::FlushKey()
{
    if (!m_settings)
        throw NoteriaError(kFlushFailure);
    // Not through QSettings: Qt 6.4 puts a file whose last write failed (a
    // full disk) in place of the old one, and every save re-encodes values
    // that are not UTF-8. The writer checks the new file before it replaces
    // the old, and leaves the lines of other values as they were.
    const SettingsFileWriter::Values pending = std::exchange(m_pending, {});
    if (!pending.isEmpty() && !SettingsFileWriter::Write(m_settings->fileName(), pending))
        throw NoteriaError(kFlushFailure);
}
