#pragma once

#include "note/BoardFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// The edited text of a window that had to close without asking (a signal, a
/// session that ends without letting the program speak), kept in a file of the
/// program's own until the next start in the same folder offers it back.
///
/// Drafts live in "drafts" in the program's state folder (StateFolder::Path()),
/// one file per folder, named by a hash of the folder's
/// canonical path; the folder itself is stored inside, so that a draft is
/// never offered in a folder it was not written in. A second window of the
/// same folder writes the next free slot ("<hash>-2.draft" …). A draft that
/// could not be written leaves a note of it ("<hash>.unwritten"), said at the
/// next start.
namespace DraftFile {

/// The note on disk that a draft's text was made from: none, one that could
/// not be read, or its bytes by size and SHA-256. Unknown for a draft of an
/// earlier version of the program, which did not say.
struct Origin
{
    enum Kind { Unknown, Absent, Unreadable, Bytes } kind = Unknown;
    qint64 size = -1;
    QByteArray sha256;

    static Origin of(const BoardFile::Snapshot &note);
    bool operator==(const Origin &other) const = default;
};

struct Content
{
    QString folder; // canonical absolute path of the folder of board.txt
    QString text;   // the memo's text, line breaks as "\n"
    Origin origin;
};

/// What lies at one draft path.
struct Found
{
    enum Status { None, Draft, OtherFolder, Unreadable, Damaged } status = None;
    QString path;
    Content content; // for Draft and OtherFolder
    QString error;   // for Unreadable: why
};

/// The folder of the drafts.
QString Directory();
/// The canonical absolute path of the current folder.
QString CurrentFolder();
/// The path of `slot` (0 … kSlots - 1) for `folder`.
QString Path(const QString &folder, int slot = 0);
constexpr int kSlots = 10;

QByteArray Encode(const Content &content);
std::optional<Content> Decode(const QByteArray &bytes);

/// Reads the draft at `path`, which belongs here when it names `folder`.
Found Read(const QString &path, const QString &folder);

/// The first draft left for `folder` that can be offered or must be reported:
/// a draft of this folder, else an unreadable or damaged file in one of its
/// slots. One look at one path when there is none.
Found FindFor(const QString &folder);

/// Writes `content` atomically as a draft of its folder: at `preferredPath`
/// when given (the draft this run wrote or restored), else at the first free
/// slot. The bytes are on the disk and checked before the rename; on any
/// failure the file at the path is as it was. Returns the path written, or
/// nothing with `error` set.
std::optional<QString> Write(const Content &content, const QString &preferredPath, QString *error);

/// Leaves word for the next start in `folder` that a draft could not be
/// written, and why. Empty even on a full disk: the reason is then left out.
void NoteUnwritten(const QString &folder, const QString &error);
/// Whether word is left that a draft of `folder` could not be written, and
/// why when that is known (empty text when not).
std::optional<QString> Unwritten(const QString &folder);
void ForgetUnwritten(const QString &folder);

/// Removes the draft at `path`; the folder's later slots move down so that
/// its first slot is taken whenever any is.
bool Remove(const QString &path, const QString &folder);

} // namespace DraftFile
