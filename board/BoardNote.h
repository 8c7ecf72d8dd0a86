#pragma once

#include "board/DraftKeeper.h"
#include "note/BoardFile.h"

#include <QString>

#include <optional>

/// The note on the disk as the board window knows it: what was read, what
/// the file held then, what a save or delete under way may replace, and the
/// draft behind the edited text. It shows nothing itself; the window shows
/// text(), and the questions go to the installed Prompts::Prompter.
class BoardNote
{
public:
    /// What the user is about to do to the file: the questions speak of it.
    enum class Act { Save, Delete };

    /// Drafts of `folder`, the folder the program started in.
    explicit BoardNote(QString folder = DraftFile::CurrentFolder());

    /// Reads board.txt; false when there is none. Throws NoteriaError when it
    /// cannot be read, the note then counting as unseen.
    bool load();
    /// The note's text as read: what the window shows.
    const QString &text() const { return m_loaded.text; }
    /// Tells of what the reading lost or could not be sure of, once for each
    /// note; true when the user chose the other reading, so that text() changed.
    bool tellOfLosses();

    /// The file changed while the note is shown (`written`: its bytes, not
    /// only its entry). True when text() is now the file's new note; a file
    /// that cannot be read is said once and the note shown stays.
    bool follow(bool written);
    /// Why the file, changed while shown, cannot be shown; empty when it can.
    const std::optional<QString> &unshowable() const { return m_unshowable; }

    /// Saves `text` over the note, asking first where the file changed since
    /// it was read or a draft was made from it, or where the save would lose
    /// something. False when the user said no or the file stayed as it was.
    bool save(const QString &text);
    /// Deletes the note after the user's agreement. False when it stays.
    bool remove();

    /// Keeps `text` as a draft when it differs from the note (see DraftKeeper);
    /// a failure is said in the session's log and at the next start.
    void keepDraft(const QString &text);
    /// The window's text is now that of `draft`.
    void adoptDraft(const DraftFile::Found &draft) { m_drafts.adopt(draft); }
    /// The edited text went where the user chose: so goes its draft.
    void settleDraft() { m_drafts.settle(); }
    const QString &draftFolder() const { return m_drafts.folder(); }

private:
    void forget(BoardFile::Snapshot::Kind kind);
    void adopt(BoardFile::Content content);
    bool askCloseCall();
    bool confirmOverwriteAfterDraft();
    bool confirmOverwrite(const QString &text);
    bool confirmChanges(Act act, const BoardFile::Snapshot &expected);
    bool stillAsAgreed(Act act);

    DraftKeeper m_drafts;
    // The note as read from the file (its bytes, encoding and stamp), and
    // what the file held then: a save over anything else asks first.
    BoardFile::Content m_loaded;
    BoardFile::Snapshot m_seen;
    BoardFile::Snapshot m_agreed;         // what a save or delete under way may replace
    std::optional<size_t> m_toldOfLosses; // the note last told of, by its hash
    std::optional<QString> m_unshowable;  // why the file, changed while shown, cannot be shown
    // The encoding the last save wrote: the note read back is read in it.
    std::optional<BoardFile::Encoding> m_written;
};
