#pragma once

#include "note/BoardFile.h"

#include <QString>

/// What the board window holds of "board.txt" when the user saves: the note as
/// Load() read it, or, where there is none or it could not be read, an empty
/// one in UTF-8 (the window forgets a note it could not read).
BoardFile::Content NoteAsTheWindowHolds();

/// Saves `text` as the board window does, over NoteAsTheWindowHolds().
BoardFile::Encoding SaveAsTheWindow(const QString &text);
