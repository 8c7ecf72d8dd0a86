/*
 * Mirrors the window's save. It loads the board file if one exists; when none does, or Load()
 * throws NoteriaError, it uses an empty note stamped with CurrentStamp(), then saves over that.
 */
#include "support/WindowSave.h"

#include "platform/NoteriaError.h"

BoardFile::Content NoteAsTheWindowHolds()
{
    if (BoardFile::Exists()) {
        try {
            return BoardFile::Load();
        } catch (const NoteriaError &) {
        }
    }
    BoardFile::Content nothing;
    nothing.stamp = BoardFile::CurrentStamp();
    return nothing;
}

BoardFile::Encoding SaveAsTheWindow(const QString &text)
{
    return BoardFile::Save(text, NoteAsTheWindowHolds());
}
