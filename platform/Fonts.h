#pragma once

#include <QFont>

/// The face the program's windows are designed in (UTF-8), and the note's
/// font until the user chooses another.
inline constexpr char kDesignFace[] = "ＭＳ Ｐゴシック";

namespace Fonts {

/// Maps the Windows face kDesignFace to an installed proportional Gothic face
/// that holds both Latin and Japanese letters, and "Arial" to a face with its
/// metrics. Runs once; later calls do nothing.
void InstallFontSubstitutions();

/// The design face at a character height in pixels (12 for the windows' own font).
QFont DesignFont(int pixelHeight);

} // namespace Fonts
