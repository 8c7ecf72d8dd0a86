#pragma once

#include <QString>

/// The program's folder for what it keeps between runs (drafts, the encodings
/// of notes, copies of notes being saved in place).
namespace StateFolder {

/// $XDG_STATE_HOME/<organisation>/<application>, with ~/.local/state where
/// XDG_STATE_HOME is unset or not an absolute path. Not created here.
QString Path();

} // namespace StateFolder
