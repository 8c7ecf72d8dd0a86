#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

/// A colour as the settings store it: 0x00BBGGRR for a plain colour,
/// 0x80000000 + n for the system colour number n, 0x1FFFFFFF for no colour.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clNone = 0x1FFFFFFF;

namespace ColorText {

/// The identifier of the first table entry equal to `color`, else "$" and
/// eight upper-case hexadecimal digits.
QString ColorToString(TColor color);

/// An identifier (ASCII case ignored, whole text, no trimming) or an integer
/// text; anything else throws NoteriaError.
TColor StringToColor(const QString &text);

/// Like StringToColor, but false instead of an exception.
bool TryStringToColor(const QString &text, TColor &color);

/// The colour to draw: system colours resolve through the application palette.
QColor ColorToQColor(TColor color);

/// A drawn colour back to its plain 0x00BBGGRR form.
TColor QColorToColor(const QColor &color);

} // namespace ColorText
