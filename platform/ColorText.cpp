/*
 * Converts colours between their stored TColor form, setting texts and drawable QColors.
 * ColorToString and TryStringToColor share kColorIdents, which is searched by value in one
 * direction and by name, ignoring ASCII case, in the other. Texts that are not identifiers go
 * through IntText's integer syntax. ColorToQColor sends values with the high bit set through
 * paletteSourceOf into the current application palette and unpacks the rest as 0x00BBGGRR.
 * QColorToColor packs a QColor back, so a system colour does not survive a round trip.
 */
#include "platform/ColorText.h"

#include "platform/IntText.h"
#include "platform/NoteriaError.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct ColorIdent
{
    std::string_view name;
    std::uint32_t value;
};

// The high bit marks a system colour, whose number is then the low byte: kSystemColor + 13 is
// clHighlight.
constexpr std::uint32_t kSystemColor = 0x80000000u;

// The order matters: a colour converts to the first identifier with its value.
constexpr std::array<ColorIdent, 42> kColorIdents{{
    {"clBlack", 0x00000000u},
    {"clMaroon", 0x00000080u},
    {"clGreen", 0x00008000u},
    {"clOlive", 0x00008080u},
    {"clNavy", 0x00800000u},
    {"clPurple", 0x00800080u},
    {"clTeal", 0x00808000u},
    {"clGray", 0x00808080u},
    {"clSilver", 0x00C0C0C0u},
    {"clRed", 0x000000FFu},
    {"clLime", 0x0000FF00u},
    {"clYellow", 0x0000FFFFu},
    {"clBlue", 0x00FF0000u},
    {"clFuchsia", 0x00FF00FFu},
    {"clAqua", 0x00FFFF00u},
    {"clWhite", 0x00FFFFFFu},
    {"clScrollBar", kSystemColor + 0},
    {"clBackground", kSystemColor + 1},
    {"clActiveCaption", kSystemColor + 2},
    {"clInactiveCaption", kSystemColor + 3},
    {"clMenu", kSystemColor + 4},
    {"clWindow", kSystemColor + 5},
    {"clWindowFrame", kSystemColor + 6},
    {"clMenuText", kSystemColor + 7},
    {"clWindowText", kSystemColor + 8},
    {"clCaptionText", kSystemColor + 9},
    {"clActiveBorder", kSystemColor + 10},
    {"clInactiveBorder", kSystemColor + 11},
    {"clAppWorkSpace", kSystemColor + 12},
    {"clHighlight", kSystemColor + 13},
    {"clHighlightText", kSystemColor + 14},
    {"clBtnFace", kSystemColor + 15},
    {"clBtnShadow", kSystemColor + 16},
    {"clGrayText", kSystemColor + 17},
    {"clBtnText", kSystemColor + 18},
    {"clInactiveCaptionText", kSystemColor + 19},
    {"clBtnHighlight", kSystemColor + 20},
    {"cl3DDkShadow", kSystemColor + 21},
    {"cl3DLight", kSystemColor + 22},
    {"clInfoText", kSystemColor + 23},
    {"clInfoBk", kSystemColor + 24},
    {"clNone", 0x1FFFFFFFu},
}};

// Folds only A to Z: u'Q' gives u'q', and every other character, non-ASCII letters included, stays
// as it is.
char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Only ASCII letters fold: Unicode folding would let the Kelvin sign match "k".
bool equalsIgnoringAsciiCase(const QString &text, std::string_view ident)
{
    // Texts of different length never match, which also keeps ident[i] below in range.
    if (text.size() != qsizetype(ident.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Every table name is plain ASCII, so widening its char to char16_t is exact.
        if (asciiLower(text[i].unicode()) != asciiLower(char16_t(ident[std::size_t(i)])))
            return false;
    }
    return true;
}

// Where a system colour is read from; the role NoRole marks a colour number with no mapping.
struct PaletteSource
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows' system colour numbers, as the application palette's roles.
PaletteSource paletteSourceOf(unsigned index)
{
    constexpr auto A = QPalette::Active;
    switch (index) {
    case 0: return {A, QPalette::Button};                       // clScrollBar
    case 1: return {A, QPalette::Dark};                         // clBackground (the desktop)
    case 2: return {A, QPalette::Highlight};                    // clActiveCaption
    case 3: return {A, QPalette::Mid};                          // clInactiveCaption
    case 4: return {A, QPalette::Window};                       // clMenu
    case 5: return {A, QPalette::Base};                         // clWindow
    case 6: return {A, QPalette::Shadow};                       // clWindowFrame
    case 7: return {A, QPalette::WindowText};                   // clMenuText
    case 8: return {A, QPalette::Text};                         // clWindowText
    case 9: return {A, QPalette::HighlightedText};              // clCaptionText
    case 10: return {A, QPalette::Window};                      // clActiveBorder
    case 11: return {A, QPalette::Window};                      // clInactiveBorder
    case 12: return {A, QPalette::Mid};                         // clAppWorkSpace
    case 13: return {A, QPalette::Highlight};                   // clHighlight
    case 14: return {A, QPalette::HighlightedText};             // clHighlightText
    case 15: return {A, QPalette::Window};                      // clBtnFace
    case 16: return {A, QPalette::Dark};                        // clBtnShadow
    case 17: return {QPalette::Disabled, QPalette::Text};       // clGrayText
    case 18: return {A, QPalette::ButtonText};                  // clBtnText
    case 19: return {QPalette::Disabled, QPalette::WindowText}; // clInactiveCaptionText
    case 20: return {A, QPalette::Light};                       // clBtnHighlight
    case 21: return {A, QPalette::Shadow};                      // cl3DDkShadow
    case 22: return {A, QPalette::Midlight};                    // cl3DLight
    case 23: return {A, QPalette::ToolTipText};                 // clInfoText
    case 24: return {A, QPalette::ToolTipBase};                 // clInfoBk
    case 26: return {A, QPalette::Link};                        // hot-tracked item
    case 27: return {A, QPalette::Highlight};                   // gradient of the active caption
    case 28: return {A, QPalette::Mid};                         // gradient of an inactive caption
    case 29: return {A, QPalette::Highlight};                   // highlighted menu item
    case 30: return {A, QPalette::Window};                      // flat menu bar
    // Numbers with no case, 25 and anything above 30, give NoRole, which ColorToQColor draws as
    // black.
    default: return {A, QPalette::NoRole};
    }
}

} // namespace

QString ColorText::ColorToString(TColor color)
{
    // Compares the unsigned bit pattern, so system colours, negative as int32, match their table
    // entries: clWindow's bits 0x80000005 give "clWindow".
    const auto bits = static_cast<std::uint32_t>(color);
    for (const ColorIdent &ident : kColorIdents) {
        if (ident.value == bits)
            return QString::fromLatin1(ident.name.data(), qsizetype(ident.name.size()));
    }
    // Without an identifier the value is written as eight hex digits, zero-filled and upper-case:
    // 0x00123456 becomes "$00123456".
    return QLatin1Char('$') + QStringLiteral("%1").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

bool ColorText::TryStringToColor(const QString &text, TColor &color)
{
    // Identifiers are tried before the integer syntax, so a text such as "clRed" never reaches
    // IntText.
    for (const ColorIdent &ident : kColorIdents) {
        if (equalsIgnoringAsciiCase(text, ident.name)) {
            color = static_cast<TColor>(ident.value);
            return true;
        }
    }
    int value = 0;
    // Any other text must be an integer as IntText reads it, decimal or hex with "$", "x" or "0x":
    // "$80000005" gives the same bits as clWindow.
    if (!IntText::TryStrToInt(text, value))
        return false;
    // The integer is stored as it is, with no check that it is a known system colour or fits
    // 0x00BBGGRR.
    color = value;
    return true;
}

TColor ColorText::StringToColor(const QString &text)
{
    TColor color = 0;
    if (!ColorText::TryStringToColor(text, color))
        throw NoteriaError(QStringLiteral("'%1' は有効な色の値ではありません").arg(text));
    return color;
}

QColor ColorText::ColorToQColor(TColor color)
{
    // clNone becomes an invalid QColor, which QColorToColor maps back to clNone.
    if (color == clNone)
        return QColor();
    const auto bits = static_cast<std::uint32_t>(color);
    // Any value with the high bit set goes through the palette, with the low byte as its number;
    // the bits between are ignored, so 0x80000105 reads as number 5.
    if (bits & kSystemColor) {
        const PaletteSource source = paletteSourceOf(bits & 0xFFu);
        if (source.role == QPalette::NoRole)
            return QColor(Qt::black);
        // Read at each call, so a change of the application palette shows in the next call.
        return QGuiApplication::palette().color(source.group, source.role);
    }
    // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

TColor ColorText::QColorToColor(const QColor &color)
{
    if (!color.isValid())
        return clNone;
    // toRgb converts colours given as HSV, CMYK or HSL, so the channels read below are RGB.
    const QColor rgb = color.toRgb();
    // The reverse packing: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
    return TColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}
