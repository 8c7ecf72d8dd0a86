#pragma once

#include <QString>

class QFontDialog;

namespace FontPicker {

/// Whether the font dialog offers `family` for the note: a face that writes
/// Latin or Japanese, and not a symbol font (which would turn the note into
/// dingbats).
bool IsNoteFamily(const QString &family);

/// Shapes Qt's font dialog into the note's font picker: only note families
/// are listed, and the effects (colour, underline, strike-out), which the
/// note does not take, are hidden without taking the sample's room.
void MakeNoteFontPicker(QFontDialog *dialog);

} // namespace FontPicker
