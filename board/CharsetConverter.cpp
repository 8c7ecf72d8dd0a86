/*
 * Converts between bytes and text through ICU converters opened by name, with UTF-8 tried through
 * Qt first. Decode counts each sequence it cannot read, puts one U+FFFD in its place through a
 * callback, can stop after a limit, and can give for each UTF-16 unit the byte offset it came
 * from. Encode fails outright on any character without an exact mapping; its second form writes
 * chosen code points as given bytes and encodes the runs between them separately.
 * StartsCodeWrittenOtherwise walks the bytes lead by lead for two named converters.
 */
#include "board/CharsetConverter.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace CharsetConverter {

namespace {

// Deleter that lets the unique_ptr close the converter on every return path.
struct CloseConverter
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

Converter Open(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    // An empty Converter on failure; callers test it before use.
    return U_SUCCESS(status) ? std::move(converter) : Converter();
}

struct ErrorCount
{
    qsizetype count = 0;
    // A negative limit means no limit.
    qsizetype limit = -1;
};

/// Counts what cannot be read and puts one U+FFFD in its place (ICU's own
/// substitute for some code pages would be U+001A, a control character);
/// past the limit, leaves the error standing, which ends the conversion.
void CountAndReplace(const void *context, UConverterToUnicodeArgs *args, const char *, int32_t,
                     UConverterCallbackReason reason, UErrorCode *status)
{
    // Only bad input gets a substitute; callback calls for other reasons pass through untouched.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    auto *errors = static_cast<ErrorCount *>(const_cast<void *>(context));
    // Past the limit the count still grows but the status stays a failure, so ucnv_toUnicode
    // stops; with a limit of 2, the third bad sequence ends the conversion and the count reads 3.
    if (errors->limit >= 0 && errors->count >= errors->limit) {
        ++errors->count;
        return;
    }
    ++errors->count;
    const UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

} // namespace

Decoded Decode(const char *name, QByteArrayView bytes, qsizetype maxErrors, bool withStarts)
{
    Decoded result;
    Converter converter = Open(name);
    // A name ICU cannot open gives one U+FFFD and one error for any non-empty input, and an empty
    // text for empty input.
    if (!converter) {
        result.text = QString(bytes.size() ? 1 : 0, QChar::ReplacementCharacter);
        result.errors = bytes.size() ? 1 : 0;
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    ErrorCount errors { 0, maxErrors };
    ucnv_setToUCallBack(converter.get(), CountAndReplace, &errors, nullptr, nullptr, &status);

    // Room for one UTF-16 unit a byte, which these encodings do not pass;
    // more when a converter does.
    QList<int32_t> starts;
    qsizetype written = 0;
    const char *source = bytes.data();
    const char *const sourceEnd = bytes.data() + bytes.size();
    qsizetype room = bytes.size() + 16;
    // Each pass writes after the `written` units already produced; on U_BUFFER_OVERFLOW_ERROR the
    // room doubles and the call resumes from where `source` stopped, so 10 bytes start with room
    // 26, then 52.
    for (;;) {
        result.text.resize(room);
        if (withStarts)
            starts.resize(room);
        UChar *const targetStart = reinterpret_cast<UChar *>(result.text.data()) + written;
        UChar *target = targetStart;
        const char *const callStart = source;
        status = U_ZERO_ERROR;
        // The flush argument is true because the whole input is given in one call, so a sequence
        // cut off at the end is reported instead of held back.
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
    result.errors = errors.count;
    if (U_FAILURE(status)) { // too many errors
        result.complete = false;
        // A failure still counts as at least one error, whatever the callback counted.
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
    // Any converter other than these two has no listed leads, so the check below is false for it.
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
    // ASCII bytes, and for kShiftJis the single bytes 0xA1 to 0xDF, take one step; lead 0x8F
    // outside kShiftJis takes three, any other lead two, so EUC-JP bytes 41 8F xx yy go 0, 1, 4.
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80 || (shiftJis && lead >= 0xA1 && lead <= 0xDF)) {
            ++i;
            continue;
        }
        // Only lead positions are tested; trail bytes are skipped, so a trail with the same value
        // never matches.
        if (leads.contains(char(lead)))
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
    UErrorCode status = U_ZERO_ERROR;
    // With the stop callback and no fallback, any character without an exact mapping fails the
    // whole encode instead of being replaced.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter.get(), false);
    QByteArray bytes;
    // Sized for the worst case so one call suffices; the array is cut down to what was written.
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
    // With no special codes this is the plain encode.
    if (codes.isEmpty())
        return Encode(name, text);
    QByteArray bytes;
    qsizetype runStart = 0;
    // Encodes text from runStart up to end as one piece; an empty run adds nothing.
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
        // For text "aXb" with X in codes: "a" is encoded, X's bytes appended, then "b" encoded by
        // the last flush.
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

} // namespace CharsetConverter
