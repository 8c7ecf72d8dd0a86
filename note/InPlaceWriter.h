#pragma once

#include <QByteArray>
#include <QString>

/// Writes a new version of a file into the file itself, for where a new file
/// renamed over it would lose something (its owner, group, ACL, extended
/// attributes, a second link) or its folder takes no new file. Until the new
/// bytes are on the disk and read back, a copy of the old ones is kept in the
/// program's state folder (BackupFolder()); a failed write puts the old bytes
/// back. So a kill at any moment leaves one whole note: the file itself, or
/// the copy.
class InPlaceWriter
{
public:
    explicit InPlaceWriter(const QString &path);
    ~InPlaceWriter();
    InPlaceWriter(const InPlaceWriter &) = delete;
    InPlaceWriter &operator=(const InPlaceWriter &) = delete;

    /// Opens the file, keeps the copy of its bytes and reserves the room the
    /// new ones need; the file is not changed yet. False with errorString().
    bool prepare(const QByteArray &bytes);
    /// Writes the new bytes over the old, flushes and reads them back; on a
    /// failure the old bytes are written back. The copy goes once either is
    /// whole in the file.
    bool write();

    QString errorString() const { return m_error; }

    /// Where the copies of old notes are kept while they are overwritten:
    /// "before-save" in the program's state folder (StateFolder::Path()).
    static QString BackupFolder();

private:
    bool keepCopy(const QByteArray &old);
    bool writeOver(const QByteArray &bytes);

    QByteArray m_path;
    int m_fd = -1;
    QByteArray m_old;
    QByteArray m_new;
    QString m_backup;     // the copy of m_old, while it is needed
    bool m_begun = false; // the file has been written to
    QString m_error;
};
