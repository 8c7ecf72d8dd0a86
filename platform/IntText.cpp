/*
 * Reads an integer text into a 32-bit int: leading blanks and tabs, an optional sign, then decimal
 * digits or up to eight hex digits after "$", "x" or "0x". TryStrToInt does the parsing and
 * reports failure; StrToInt throws NoteriaError and StrToIntDef returns a default instead.
 */
#include "platform/IntText.h"

#include "platform/NoteriaError.h"

#include <cstdint>

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isDecimalDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9'; // ASCII only: no full-width digits
}

bool isHexPrefixLetter(QChar c)
{
    return c == u'x' || c == u'X';
}

} // namespace

bool IntText::TryStrToInt(const QString &text, int &value)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    // Only blanks and tabs before the number are skipped; any after it make the text fail.
    while (i < length && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    // A lone "x" or "X" is a prefix like "$"; "0x" with nothing after fails, while "0" alone is
    // decimal zero.
    if (i < length && (text[i] == u'$' || isHexPrefixLetter(text[i]))) {
        hex = true;
        i += 1;
    } else if (i + 1 < length && text[i] == u'0' && isHexPrefixLetter(text[i + 1])) {
        hex = true;
        i += 2;
    }

    if (i == length)
        return false; // empty, a lone sign or a lone hex prefix

    if (hex) {
        // More than eight digits fail, leading zeros included: "$000000001" fails.
        if (length - i > 8)
            return false;
        std::uint32_t bits = 0;
        for (; i < length; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return false;
            bits = (bits << 4) | std::uint32_t(digit);
        }
        // Eight hex digits are a 32-bit pattern: "$FFFFFFFF" is -1.
        if (negative)
            bits = 0u - bits;
        // Negation wraps modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1.
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    constexpr std::int64_t kLimit = std::int64_t(1) << 31; // magnitude of INT_MIN
    std::int64_t magnitude = 0;
    for (; i < length; ++i) {
        if (!isDecimalDigit(text[i]))
            return false;
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        // Checked at every digit, so the magnitude never exceeds 2^31 and cannot overflow.
        if (magnitude > kLimit)
            return false;
    }
    // 2^31 is allowed only with a minus: "-2147483648" gives INT_MIN, "2147483648" fails.
    if (!negative && magnitude == kLimit)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

int IntText::StrToInt(const QString &text)
{
    int value = 0;
    if (!IntText::TryStrToInt(text, value))
        throw NoteriaError(QStringLiteral("'%1' は整数ではありません").arg(text));
    return value;
}

int IntText::StrToIntDef(const QString &text, int defaultValue)
{
    int value = 0;
    return IntText::TryStrToInt(text, value) ? value : defaultValue;
}
