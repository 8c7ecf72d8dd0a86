#pragma once

#include <QString>

namespace IntText {

/// Integer text of the program: leading blanks, an optional sign, then either
/// decimal digits within 32 bits, or "$", "x" or "0x" (any case) and up to eight
/// hexadecimal digits; nothing may follow.
bool TryStrToInt(const QString &text, int &value);

/// Strict conversion: throws NoteriaError "'<text>' は整数ではありません".
int StrToInt(const QString &text);

/// Lenient conversion: `defaultValue` for any text that is not an integer text.
int StrToIntDef(const QString &text, int defaultValue);

} // namespace IntText
