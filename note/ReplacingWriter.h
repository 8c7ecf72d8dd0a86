#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class InPlaceWriter;

/// Writes a new version of a file into a temporary file beside it, then
/// renames that over the file: the file holds the old bytes or the new ones,
/// never part of either. A symbolic link is written through, as editors do;
/// the new file keeps the old one's permissions and group. Where a new file
/// would not be the same file to its users (another owner, a group it cannot
/// have, an ACL or extended attributes, a second link) or the folder takes no
/// new file, the file is written in place instead (InPlaceWriter). A file the
/// user may not write is refused.
class ReplacingWriter
{
public:
    explicit ReplacingWriter(const QString &path);
    ~ReplacingWriter(); // removes the temporary file unless it was renamed
    ReplacingWriter(const ReplacingWriter &) = delete;
    ReplacingWriter &operator=(const ReplacingWriter &) = delete;

    /// Writes `bytes` whole into the temporary file and flushes them to the
    /// disk (in place: keeps a copy of the old bytes and reserves the room).
    /// False with errorString() on any failure.
    bool write(const QByteArray &bytes);
    /// Renames the temporary file over the file (in place: writes the bytes
    /// over the old ones): nothing else happens in between, so the caller's
    /// last look at the file comes just before.
    bool replace();

    /// Whether the file is written in place; known after write().
    bool inPlace() const { return m_inPlace != nullptr; }

    /// Why the last step failed, in Japanese where the reason is the folder.
    QString errorString() const { return m_error; }

private:
    void failWith(int error);
    bool writeInPlace(const QByteArray &bytes);

    QString m_target; // the file the temporary one replaces (links resolved)
    QByteArray m_tempName;
    int m_fd = -1;
    int m_oldFd = -1; // the file being replaced, held until the rename is done
    QString m_error;
    std::unique_ptr<InPlaceWriter> m_inPlace;
};
