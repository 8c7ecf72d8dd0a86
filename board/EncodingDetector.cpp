#include "board/EncodingDetector.h"

#include "board/CharsetConverter.h"

#include <unicode/ucsdet.h>

#include <memory>

namespace EncodingDetector {

namespace {

using BoardFile::Encoding;

struct Candidate
{
    Encoding encoding;
    CharsetConverter::Decoded decoded;
    qsizetype errors = 0;
};

/// A reading with at most `maxErrors` errors, else one that has lost (its
/// errors count as one more than allowed).
Candidate Read(Encoding encoding, const char *converter, QByteArrayView bytes, qsizetype maxErrors)
{
    Candidate candidate { encoding, CharsetConverter::Decode(converter, bytes, maxErrors) };
    candidate.errors = candidate.decoded.complete ? candidate.decoded.errors + ControlCount(candidate.decoded.text)
                                                  : maxErrors + 1;
    return candidate;
}

bool IsHalfWidthKatakana(char16_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

/// A note that is mostly UTF-8: valid characters beyond two-byte sequences
/// (kana, kanji: what Japanese text is made of, and what Shift_JIS or EUC-JP
/// bytes rarely form by chance) at least twice as many as broken sequences.
bool MostlyUtf8(const Utf8Scan &utf8)
{
    return utf8.wide >= 2 * utf8.errors;
}

/// Characters a short note rarely holds, counted on the bytes: JIS level-2
/// kanji, JIS X 0212 and the vendor and user-defined areas. Wrong readings of
/// the other encoding's bytes are full of them.
qsizetype RareCharacters(QByteArrayView bytes, Encoding encoding)
{
    qsizetype rare = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        if (encoding == Encoding::EucJp) {
            if (lead < 0x80) {
                ++i;
            } else if (lead == 0x8E) {
                i += 2;
            } else if (lead == 0x8F) {
                ++rare;
                i += 3;
            } else {
                rare += lead >= 0xD0; // row 48 on: level 2 and beyond
                i += 2;
            }
        } else {
            if (lead < 0x80 || (lead >= 0xA1 && lead <= 0xDF)) {
                ++i;
            } else {
                rare += lead >= 0x99 && lead != 0xFF; // row 49 on: level 2 and beyond
                i += 2;
            }
        }
    }
    return rare;
}

/// How unlike a note a reading is: rare characters, half-width katakana mixed
/// with other non-ASCII characters, sound marks where none can stand, and
/// half-width ､ or ･ before a letter.
qsizetype Oddity(QByteArrayView bytes, const Candidate &candidate)
{
    qsizetype halfWidth = 0;
    qsizetype otherWide = 0;
    qsizetype badMarks = 0;
    char16_t previous = 0;
    for (const QChar qc : candidate.decoded.text) {
        const char16_t c = qc.unicode();
        if (IsHalfWidthKatakana(c)) {
            ++halfWidth;
            // EUC-JP kana are A4 or A5 and a byte: read as Shift_JIS, ､ or ･
            // before every letter.
            if ((previous == 0xFF64 || previous == 0xFF65) && c >= 0xFF66 && c <= 0xFF9D)
                ++badMarks;
            // ﾞ follows ｳ, ｶ to ﾄ, ﾊ to ﾎ; ﾟ follows ﾊ to ﾎ.
            const bool voiced = previous == 0xFF73 || (previous >= 0xFF76 && previous <= 0xFF84)
                || (previous >= 0xFF8A && previous <= 0xFF8E);
            const bool semiVoiced = previous >= 0xFF8A && previous <= 0xFF8E;
            if ((c == 0xFF9E && !voiced) || (c == 0xFF9F && !semiVoiced))
                ++badMarks;
        } else if (c >= 0x80) {
            ++otherWide;
        }
        previous = c;
    }
    return RareCharacters(bytes, candidate.encoding) + badMarks + (otherWide > 0 ? halfWidth : 0);
}

/// Only half-width katakana (and ASCII): in EUC-JP each of them is 8E and a
/// byte, which Shift_JIS reads as kanji of one row only.
bool HalfWidthOnly(QStringView text)
{
    bool any = false;
    for (const QChar c : text) {
        if (IsHalfWidthKatakana(c.unicode()))
            any = true;
        else if (c.unicode() >= 0x80)
            return false;
    }
    return any;
}

/// ICU's confidence (0 to 100) that the bytes are Shift_JIS and EUC-JP.
std::pair<int, int> DetectorConfidence(QByteArrayView bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector *)> detector(ucsdet_open(&status), ucsdet_close);
    if (U_FAILURE(status))
        return { 0, 0 };
    ucsdet_setText(detector.get(), bytes.data(), int32_t(qMin<qsizetype>(bytes.size(), INT32_MAX)), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    int shiftJis = 0;
    int eucJp = 0;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        const QByteArrayView name(ucsdet_getName(matches[i], &status));
        const int confidence = ucsdet_getConfidence(matches[i], &status);
        if (name == "Shift_JIS")
            shiftJis = qMax(shiftJis, confidence);
        else if (name == "EUC-JP")
            eucJp = qMax(eucJp, confidence);
    }
    return { shiftJis, eucJp };
}

/// Both Japanese encodings read the bytes: the detector decides when it has
/// evidence (above 10, its score for "a few double-byte characters, nothing
/// wrong"); otherwise the reading that looks less odd; Shift_JIS, what Windows
/// writes, when nothing tells.
const Candidate &Choose(QByteArrayView bytes, const Candidate &shiftJis, const Candidate &eucJp)
{
    const auto [shiftJisConfidence, eucJpConfidence] = DetectorConfidence(bytes);
    if (qMax(shiftJisConfidence, eucJpConfidence) > 10 && shiftJisConfidence != eucJpConfidence)
        return shiftJisConfidence > eucJpConfidence ? shiftJis : eucJp;
    if (HalfWidthOnly(eucJp.decoded.text))
        return eucJp;
    return Oddity(bytes, eucJp) < Oddity(bytes, shiftJis) ? eucJp : shiftJis;
}

} // namespace

qsizetype ControlCount(QStringView text)
{
    qsizetype count = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x20)
            count += c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f';
        else
            count += c >= 0x7F && c < 0xA0;
    }
    return count;
}

Reading Read(QByteArrayView bytes, const Utf8Scan &utf8)
{
    // UTF-8's text is only built when it is chosen.
    Candidate utf8Candidate { Encoding::Utf8, {}, utf8.errors + utf8.controls };
    const Candidate *chosen = &utf8Candidate;
    Candidate shiftJis { Encoding::ShiftJis, {} };
    Candidate eucJp { Encoding::EucJp, {} };
    if (!MostlyUtf8(utf8)) {
        // Errors are slow to go through, and a wrong reading is full of them:
        // each reading stops at its first error, and only when none reads
        // the bytes whole are errors counted, as far as a reading could win.
        shiftJis = Read(Encoding::ShiftJis, CharsetConverter::kShiftJis, bytes, 0);
        eucJp = Read(Encoding::EucJp, CharsetConverter::kEucJp, bytes, 0);
        if (shiftJis.errors == 0 && eucJp.errors == 0) {
            chosen = &Choose(bytes, shiftJis, eucJp);
        } else if (shiftJis.errors == 0) {
            chosen = &shiftJis;
        } else if (eucJp.errors == 0) {
            chosen = &eucJp;
        } else { // UTF-8, unless another reads it with less than half its errors
            const qsizetype mostToWin = (utf8Candidate.errors - 1) / 2;
            shiftJis = Read(Encoding::ShiftJis, CharsetConverter::kShiftJis, bytes, mostToWin);
            eucJp = Read(Encoding::EucJp, CharsetConverter::kEucJp, bytes,
                         qMax<qsizetype>(0, qMin(mostToWin, shiftJis.errors - 1)));
            for (const Candidate *other : { &shiftJis, &eucJp })
                if (2 * other->errors < utf8Candidate.errors && other->errors < chosen->errors)
                    chosen = other;
        }
    }

    if (chosen == &utf8Candidate)
        utf8Candidate.decoded = CharsetConverter::DecodeUtf8(bytes);

    Reading reading;
    reading.encoding = chosen->encoding;
    reading.text = chosen->decoded.text;
    reading.errors = chosen->errors;
    const qsizetype controls = ControlCount(reading.text);
    // Control characters are what binary data holds and notes do not; a
    // reading with errors in more than one character of four is no text either.
    reading.notText = controls > 0 || (reading.errors >= 4 && reading.errors * 4 > reading.text.size());
    return reading;
}

} // namespace EncodingDetector
