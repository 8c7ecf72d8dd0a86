// The note's bytes and its text: which encoding the bytes are in, the text
// they hold, and the bytes a text is saved as.
#include "board/BoardFile.h"

#include "board/CharsetConverter.h"
#include "board/EncodingDetector.h"
#include "board/Utf8Scan.h"

#include <QHash>

#include <vector>

namespace BoardFile {

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LEMark("\xFF\xFE");
const QByteArray kUtf16BEMark("\xFE\xFF");

/// CR LF, lone CR and lone LF all become "\n".
QString NormalizeLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

/// Errors in more than one character of four, and more than a few: what a
/// reading of bytes that are no text looks like.
bool TooManyErrors(qsizetype errors, qsizetype characters)
{
    return errors >= 4 && errors * 4 > characters;
}

const char *ConverterFor(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return CharsetConverter::kShiftJis;
    case Encoding::EucJp:
        return CharsetConverter::kEucJp;
    case Encoding::Utf16LE:
        return CharsetConverter::kUtf16LE;
    case Encoding::Utf16BE:
        return CharsetConverter::kUtf16BE;
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        break;
    }
    return CharsetConverter::kUtf8;
}

Content DecodeUtf16(QByteArrayView bytes, Encoding encoding)
{
    const CharsetConverter::Decoded decoded = CharsetConverter::Decode(ConverterFor(encoding), bytes);
    Content content;
    content.encoding = encoding;
    content.text = decoded.text;
    content.lossy = decoded.errors > 0;
    content.notText = TooManyErrors(decoded.errors, decoded.text.size());
    // The memo holds no NUL: a U+0000 ends the text, as a NUL byte does elsewhere.
    if (const qsizetype nul = content.text.indexOf(QChar(0)); nul >= 0) {
        content.text.truncate(nul);
        content.lossy = content.notText = true;
    }
    return content;
}

Content Decode8Bit(QByteArrayView bytes)
{
    Content content;
    const bool marked = bytes.startsWith(kUtf8Mark);
    if (marked)
        bytes = bytes.sliced(kUtf8Mark.size());
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        bytes.truncate(nul);
        content.lossy = content.notText = true;
    }

    const Utf8Scan scan = marked ? Utf8Scan() : ScanUtf8(bytes);
    if (marked || scan.valid()) {
        const CharsetConverter::Decoded utf8 = CharsetConverter::DecodeUtf8(bytes);
        // A byte-order mark says UTF-8, even when bad bytes follow.
        content.encoding = marked ? Encoding::Utf8Bom : Encoding::Utf8;
        content.text = utf8.text;
        content.lossy = content.lossy || utf8.errors > 0;
        content.notText = content.notText || TooManyErrors(utf8.errors, utf8.text.size());
        return content;
    }
    // Only here, for bytes that are neither marked nor UTF-8, does the detector run.
    const EncodingDetector::Reading reading = EncodingDetector::Read(bytes, scan);
    content.encoding = reading.encoding;
    content.text = reading.text;
    content.lossy = content.lossy || reading.errors > 0;
    content.notText = content.notText || reading.notText;
    return content;
}

/// The codes `loaded` gives to characters that the converter itself would
/// write otherwise (CP932's NEC-selected IBM extensions ED/EE against the IBM
/// codes FA to FC, NEC row 13 against either). The first code found wins.
QHash<char32_t, QByteArray> CodesKeptFrom(const QByteArray &loaded, const char *converter)
{
    QHash<char32_t, QByteArray> kept;
    qsizetype end = loaded.indexOf('\0');
    const QByteArrayView bytes = QByteArrayView(loaded).first(end < 0 ? loaded.size() : end);
    // The usual note has no such code, and a pass over its bytes says so fast.
    if (!CharsetConverter::StartsCodeWrittenOtherwise(converter, bytes))
        return kept;
    const CharsetConverter::Decoded decoded = CharsetConverter::Decode(converter, bytes, -1, true);
    // Each character is looked at once; a table, as a note has millions of them.
    std::vector<bool> seen(0x110000, false);
    const QString &text = decoded.text;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype next = i + (pair ? 2 : 1);
        const qsizetype start = decoded.starts.at(i);
        end = next < text.size() ? decoded.starts.at(next) : bytes.size();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const bool known = start >= 0 && end <= bytes.size(); // ICU gives -1 where it cannot tell
        if (known && end - start > 1 && codePoint != QChar::ReplacementCharacter && !seen[codePoint]) {
            seen[codePoint] = true;
            const QByteArray own = bytes.sliced(start, end - start).toByteArray();
            const auto usual = CharsetConverter::Encode(converter, QStringView(text).sliced(i, next - i));
            if (usual && *usual != own)
                kept.insert(codePoint, own);
        }
        i = next;
    }
    return kept;
}

/// `bytes` when they load back as `text` in `encoding`.
std::optional<QByteArray> IfReadsBack(std::optional<QByteArray> bytes, const QString &text, Encoding encoding)
{
    if (!bytes)
        return std::nullopt;
    const Content reloaded = Decode(*bytes);
    if (reloaded.text != text || reloaded.encoding != encoding || reloaded.lossy)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> EncodeIn(Encoding encoding, const QString &text, const QString &withCrLf,
                                   const QByteArray &loaded)
{
    const char *converter = ConverterFor(encoding);
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        auto bytes = CharsetConverter::Encode(converter, withCrLf);
        if (bytes)
            bytes->prepend(encoding == Encoding::Utf16LE ? kUtf16LEMark : kUtf16BEMark);
        return IfReadsBack(std::move(bytes), text, encoding);
    }
    case Encoding::ShiftJis:
    case Encoding::EucJp: {
        // Some of these bytes read as UTF-8 or as the other encoding: only
        // bytes that read back as this very text in this encoding will do.
        const QHash<char32_t, QByteArray> kept = loaded.isEmpty() ? QHash<char32_t, QByteArray>()
                                                                  : CodesKeptFrom(loaded, converter);
        if (auto bytes = IfReadsBack(CharsetConverter::Encode(converter, withCrLf, kept), text, encoding))
            return bytes;
        if (kept.isEmpty())
            return std::nullopt;
        return IfReadsBack(CharsetConverter::Encode(converter, withCrLf), text, encoding);
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        break;
    }
    return std::nullopt;
}

} // namespace

Content Decode(const QByteArray &bytes)
{
    Content content;
    if (bytes.startsWith(kUtf16LEMark))
        content = DecodeUtf16(QByteArrayView(bytes).sliced(2), Encoding::Utf16LE);
    else if (bytes.startsWith(kUtf16BEMark))
        content = DecodeUtf16(QByteArrayView(bytes).sliced(2), Encoding::Utf16BE);
    else
        content = Decode8Bit(bytes);
    content.text = NormalizeLineBreaks(content.text);
    return content;
}

QByteArray Encode(const QString &text, Encoding encoding, Encoding *used)
{
    return Encode(text, encoding, QByteArray(), used);
}

QByteArray Encode(const QString &text, Encoding encoding, const QByteArray &loaded, Encoding *used)
{
    const QString normalized = NormalizeLineBreaks(text);
    QString withCrLf = normalized;
    withCrLf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    if (auto bytes = EncodeIn(encoding, normalized, withCrLf, loaded)) {
        if (used)
            *used = encoding;
        return *bytes;
    }
    // UTF-8 holds every character. A note that begins with U+FEFF needs a mark
    // before it, or loading would take it for one.
    const bool marked = encoding == Encoding::Utf8Bom || normalized.startsWith(QChar(0xFEFF));
    if (used)
        *used = marked ? Encoding::Utf8Bom : Encoding::Utf8;
    QByteArray bytes = withCrLf.toUtf8();
    if (marked)
        bytes.prepend(kUtf8Mark);
    return bytes;
}

} // namespace BoardFile
