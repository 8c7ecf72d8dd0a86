#pragma once

#include "note/BoardFile.h"

#include <QString>

namespace BoardFile {

/// What to tell the user once about a note that was not read whole: that part
/// of "board.txt" could not be shown, or that it is not a text file. Empty for
/// a note read whole.
QString LoadNotice(const Content &content);

} // namespace BoardFile
