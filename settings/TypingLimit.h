#pragma once

#include <QString>

class QLineEdit;

namespace TypingLimit {

/// Limits what the user can type into `edit` to `limit` characters. Unlike
/// QLineEdit::setMaxLength alone, the program may still put a longer text into
/// the edit and the edit shows it whole (a stored 60 minutes in the one-character
/// minutes field); once the text is back within the limit, the limit holds again.
void SetTypingLimit(QLineEdit *edit, int limit);

/// Replaces the edit's text whole, whatever its typing limit. As with
/// QLineEdit::setText, textChanged fires at once, and only when the text differs.
void SetEditText(QLineEdit *edit, const QString &text);

} // namespace TypingLimit
