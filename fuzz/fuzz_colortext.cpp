// The colour text conversion: any text the settings may hold, and any colour
// value, must survive colour -> text -> colour unchanged.
#include "FuzzCheck.h"

#include "platform/ColorText.h"
#include "platform/NoteriaError.h"

#include <QRegularExpression>

#include <cstring>

namespace {

bool IsColourText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(cl[A-Za-z0-9]+|\\$[0-9A-F]{8})$"));
    return pattern.match(text).hasMatch();
}

void RequireRoundTrip(TColor color)
{
    const QString text = ColorText::ColorToString(color);
    Require(IsColourText(text), "a colour's text is an identifier or $ and eight hex digits", text);
    TColor back = 0;
    Require(ColorText::TryStringToColor(text, back) && back == color, "colour -> text -> colour gives the colour back",
            QStringLiteral("%1 -> %2 -> %3").arg(color).arg(text).arg(back));
    Require(ColorText::ColorToString(back) == text, "a colour has one text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(BytesOf(data, size));

    TColor color = 0;
    const bool converted = ColorText::TryStringToColor(text, color);
    try {
        Require(ColorText::StringToColor(text) == color && converted, "StringToColor agrees with TryStringToColor",
                Escaped(text));
    } catch (const NoteriaError &) {
        Require(!converted, "StringToColor throws only for a text that names no colour", Escaped(text));
    }
    // A stored colour text is written back as a text that names the same colour.
    if (converted)
        RequireRoundTrip(color);

    if (size >= sizeof(std::int32_t)) {
        std::int32_t bits = 0;
        std::memcpy(&bits, data, sizeof bits);
        RequireRoundTrip(bits);
    }
    return 0;
}
