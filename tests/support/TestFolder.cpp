/*
 * Gives each test a temporary directory that becomes the current directory and the XDG config and
 * state home. Only reads made after construction see these. Every settings and file helper
 * resolves names inside it, and the destructor restores the previous current directory.
 */
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder()
    : m_previousDir(QDir::currentPath())
{
    // If the temporary directory is unusable, the current directory and the environment are left
    // untouched, so callers must check isValid().
    if (!m_dir.isValid())
        return;
    QDir::setCurrent(m_dir.path());
    const QString config = m_dir.filePath(QStringLiteral(".config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    // Drafts of edited notes land here too, never in the real home.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral(".local/state"))));
}

TestFolder::~TestFolder()
{
    // The XDG variables are not restored. The next valid TestFolder overwrites them.
    QDir::setCurrent(m_previousDir);
}

QString TestFolder::settingsFile() const
{
    return m_dir.filePath(QStringLiteral(".config/mivaro/Noteria.conf"));
}

QString TestFolder::companionSettingsFile() const
{
    return m_dir.filePath(QStringLiteral(".config/mivaro/Hibikore.conf"));
}

namespace {
void writeWhole(const QString &path, const QByteArray &content)
{
    // Missing parent folders are created first. A file that cannot be opened is skipped without a
    // warning.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}
} // namespace

void TestFolder::writeSettingsFile(const QByteArray &content) const
{
    writeWhole(settingsFile(), content);
}

void TestFolder::writeCompanionSettingsFile(const QByteArray &content) const
{
    writeWhole(companionSettingsFile(), content);
}

QByteArray TestFolder::readFile(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFolder::writeFile(const QString &name, const QByteArray &content) const
{
    writeWhole(m_dir.filePath(name), content);
}

void TestFolder::removeFile(const QString &name) const
{
    QFile::remove(m_dir.filePath(name));
}
