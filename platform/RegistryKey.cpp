#include "platform/RegistryKey.h"

#include "platform/NoteriaError.h"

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
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, m_application).fileName();
}

bool RegistryKey::OpenKey(bool canCreate)
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                kOrganization, m_application);
#ifndef Q_OS_WIN
    if (!canCreate) {
        const QFileInfo file(settings->fileName());
        if (!file.isFile() || !file.isWritable())
            return false;
    }
#endif
    if (!canCreate && settings->status() == QSettings::AccessError)
        return false;
    m_settings = std::move(settings);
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
        throw NoteriaError(QStringLiteral("レジストリキーが開かれていません"));
    m_settings->setValue(name, value);
    // Each value reaches the store at once, so a failure names the value it hit.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw NoteriaError(QStringLiteral("レジストリに '%1' を書き込めませんでした").arg(name));
}
