// The note's bytes and its text: which encoding the bytes are in, the text
// they hold, and the bytes a text is saved as.
#include "note/BoardFile.h"

#include "note/CharsetConverter.h"
#include "note/EncodingDetector.h"
#include "note/JapaneseLikelihood.h"
#include "note/Utf8Scan.h"

#include <QHash>

#include <algorithm>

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

const char *ConverterFor(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis: return CharsetConverter::kShiftJis;
    case Encoding::EucJp: return CharsetConverter::kEucJp;
    case Encoding::Iso2022Jp: return CharsetConverter::kIso2022JpRead;
    case Encoding::Utf16LE:
    case Encoding::Utf16LEBare: return CharsetConverter::kUtf16LE;
    case Encoding::Utf16BE:
    case Encoding::Utf16BEBare: return CharsetConverter::kUtf16BE;
    case Encoding::Utf8:
    case Encoding::Utf8Bom: break;
    }
    return CharsetConverter::kUtf8;
}

const char *WriterFor(Encoding encoding)
{
    return encoding == Encoding::Iso2022Jp ? CharsetConverter::kIso2022JpWrite : ConverterFor(encoding);
}

/// ISO-2022-JP is seven bits wide and switches to Japanese with an escape
/// sequence: ESC $ @, ESC $ B, ESC $ ( D, ESC ( I or ESC ( J.
bool LooksIso2022Jp(QByteArrayView bytes)
{
    if (!bytes.contains('\x1B'))
        return false;
    bool escaped = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b >= 0x80)
            return false;
        if (b != 0x1B || i + 2 >= bytes.size())
            continue;
        const QByteArrayView next = bytes.sliced(i + 1, qMin<qsizetype>(3, bytes.size() - i - 1));
        escaped = escaped || next.startsWith("$@") || next.startsWith("$B") || next.startsWith("$(D")
            || next.startsWith("(I") || next.startsWith("(J");
    }
    return escaped;
}

/// Bytes UTF-16 without its mark may be: NUL bytes (the high half of ASCII,
/// line breaks included, or the low half of a character such as U+3000); or
/// bytes all below 0x80 with every other one 0x30, as kana alone give (the
/// others hiragana or CJK punctuation: "1000" is a number, not 〱〰).
bool MayBeBareUtf16(QByteArrayView bytes)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    // Most notes have no NUL byte, and memchr says so fastest. U+0000 is
    // refused later, as a control character.
    if (bytes.contains('\0'))
        return true;
    if (bytes.size() < 4)
        return false;
    // Kana alone: every other byte 0x30, all below 0x80; the first byte that
    // does not fit ends the look.
    const qsizetype high = uchar(bytes[1]) == 0x30 ? 1 : uchar(bytes[0]) == 0x30 ? 0 : -1;
    if (high < 0)
        return false;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const uchar low = uchar(bytes[i + 1 - high]);
        if (uchar(bytes[i + high]) != 0x30 || low >= 0x80 || (low >= 0x20 && low <= 0x40))
            return false;
    }
    return true;
}

/// UTF-16 without a byte-order mark, where the bytes leave no doubt: bytes it
/// may be, and a reading in one byte order free of errors and controls that
/// reads as Japanese text (kana and kanji cost 4 to 8 a character, the
/// misreadings of other bytes more).
std::optional<Encoding> BareUtf16Order(QByteArrayView bytes)
{
    if (!MayBeBareUtf16(bytes))
        return std::nullopt;
    std::optional<Encoding> best;
    double bestCost = 0;
    for (const Encoding order : {Encoding::Utf16LEBare, Encoding::Utf16BEBare}) {
        const CharsetConverter::Decoded decoded = CharsetConverter::Decode(ConverterFor(order), bytes, 0);
        if (!decoded.complete || decoded.errors > 0 || EncodingDetector::ControlCount(decoded.text) > 0)
            continue;
        const QStringView judged = JapaneseLikelihood::JudgedStart(decoded.text);
        const double cost = JapaneseLikelihood::Cost(judged);
        if (cost > 7.0 * double(judged.size()))
            continue;
        if (!best || cost < bestCost) {
            best = order;
            bestCost = cost;
        }
    }
    return best;
}

Content DecodeUtf16(QByteArrayView bytes, Encoding encoding)
{
    const CharsetConverter::Decoded decoded = CharsetConverter::Decode(ConverterFor(encoding), bytes);
    Content content;
    content.encoding = encoding;
    content.text = decoded.text;
    content.lossy = decoded.errors > 0;
    content.notText = EncodingDetector::TooManyErrors(decoded.errors, decoded.text.size());
    // The memo holds no NUL: a U+0000 ends the text, as a NUL byte does elsewhere.
    if (const qsizetype nul = content.text.indexOf(QChar(0)); nul >= 0) {
        content.text.truncate(nul);
        content.lossy = content.notText = true;
    }
    return content;
}

bool HasNonAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) >= 0x80; });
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

    const Utf8Scan scan = marked ? Utf8Scan() : Utf8Scan::of(bytes);
    // Valid UTF-8 without kana or kanji, and not plain ASCII text, is looked at again.
    if (!marked && scan.valid() && scan.wide == 0 && (HasNonAscii(bytes) || scan.controls > 0)) {
        if (std::optional<EncodingDetector::Reading> reading = EncodingDetector::ReadNarrowUtf8(bytes)) {
            content.encoding = reading->encoding;
            content.text = reading->text;
            content.doubtful = reading->doubtful;
            content.otherReading = reading->runnerUp;
            content.notText = content.notText || reading->notText;
            return content;
        }
    }
    if (marked || scan.valid()) {
        const CharsetConverter::Decoded utf8 = CharsetConverter::DecodeUtf8(bytes);
        // A byte-order mark says UTF-8, even when bad bytes follow.
        content.encoding = marked ? Encoding::Utf8Bom : Encoding::Utf8;
        content.text = utf8.text;
        content.lossy = content.lossy || utf8.errors > 0;
        content.notText = content.notText || EncodingDetector::TooManyErrors(utf8.errors, utf8.text.size());
        // A word or two of UTF-16 may be ASCII bytes: shown as ASCII, in doubt
        // when that reads oddly.
        content.doubtful = !marked && EncodingDetector::AsciiMayBeUtf16(bytes);
        return content;
    }
    // Only here, for bytes that are neither marked nor UTF-8, does the detector run.
    const EncodingDetector::Reading reading = EncodingDetector::Read(bytes, scan);
    content.encoding = reading.encoding;
    content.text = reading.text;
    content.lossy = content.lossy || reading.errors > 0;
    content.notText = content.notText || reading.notText;
    content.doubtful = reading.doubtful;
    content.otherReading = reading.runnerUp;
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
            // Codes of the extended encodings (Shift_JIS-2004 and the like) the converter cannot write.
            if (!usual || *usual != own)
                kept.insert(codePoint, own);
        }
        i = next;
    }
    return kept;
}

/// The bytes read in `encoding` alone, when they read without an error; the
/// encoding's byte-order mark, when it has one, is taken off first.
std::optional<Content> DecodeAs(QByteArrayView bytes, Encoding encoding)
{
    Content content;
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: {
        const bool marked = bytes.startsWith(kUtf8Mark);
        if (marked != (encoding == Encoding::Utf8Bom) || bytes.contains('\0'))
            return std::nullopt;
        const QByteArrayView body = marked ? bytes.sliced(kUtf8Mark.size()) : bytes;
        if (!Utf8Scan::of(body).valid())
            return std::nullopt;
        content.encoding = encoding;
        content.text = CharsetConverter::DecodeUtf8(body).text;
        break;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        if (!bytes.startsWith(encoding == Encoding::Utf16LE ? kUtf16LEMark : kUtf16BEMark))
            return std::nullopt;
        content = DecodeUtf16(bytes.sliced(2), encoding);
        break;
    case Encoding::Utf16LEBare:
    case Encoding::Utf16BEBare:
        // Without its mark the note would be another; a mark shows the other two.
        if (bytes.startsWith(kUtf16LEMark) || bytes.startsWith(kUtf16BEMark) || bytes.startsWith(kUtf8Mark))
            return std::nullopt;
        content = DecodeUtf16(bytes, encoding);
        break;
    case Encoding::ShiftJis:
    case Encoding::EucJp:
    case Encoding::Iso2022Jp: {
        if (bytes.contains('\0') || bytes.startsWith(kUtf8Mark) || bytes.startsWith(kUtf16LEMark)
            || bytes.startsWith(kUtf16BEMark))
            return std::nullopt;
        const CharsetConverter::Decoded decoded = CharsetConverter::Decode(ConverterFor(encoding), bytes, 0);
        if (!decoded.complete || decoded.errors > 0)
            return std::nullopt;
        content.encoding = encoding;
        content.text = decoded.text;
        break;
    }
    }
    if (content.lossy)
        return std::nullopt;
    content.text = NormalizeLineBreaks(content.text);
    return content;
}

/// `bytes` when, read in the note's own encoding, they give back `text`; a
/// character Japanese converters write two ways may come back as its twin.
std::optional<QByteArray> IfReadsBack(std::optional<QByteArray> bytes, const QString &text, Encoding encoding)
{
    if (!bytes)
        return std::nullopt;
    const std::optional<Content> reloaded = DecodeAs(*bytes, encoding);
    if (!reloaded)
        return std::nullopt;
    if (reloaded->text != text
        && !(IsJapaneseLegacy(encoding)
             && CharsetConverter::FoldTwins(reloaded->text) == CharsetConverter::FoldTwins(text)))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> EncodeIn(Encoding encoding, const QString &text, const QString &withCrLf,
                                   const QByteArray &loaded)
{
    const char *converter = WriterFor(encoding);
    switch (encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
    case Encoding::Utf16LEBare:
    case Encoding::Utf16BEBare: {
        auto bytes = CharsetConverter::Encode(converter, withCrLf);
        if (bytes && encoding == Encoding::Utf16LE)
            bytes->prepend(kUtf16LEMark);
        else if (bytes && encoding == Encoding::Utf16BE)
            bytes->prepend(kUtf16BEMark);
        return IfReadsBack(std::move(bytes), text, encoding);
    }
    case Encoding::Iso2022Jp:
        return IfReadsBack(
            CharsetConverter::Encode(converter, CharsetConverter::WithWritableTwins(converter, withCrLf)), text,
            encoding);
    case Encoding::ShiftJis:
    case Encoding::EucJp: {
        // Only bytes that read back as this very text in this encoding will do.
        const QString writable = CharsetConverter::WithWritableTwins(converter, withCrLf);
        const QHash<char32_t, QByteArray> kept = loaded.isEmpty() ? QHash<char32_t, QByteArray>()
                                                                  : CodesKeptFrom(loaded, converter);
        if (auto bytes = IfReadsBack(CharsetConverter::Encode(converter, writable, kept), text, encoding))
            return bytes;
        if (kept.isEmpty())
            return std::nullopt;
        return IfReadsBack(CharsetConverter::Encode(converter, writable), text, encoding);
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom: break;
    }
    return std::nullopt;
}

} // namespace

bool IsJapaneseLegacy(Encoding encoding)
{
    return encoding == Encoding::ShiftJis || encoding == Encoding::EucJp || encoding == Encoding::Iso2022Jp;
}

QString EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf8Bom: return QStringLiteral("UTF-8（BOM 付き）");
    case Encoding::Utf16LE:
    case Encoding::Utf16LEBare: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
    case Encoding::Utf16BEBare: return QStringLiteral("UTF-16BE");
    case Encoding::ShiftJis: return QStringLiteral("Shift_JIS");
    case Encoding::EucJp: return QStringLiteral("EUC-JP");
    case Encoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    }
    return QString();
}

Content Decode(const QByteArray &bytes)
{
    Content content;
    if (bytes.startsWith(kUtf16LEMark)) {
        content = DecodeUtf16(QByteArrayView(bytes).sliced(2), Encoding::Utf16LE);
    } else if (bytes.startsWith(kUtf16BEMark)) {
        content = DecodeUtf16(QByteArrayView(bytes).sliced(2), Encoding::Utf16BE);
    } else if (LooksIso2022Jp(bytes)) {
        // Valid UTF-8 as well: its escape sequences tell it first. A NUL byte
        // ends the text, as in the other 8-bit encodings.
        QByteArrayView read = bytes;
        const qsizetype nul = read.indexOf('\0');
        if (nul >= 0)
            read.truncate(nul);
        const CharsetConverter::Decoded decoded = CharsetConverter::Decode(CharsetConverter::kIso2022JpRead, read);
        content.encoding = Encoding::Iso2022Jp;
        content.text = decoded.text;
        content.lossy = decoded.errors > 0 || nul >= 0;
        content.notText = EncodingDetector::TooManyErrors(decoded.errors, decoded.text.size()) || nul >= 0;
    } else if (const std::optional<Encoding> order = BareUtf16Order(bytes)) {
        content = DecodeUtf16(bytes, *order);
    } else {
        content = Decode8Bit(bytes);
    }
    content.text = NormalizeLineBreaks(content.text);
    return content;
}

Content Decode(const QByteArray &bytes, Encoding preferred)
{
    if (std::optional<Content> content = DecodeAs(bytes, preferred))
        return std::move(*content);
    return Decode(bytes);
}

QString CharactersNotHeld(const QString &text, Encoding encoding, qsizetype most)
{
    QString found;
    if (!IsJapaneseLegacy(encoding))
        return found; // the Unicode forms hold every character
    const char *converter = WriterFor(encoding);
    QHash<QString, bool> asked;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size() && count < most;) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                                                  : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (character.front().unicode() < 0x80 || found.contains(character))
            continue;
        // A note repeats its characters: each is asked of the converter once.
        auto held = asked.constFind(character);
        if (held == asked.constEnd())
            held = asked.insert(
                character,
                CharsetConverter::Encode(converter, CharsetConverter::WithWritableTwins(converter, character))
                    .has_value());
        if (!*held) {
            found += character;
            ++count;
        }
    }
    return found;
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
