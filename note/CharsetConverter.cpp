#include "note/CharsetConverter.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace CharsetConverter {

namespace {

struct CloseConverter
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

Converter Open(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    return U_SUCCESS(status) ? std::move(converter) : Converter();
}

struct JisExtra
{
    uint32_t code; // the bytes, big-endian: 0xXXYY, or 0x8FXXYY
    char16_t text[5];
};

#include "note/JisExtras.inc"

struct ErrorCount
{
    qsizetype count = 0;
    qsizetype limit = -1;
    const JisExtra *extras = nullptr; // sorted by code
    const JisExtra *extrasEnd = nullptr;
};

/// The codes of Shift_JIS-2004, EUC-JIS-2004 and eucJP-ms that `name`
/// does not read itself.
std::pair<const JisExtra *, const JisExtra *> ExtrasOf(const char *name)
{
    if (qstrcmp(name, kShiftJis) == 0)
        return {std::begin(kShiftJisExtras), std::end(kShiftJisExtras)};
    if (qstrcmp(name, kEucJp) == 0)
        return {std::begin(kEucJpExtras), std::end(kEucJpExtras)};
    return {nullptr, nullptr};
}

const JisExtra *FindExtra(const ErrorCount &errors, const char *codeUnits, int32_t length)
{
    if (!errors.extras || length < 2 || length > 3)
        return nullptr;
    uint32_t code = 0;
    for (int32_t i = 0; i < length; ++i)
        code = (code << 8) | uchar(codeUnits[i]);
    const JisExtra *found = std::lower_bound(
        errors.extras, errors.extrasEnd, code,
        [](const JisExtra &extra, uint32_t wanted) { return extra.code < wanted; });
    return found != errors.extrasEnd && found->code == code ? found : nullptr;
}

/// Counts what cannot be read and puts one U+FFFD in its place (ICU's own
/// substitute for some code pages would be U+001A, a control character);
/// past the limit, leaves the error standing, which ends the conversion.
void CountAndReplace(const void *context, UConverterToUnicodeArgs *args, const char *codeUnits, int32_t length,
                     UConverterCallbackReason reason, UErrorCode *status)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    auto *errors = static_cast<ErrorCount *>(const_cast<void *>(context));
    // A code of the extended encodings is a character, not an error.
    if (const JisExtra *extra = FindExtra(*errors, codeUnits, length)) {
        *status = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, reinterpret_cast<const UChar *>(extra->text),
                              int32_t(std::char_traits<char16_t>::length(extra->text)), 0, status);
        return;
    }
    if (errors->limit >= 0 && errors->count >= errors->limit) {
        ++errors->count;
        return;
    }
    ++errors->count;
    const UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

/// IBM's PC code pages, which ICU's Shift_JIS is, exchange three control
/// codes with Unicode (0x1A is U+001C, 0x1C is U+007F, 0x7F is U+001A). A
/// note's control bytes are its own: they read and write as themselves.
bool SwapsControls(const char *name)
{
    return qstrcmp(name, kShiftJis) == 0;
}

/// Each of the three: what ICU gives for the control byte, and the byte's own character.
constexpr std::pair<char16_t, char16_t> kSwappedControls[] = {{0x1C, 0x1A}, {0x7F, 0x1C}, {0x1A, 0x7F}};

enum class Direction { Read, Write };

/// Turns each of the three from ICU's character into the byte's own when
/// reading, and back when writing.
void ControlsAsThemselves(QString &text, Direction direction)
{
    for (QChar &c : text) {
        if (c.unicode() > 0x7F)
            continue;
        for (const auto &[icu, own] : kSwappedControls) {
            if (c.unicode() == (direction == Direction::Read ? icu : own)) {
                c = QChar(direction == Direction::Read ? own : icu);
                break;
            }
        }
    }
}

/// The characters Japanese converters map two ways: the JIS mapping's and the
/// Microsoft mapping's reading of the same code.
constexpr std::pair<char16_t, char16_t> kTwins[] = {
    {0x301C, 0xFF5E}, // 〜 ～ wave dash
    {0x2212, 0xFF0D}, // − － minus
    {0x2016, 0x2225}, // ‖ ∥ double bar
    {0x2014, 0x2015}, // — ― dash
    {0x00A2, 0xFFE0}, // ¢ ￠
    {0x00A3, 0xFFE1}, // £ ￡
    {0x00AC, 0xFFE2}, // ¬ ￢
};

char16_t TwinOf(char16_t c)
{
    for (const auto &[jis, microsoft] : kTwins) {
        if (c == jis)
            return microsoft;
        if (c == microsoft)
            return jis;
    }
    return 0;
}

bool IsTwin(char16_t c)
{
    return TwinOf(c) != 0;
}

} // namespace

Decoded Decode(const char *name, QByteArrayView bytes, qsizetype maxErrors, bool withStarts)
{
    Decoded result;
    Converter converter = Open(name);
    if (!converter) {
        result.text = QString(bytes.size() ? 1 : 0, QChar::ReplacementCharacter);
        result.errors = bytes.size() ? 1 : 0;
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const auto [extras, extrasEnd] = ExtrasOf(name);
    ErrorCount errors{0, maxErrors, extras, extrasEnd};
    ucnv_setToUCallBack(converter.get(), CountAndReplace, &errors, nullptr, nullptr, &status);

    // Room for one UTF-16 unit a byte, which these encodings do not pass;
    // more when a converter does.
    QList<int32_t> starts;
    qsizetype written = 0;
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    qsizetype room = bytes.size() + 16;
    for (;;) {
        result.text.resize(room);
        if (withStarts)
            starts.resize(room);
        UChar *const targetStart = reinterpret_cast<UChar *>(result.text.data()) + written;
        UChar *target = targetStart;
        const char *const callStart = source;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, reinterpret_cast<UChar *>(result.text.data()) + room, &source,
                       sourceEnd, withStarts ? starts.data() + written : nullptr, true, &status);
        if (withStarts) // ICU counts from where this call began
            for (qsizetype i = written; i < written + (target - targetStart); ++i)
                starts[i] += int32_t(callStart - bytes.data());
        written += target - targetStart;
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
        room *= 2;
    }
    result.text.truncate(written);
    if (SwapsControls(name))
        ControlsAsThemselves(result.text, Direction::Read);
    result.errors = errors.count;
    if (U_FAILURE(status)) { // too many errors
        result.complete = false;
        result.errors = qMax<qsizetype>(result.errors, 1);
    }
    if (withStarts) {
        starts.resize(written);
        result.starts = std::move(starts);
    }
    return result;
}

QByteArrayView LeadsOfOtherCodes(const char *converter)
{
    if (qstrcmp(converter, kShiftJis) == 0)
        return "\x87\xED\xEE\xFA";
    if (qstrcmp(converter, kEucJp) == 0)
        return "\x8F\xAD\xFC";
    return {};
}

bool StartsCodeWrittenOtherwise(const char *converter, QByteArrayView bytes)
{
    const QByteArrayView leads = LeadsOfOtherCodes(converter);
    if (leads.isEmpty())
        return false;
    const bool shiftJis = qstrcmp(converter, kShiftJis) == 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80 || (shiftJis && lead >= 0xA1 && lead <= 0xDF)) {
            ++i;
            continue;
        }
        if (leads.contains(char(lead)))
            return true;
        // Codes of Shift_JIS-2004, EUC-JIS-2004 and eucJP-ms, which the converter cannot write.
        const auto [extras, extrasEnd] = ExtrasOf(converter);
        const int32_t length = !shiftJis && lead == 0x8F ? 3 : 2;
        if (i + length <= bytes.size() && FindExtra(ErrorCount{0, -1, extras, extrasEnd}, bytes.data() + i, length))
            return true;
        i += !shiftJis && lead == 0x8F ? 3 : 2;
    }
    return false;
}

Decoded DecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    Decoded utf8;
    utf8.text = decoder.decode(bytes);
    // Broken UTF-8 goes through ICU, which gives one U+FFFD for a cut sequence
    // where Qt gives one a byte.
    return decoder.hasError() ? Decode(kUtf8, bytes) : utf8;
}

std::optional<QByteArray> Encode(const char *name, QStringView text)
{
    Converter converter = Open(name);
    if (!converter)
        return std::nullopt;
    QString swapped;
    if (SwapsControls(name)) {
        swapped = text.toString();
        ControlsAsThemselves(swapped, Direction::Write);
        text = swapped;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter.get(), false);
    QByteArray bytes;
    bytes.resize(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get())));
    char *target = bytes.data();
    const UChar *source = reinterpret_cast<const UChar *>(text.utf16());
    ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source, source + text.size(), nullptr,
                     true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.truncate(target - bytes.data());
    return bytes;
}

std::optional<QByteArray> Encode(const char *name, QStringView text, const QHash<char32_t, QByteArray> &codes)
{
    if (codes.isEmpty())
        return Encode(name, text);
    QByteArray bytes;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end == runStart)
            return true;
        const auto run = Encode(name, text.mid(runStart, end - runStart));
        if (!run)
            return false;
        bytes += *run;
        return true;
    };
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype length = pair ? 2 : 1;
        const auto code = codes.constFind(codePoint);
        if (code != codes.constEnd()) {
            if (!flush(i))
                return std::nullopt;
            bytes += *code;
            runStart = i + length;
        }
        i += length;
    }
    if (!flush(text.size()))
        return std::nullopt;
    return bytes;
}

QString WithWritableTwins(const char *converter, QStringView text)
{
    QString written = text.toString();
    // Each twin is asked of the converter once: 0 not yet, else what it writes.
    std::pair<char16_t, char16_t> decided[2 * std::size(kTwins)] = {};
    for (QChar &c : written) {
        const char16_t own = c.unicode();
        const char16_t twin = TwinOf(own);
        if (twin == 0)
            continue;
        auto *slot = std::find_if(std::begin(decided), std::end(decided),
                                  [own](const auto &d) { return d.first == own || d.first == 0; });
        if (slot->first == 0) {
            const bool replace = !Encode(converter, QStringView(&own, 1)) && Encode(converter, QStringView(&twin, 1));
            *slot = {own, replace ? twin : own};
        }
        c = QChar(slot->second);
    }
    return written;
}

QString FoldTwins(QStringView text)
{
    QString folded = text.toString();
    for (QChar &c : folded) {
        if (IsTwin(c.unicode())) {
            for (const auto &[jis, microsoft] : kTwins)
                if (c.unicode() == microsoft)
                    c = QChar(jis);
        }
    }
    return folded;
}

} // namespace CharsetConverter
