#include "platform/RegistryKey.h"

#include "platform/NoteriaError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kOrganization = QStringLiteral("mivaro");
}

RegistryKey::RegistryKey(const QString &application)
    : m_application(application)
{
}

RegistryKey::~RegistryKey() = default;

QString RegistryKey::location() const
{
#ifdef Q_OS_WIN
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, m_application).fileName();
#else
    // Worked out beside the organisation's own file ("<config>/mivaro.conf"),
    // not by opening the key's: QSettings reads its file as it is made, and
    // the key's file may be something a read would wait on forever (a FIFO).
    const QFileInfo organization(
        QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization).fileName());
    return organization.dir().filePath(kOrganization + QLatin1Char('/') + m_application + QLatin1String(".conf"));
#endif
}

bool RegistryKey::OpenKey(bool canCreate)
{
#ifndef Q_OS_WIN
    const QFileInfo file(location());
    const bool present = file.exists() || file.isSymLink();
    if (!canCreate && !(present && file.isFile() && file.isWritable()))
        return false;
    // Only a regular file can be the key. With a folder or a FIFO in its place
    // the key is open for writing but every write fails, so the user is told.
    if (present && !file.isFile())
        return true;
#endif
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             kOrganization, m_application);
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

void RegistryKey::WriteString(const QString &name, const QString &value)
{
    if (!m_settings)
        throw NoteriaError(QStringLiteral("レジストリに '%1' を書き込めませんでした").arg(name));
    m_settings->setValue(name, value);
    // Each value reaches the store at once, so a failure names the value it hit.
    m_settings->sync();
    // A FormatError only says that some lines of the old file made no sense;
    // the file is written all the same. But QSettings keeps the first status
    // it met, so after one a failed write goes unreported: a fresh QSettings
    // over the same file, which meets no damage once the file has been
    // rewritten, tries again and tells.
    if (m_settings->status() == QSettings::FormatError)
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganization,
                                                 m_application);
    if (m_settings->status() == QSettings::AccessError)
        throw NoteriaError(QStringLiteral("レジストリに '%1' を書き込めませんでした").arg(name));
}
