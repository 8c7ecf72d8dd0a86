#include "board/CharsetConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <memory>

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

/// Counts what cannot be read and puts one U+FFFD in its place (ICU's own
/// substitute for some code pages would be U+001A, a control character).
void CountAndReplace(const void *context, UConverterToUnicodeArgs *args, const char *, int32_t,
                     UConverterCallbackReason reason, UErrorCode *status)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    ++*static_cast<qsizetype *>(const_cast<void *>(context));
    const UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

} // namespace

Decoded Decode(const char *name, QByteArrayView bytes, bool withStarts)
{
    Decoded result;
    Converter converter = Open(name);
    if (!converter) {
        result.text = QString(bytes.size() ? 1 : 0, QChar::ReplacementCharacter);
        result.errors = bytes.size() ? 1 : 0;
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), CountAndReplace, &result.errors, nullptr, nullptr, &status);

    // No byte of these encodings gives more than two UTF-16 units.
    result.text.resize(2 * bytes.size() + 2);
    QList<int32_t> starts;
    if (withStarts)
        starts.resize(result.text.size());
    UChar *target = reinterpret_cast<UChar *>(result.text.data());
    UChar *const targetStart = target;
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, targetStart + result.text.size(), &source, bytes.data() + bytes.size(),
                   withStarts ? starts.data() : nullptr, true, &status);
    result.text.truncate(target - targetStart);
    if (U_FAILURE(status)) { // cannot happen with the room given; never show a partial text as whole
        result.text += QChar::ReplacementCharacter;
        ++result.errors;
    }
    if (withStarts) {
        result.starts.reserve(result.text.size());
        for (qsizetype i = 0; i < result.text.size(); ++i)
            result.starts.append(i < starts.size() ? qsizetype(starts.at(i)) : bytes.size());
    }
    return result;
}

std::optional<QByteArray> Encode(const char *name, QStringView text)
{
    Converter converter = Open(name);
    if (!converter)
        return std::nullopt;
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

} // namespace CharsetConverter
