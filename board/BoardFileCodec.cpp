// The note's bytes and its text: which encoding the bytes are in, the text
// they hold, and the bytes a text is saved as.
#include "board/BoardFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace BoardFile {

namespace {

const char kShiftJisName[] = "Shift_JIS";

struct Utf8Text
{
    QString text;   // bad sequences as replacement characters, a leading byte-order mark dropped
    bool valid = false;
};

Utf8Text DecodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Utf8Text result;
    result.text = decoder.decode(bytes);
    result.valid = !decoder.hasError();
    return result;
}

/// The text of `bytes` when they are valid Shift_JIS, as written on Japanese Windows.
std::optional<QString> DecodeShiftJis(const QByteArray &bytes)
{
    QStringDecoder decoder(kShiftJisName, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    // Stateless: a lead byte cut off at the end counts as an error too.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

/// The Shift_JIS bytes of `text`, when Shift_JIS holds every character of it.
std::optional<QByteArray> EncodeShiftJis(const QString &text)
{
    QStringEncoder encoder(kShiftJisName, QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    // The encoder may pick a look-alike for a character it lacks; only an
    // exact way back keeps the text as the user wrote it.
    if (DecodeShiftJis(bytes) != text)
        return std::nullopt;
    return bytes;
}

/// CR LF, lone CR and lone LF all become "\n".
QString NormalizeLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

Content Decode(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray kept = nul < 0 ? bytes : bytes.left(nul);

    const Utf8Text utf8 = DecodeUtf8(kept);
    Content content;
    content.text = utf8.text;
    // A byte-order mark says UTF-8, even when bad bytes follow.
    if (!utf8.valid && !kept.startsWith("\xEF\xBB\xBF")) {
        if (const auto shiftJis = DecodeShiftJis(kept)) {
            // Characters with two codes in Shift_JIS (the NEC and IBM duplicates)
            // are written back with the preferred code; the text stays the same.
            content.text = *shiftJis;
            content.encoding = Encoding::ShiftJis;
        }
    }
    content.text = NormalizeLineBreaks(content.text);
    // Bytes after a NUL, or bytes no encoding here explains, are not shown.
    content.lossy = nul >= 0 || (!utf8.valid && content.encoding == Encoding::Utf8);
    return content;
}

QByteArray Encode(const QString &text, Encoding encoding, Encoding *used)
{
    const QString normalized = NormalizeLineBreaks(text);
    QString withCrLf = normalized;
    withCrLf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    if (encoding == Encoding::ShiftJis) {
        // Kept only when the bytes read back as this very text: some Shift_JIS
        // bytes are valid UTF-8 too and would load as something else.
        if (auto bytes = EncodeShiftJis(withCrLf); bytes && Decode(*bytes).text == normalized) {
            if (used)
                *used = Encoding::ShiftJis;
            return *bytes;
        }
    }
    if (used)
        *used = Encoding::Utf8;
    QByteArray bytes = withCrLf.toUtf8();
    // A note that begins with U+FEFF keeps it: loading drops one leading mark.
    if (normalized.startsWith(QChar(0xFEFF)))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace BoardFile
