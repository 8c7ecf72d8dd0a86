#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

/// One key of the per-user settings store (the organisation's / `application`):
/// the file $XDG_CONFIG_HOME/<organisation>/<application>.conf. Lives for one load or save.
class RegistryKey
{
public:
    explicit RegistryKey(const QString &application);
    ~RegistryKey();

    /// Opens the key for full access. A key that cannot be written is not
    /// opened; without `canCreate` neither is a missing one. With it, a missing
    /// key counts as writable when the folder it would be made in is. Only
    /// the key's own file is read, and only a regular file: with anything
    /// else in its place the key reads as empty, and is not opened without
    /// `canCreate` (with it, every write fails). Never throws.
    bool OpenKey(bool canCreate);
    void CloseKey();

    /// The value as text: empty when absent; throws NoteriaError
    /// "'<name>' のデータ型が不正です" when the value is not text.
    QString ReadString(const QString &name) const;

    bool ValueExists(const QString &name) const;

    /// Stores `value` as text, to reach the store with the next FlushKey;
    /// throws NoteriaError when the key cannot hold it.
    void WriteString(const QString &name, const QString &value);

    /// Writes what WriteString stored since the key was opened, all in one
    /// go; throws NoteriaError when it could not be written.
    void FlushKey();

    /// Where the key lives: its file.
    QString location() const;

private:
    QString m_application;
    std::unique_ptr<QSettings> m_settings;    // none while closed, or when no file can be the key
    QList<QPair<QString, QString>> m_pending; // written by FlushKey
};
