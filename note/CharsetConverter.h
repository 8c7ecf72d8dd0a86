#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/// Bytes to text and back through one of ICU's converters, with the count of
/// bytes it could not read, and an encoder that refuses instead of guessing.
namespace CharsetConverter {

/// ICU's names: Shift_JIS as Japanese Windows writes it (CP932: NEC and IBM
/// extensions, 0x5C as backslash), EUC-JP, and the Unicode forms.
inline constexpr char kShiftJis[] = "ibm-943_P15A-2003";
inline constexpr char kEucJp[] = "EUC-JP";
/// ISO-2022-JP read with every designation Japanese mail and old Unix tools
/// use (JIS X 0208, 0212, half-width katakana), written with JIS X 0208 only.
inline constexpr char kIso2022JpRead[] = "ISO_2022,locale=ja,version=4";
inline constexpr char kIso2022JpWrite[] = "ISO_2022,locale=ja,version=0";
inline constexpr char kUtf8[] = "UTF-8";
inline constexpr char kUtf16LE[] = "UTF-16LE";
inline constexpr char kUtf16BE[] = "UTF-16BE";

struct Decoded
{
    QString text;          // each sequence it could not read as one U+FFFD
    qsizetype errors = 0;  // how many such sequences
    bool complete = true;  // false: stopped after more errors than allowed; text is partial
    QList<int32_t> starts; // when asked: for each UTF-16 unit of text, the byte it starts at
};

/// Reads `bytes`. With `maxErrors` at 0 or more, stops at the error after that
/// many: a reading that bad is not wanted, and errors are slow to go through.
Decoded Decode(const char *converter, QByteArrayView bytes, qsizetype maxErrors = -1, bool withStarts = false);

/// UTF-8, valid through Qt's own decoder (faster than ICU's); a leading
/// U+FEFF stays a character.
Decoded DecodeUtf8(QByteArrayView bytes);

/// The bytes of `text`, or nothing when the converter has no code for one of
/// its characters (no look-alike substitutes).
std::optional<QByteArray> Encode(const char *converter, QStringView text);

/// As Encode(), but each character found in `codes` is written with the code
/// given there instead of the converter's own.
std::optional<QByteArray> Encode(const char *converter, QStringView text, const QHash<char32_t, QByteArray> &codes);

/// `text` with each character that Japanese converters write two ways (wave
/// dash, minus, double bar, dash, cent, pound, not sign) turned into the twin
/// `converter` has a code for, when it has none for the character itself.
QString WithWritableTwins(const char *converter, QStringView text);

/// `text` with each such pair folded into one character: two texts equal
/// after folding read the same to the user.
QString FoldTwins(QStringView text);

/// The first bytes of every code that the converter reads but writes another
/// way (Shift_JIS: NEC row 13, NEC-selected IBM extensions, IBM extensions
/// with a JIS or NEC twin; EUC-JP: NEC row 13, IBM extensions, JIS X 0212
/// twins). Empty for the Unicode forms.
QByteArrayView LeadsOfOtherCodes(const char *converter);

/// Whether a character of `bytes` (read from its first byte on) starts with
/// one of those bytes.
bool StartsCodeWrittenOtherwise(const char *converter, QByteArrayView bytes);

} // namespace CharsetConverter
