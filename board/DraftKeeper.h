#pragma once

#include "board/DraftFile.h"
#include "note/BoardFile.h"

#include <QString>

#include <optional>

/// The life of the draft behind the board window's edited text: which note
/// the text was made from, when a draft is written and when it goes. It asks
/// and shows nothing; the window asks it.
///
/// The window owns at most one draft at a time: the one it restored at the
/// start, or the one it wrote itself when nobody could be asked (a signal, a
/// session checkpoint). A newer draft is written over it; it goes once its
/// text has been saved or discarded, or the window closed as the user chose.
class DraftKeeper
{
public:
    /// Drafts of `folder`, the folder the program started in: kept as it
    /// was, also when the folder is removed while the program runs.
    explicit DraftKeeper(QString folder = DraftFile::CurrentFolder());

    const QString &folder() const { return m_folder; }
    /// The draft the window owns; empty when none.
    const QString &path() const { return m_path; }

    /// The draft found at the start is now the window's text. It stays on
    /// the disk until the text is saved or discarded; a save compares the
    /// note with the one the draft was made from.
    void adopt(const DraftFile::Found &found);

    enum class Kept { Nothing, Written, Failed };
    /// Keeps `text` as a draft when it differs from `noteText`, the text of
    /// the note the window read (`note`); an empty text, which cannot be
    /// saved, is not kept. Writes over the draft the window owns. A failure
    /// is left for the next start to say, and returned with `error`.
    Kept keep(const QString &text, const QString &noteText, const BoardFile::Snapshot &note, QString *error = nullptr);

    /// How the note has changed since the window's text, restored from a
    /// draft, was made from it; `note` is the note as read at this start.
    enum class Change { None, Rewritten, Created, Removed, Unknown };
    Change noteChangedSinceDraft(const BoardFile::Snapshot &note) const;
    /// The user agreed to put the text over `note`: a later draft of it is
    /// made from `note`.
    void agreeToReplace(const BoardFile::Snapshot &note);

    /// The text went where the user chose (saved, discarded, closed with
    /// the close question's Yes): the draft the window owns goes.
    void settle();

private:
    QString m_folder;
    QString m_path;
    // The note a restored text was made from, until the user agrees to
    // replace the note on the disk, saves or discards.
    std::optional<DraftFile::Origin> m_origin;
    bool m_notedUnwritten = false;
};
