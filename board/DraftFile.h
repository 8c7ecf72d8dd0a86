#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The edited text of a window that had to close without asking (a signal, a
/// session that ends without letting the program speak), kept in a file of the
/// program's own until the next start in the same folder offers it back.
///
/// Drafts live in $XDG_STATE_HOME/mivaro/Noteria/drafts (default
/// ~/.local/state), one file per folder, named by a hash of the folder's
/// canonical path; the folder itself is stored inside, so that a draft is
/// never offered in a folder it was not written in. A second window of the
/// same folder writes the next free slot ("<hash>-2.draft" …).
namespace DraftFile {

struct Content
{
    QString folder; // canonical absolute path of the folder of board.txt
    QString text;   // the memo's text, line breaks as "\n"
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
QString directory();
/// The canonical absolute path of the current folder.
QString currentFolder();
/// The path of `slot` (0 … kSlots - 1) for `folder`.
QString path(const QString &folder, int slot = 0);
constexpr int kSlots = 10;

QByteArray encode(const Content &content);
std::optional<Content> decode(const QByteArray &bytes);

/// Reads the draft at `path`, which belongs here when it names `folder`.
Found read(const QString &path, const QString &folder);

/// The first draft left for `folder` that can be offered or must be reported:
/// a draft of this folder, else an unreadable or damaged file in one of its
/// slots. One look at one path when there is none.
Found findFor(const QString &folder);

/// Writes `text` atomically as the draft of `folder`: at `preferredPath` when
/// given (the draft this run wrote before), else at the first free slot.
/// Returns the path written, or nothing with `error` set.
std::optional<QString> write(const QString &folder, const QString &text, const QString &preferredPath, QString *error);

/// Removes the draft at `path`; the folder's later slots move down so that
/// its first slot is taken whenever any is.
bool remove(const QString &path, const QString &folder);

} // namespace DraftFile
