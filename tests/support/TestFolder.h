#pragma once

#include <QString>
#include <QTemporaryDir>

/// A fresh temporary folder that is the current directory (so "board.txt"
/// lands there) and the settings store's home, for one test function.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    /// The settings file of the board window, inside this folder.
    QString settingsFile() const;
    /// Writes `content` as the settings file (creating its folder).
    void writeSettingsFile(const QByteArray &content) const;
    /// The companion's key file.
    QString companionSettingsFile() const;
    void writeCompanionSettingsFile(const QByteArray &content) const;

    QByteArray readFile(const QString &name) const;
    void writeFile(const QString &name, const QByteArray &content) const;
    void removeFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};
