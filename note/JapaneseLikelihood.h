#pragma once

#include <QStringView>

/// How unlikely a text is as a Japanese note, as the sum over its characters
/// of a cost (about minus the natural logarithm of how often such a character
/// appears in notes): kana and everyday kanji are cheap, rare kanji, stray
/// half-width katakana, symbols and replacement characters dear. Two readings
/// of the same bytes compare by their costs: the lower is the likelier.
namespace JapaneseLikelihood {

double Cost(QStringView text);

/// The part of `text` a reading is judged by: a long note by its first 64 Ki
/// characters, which tell as clearly as the whole and cost no time.
QStringView JudgedStart(QStringView text);

/// Costs closer than this leave the choice in doubt.
inline constexpr double kDoubt = 4.0;

} // namespace JapaneseLikelihood
