// The integer text conversions against a reference parser written apart from
// them, straight from the rules of the program's integer text: leading blanks,
// an optional sign, then decimal digits within 32 bits, or "$", "x" or "0x"
// (any case) and one to eight hexadecimal digits; nothing after.
#include "FuzzCheck.h"

#include "platform/IntText.h"
#include "platform/NoteriaError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

std::optional<std::int32_t> ReferenceParse(const std::u16string &text)
{
    std::size_t i = text.find_first_not_of(u" \t");
    if (i == std::u16string::npos)
        return std::nullopt;
    bool minus = false;
    if (text[i] == u'-' || text[i] == u'+')
        minus = text[i++] == u'-';
    std::u16string rest = text.substr(i);

    int base = 10;
    // Prefixes are tried in this order and the first match wins, so "0x1F" is read as hexadecimal
    // rather than as the decimal digit "0" followed by letters.
    for (const std::u16string prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (rest.size() >= prefix.size() && rest.compare(0, prefix.size(), prefix) == 0) {
            base = 16;
            rest.erase(0, prefix.size());
            break;
        }
    }
    const std::u16string digits = base == 16 ? u"0123456789abcdefABCDEF" : u"0123456789";
    // An empty remainder (a text of just "-" or "$") is refused, and so is any character that is
    // not a digit of the base, including a second sign or trailing blanks.
    if (rest.empty() || rest.find_first_not_of(digits) != std::u16string::npos)
        return std::nullopt;

    if (base == 16) {
        // More than eight hex digits are refused even when they are leading zeros. A minus negates
        // in two's complement: "-$1" gives ~1 + 1 = 0xFFFFFFFF, which is -1.
        if (rest.size() > 8)
            return std::nullopt;
        const std::string ascii(rest.begin(), rest.end());
        std::uint32_t bits = std::uint32_t(std::stoul(ascii, nullptr, 16));
        if (minus)
            bits = ~bits + 1u;
        return std::int32_t(bits);
    }
    // Leading zeros are stripped but one digit is always kept, so "000" becomes "0" and "0070"
    // becomes "70".
    rest.erase(0, std::min(rest.find_first_not_of(u'0'), rest.size() - 1));
    // Eleven or more significant digits cannot fit 32 bits; refusing them here also keeps stoll
    // from overflowing a long long.
    if (rest.size() > 10)
        return std::nullopt;
    const std::string ascii(rest.begin(), rest.end());
    const long long magnitude = std::stoll(ascii);
    const long long value = minus ? -magnitude : magnitude;
    // The sign is applied before the range check, so "-2147483648" is accepted while "2147483648"
    // is refused.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(BytesOf(data, size));
    const std::optional<std::int32_t> expected = ReferenceParse(text.toStdU16String());

    int value = 12345;
    const bool parsed = IntText::TryStrToInt(text, value);
    Require(parsed == expected.has_value(), "TryStrToInt accepts exactly the integer texts", Escaped(text));
    if (parsed)
        Require(value == *expected, "TryStrToInt gives the reference value",
                QStringLiteral("%1: %2, reference %3").arg(Escaped(text)).arg(value).arg(*expected));

    // On a rejected text, StrToIntDef must return the given default, -77.
    Require(IntText::StrToIntDef(text, -77) == (expected ? *expected : -77), "StrToIntDef", Escaped(text));

    try {
        const int strict = IntText::StrToInt(text);
        Require(expected && strict == *expected, "StrToInt converts integer texts only", Escaped(text));
    } catch (const NoteriaError &error) {
        Require(!expected, "StrToInt refuses only what is not an integer text", Escaped(text));
        // The message must be exactly this Japanese sentence with the refused text put in its
        // place.
        Require(error.message() == QStringLiteral("'%1' は整数ではありません").arg(text),
                "StrToInt names the text it refuses", Escaped(error.message()));
    }

    if (expected) {
        int back = 0;
        Require(IntText::TryStrToInt(QString::number(*expected), back) && back == *expected,
                "a value's decimal text converts back to it");
    }
    return 0;
}
