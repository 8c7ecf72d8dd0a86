#pragma once

#include <QString>

class QPlainTextEdit;

namespace MemoText {

/// Puts the note's text into the memo so that it comes back exactly: the memo
/// starts a new line at a paragraph separator (U+2029) and at U+FDD0/U+FDD1 as
/// at "\n", and each such line remembers which of them ended it.
void SetText(QPlainTextEdit *memo, const QString &text);

/// The memo's text as the user sees it, line breaks as "\n", without the
/// plain-text mapping of QPlainTextEdit::toPlainText() (which turns no-break
/// spaces into spaces and line separators into line breaks).
QString Text(const QPlainTextEdit *memo);

} // namespace MemoText
