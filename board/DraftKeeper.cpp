/*
 * Tracks the one draft a board window owns: the path it writes over, the origin of the note a
 * restored text came from, and whether a failed write was noted for the next start. keep writes
 * through DraftFile; settle removes the draft and clears both the origin and any note of a failed
 * write.
 */
#include "board/DraftKeeper.h"

#include <utility>

DraftKeeper::DraftKeeper(QString folder)
    : m_folder(std::move(folder))
{}

void DraftKeeper::adopt(const DraftFile::Found &found)
{
    m_path = found.path;
    m_origin = found.content.origin;
}

DraftKeeper::Kept DraftKeeper::keep(const QString &text, const QString &noteText, const BoardFile::Snapshot &note,
                                    QString *error)
{
    // Nothing would be lost: the note holds the text, or there is no text.
    if (text.isEmpty() || text == noteText)
        return Kept::Nothing;
    // A restored draft keeps its recorded origin, so a later draft still compares against the note
    // it was made from; otherwise the note as read now is the origin.
    const DraftFile::Origin origin = m_origin ? *m_origin : DraftFile::Origin::of(note);
    QString why;
    if (const auto written = DraftFile::Write({m_folder, text, origin}, m_path, &why)) {
        m_path = *written;
        // The word of an earlier failure of this run is out of date now.
        if (std::exchange(m_notedUnwritten, false))
            DraftFile::ForgetUnwritten(m_folder);
        return Kept::Written;
    }
    DraftFile::NoteUnwritten(m_folder, why);
    m_notedUnwritten = true;
    if (error)
        *error = why;
    return Kept::Failed;
}

DraftKeeper::Change DraftKeeper::noteChangedSinceDraft(const BoardFile::Snapshot &note) const
{
    using DraftFile::Origin;
    if (!m_origin)
        return Change::None;
    const Origin now = Origin::of(note);
    if (*m_origin == now)
        return Change::None;
    if (now.kind == Origin::Absent)
        return m_origin->kind == Origin::Unknown ? Change::None : Change::Removed;
    switch (m_origin->kind) {
    case Origin::Unknown: return Change::Unknown;
    case Origin::Absent: return Change::Created;
    case Origin::Unreadable:
    case Origin::Bytes: break;
    }
    return Change::Rewritten;
}

void DraftKeeper::agreeToReplace(const BoardFile::Snapshot &note)
{
    if (m_origin)
        m_origin = DraftFile::Origin::of(note);
}

void DraftKeeper::settle()
{
    if (!m_path.isEmpty())
        DraftFile::Remove(std::exchange(m_path, QString()), m_folder);
    m_origin.reset();
    if (std::exchange(m_notedUnwritten, false))
        DraftFile::ForgetUnwritten(m_folder);
}
