#include "note/EncodingDetector.h"

#include "note/CharsetConverter.h"

#include "note/JapaneseLikelihood.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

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
    Candidate candidate{encoding, CharsetConverter::Decode(converter, bytes, maxErrors)};
    candidate.errors = candidate.decoded.complete ? candidate.decoded.errors + ControlCount(candidate.decoded.text)
                                                  : maxErrors + 1;
    return candidate;
}

/// A note that is mostly UTF-8: valid characters beyond two-byte sequences
/// (kana, kanji: what Japanese text is made of, and what Shift_JIS or EUC-JP
/// bytes rarely form by chance) at least twice as many as broken sequences.
bool MostlyUtf8(const Utf8Scan &utf8)
{
    return utf8.wide >= 2 * utf8.errors;
}

/// How unlikely a reading is as a note.
double CostOf(const Candidate &candidate)
{
    return JapaneseLikelihood::Cost(JapaneseLikelihood::JudgedStart(candidate.decoded.text));
}

/// Of the readings without errors, the likeliest as Japanese text; in doubt
/// when another comes close, which `runnerUp` then receives.
const Candidate *Likeliest(std::initializer_list<const Candidate *> readings, bool *doubtful,
                           const Candidate **runnerUp = nullptr)
{
    const Candidate *best = nullptr;
    const Candidate *second = nullptr;
    double bestCost = 0;
    double secondCost = -1;
    for (const Candidate *candidate : readings) {
        if (candidate->errors != 0)
            continue;
        const double cost = CostOf(*candidate);
        if (!best || cost < bestCost) {
            if (best) {
                secondCost = bestCost;
                second = best;
            }
            best = candidate;
            bestCost = cost;
        } else if (secondCost < 0 || cost < secondCost) {
            secondCost = cost;
            second = candidate;
        }
    }
    *doubtful = best && secondCost >= 0 && secondCost - bestCost < JapaneseLikelihood::kDoubt;
    if (runnerUp)
        *runnerUp = *doubtful ? second : nullptr;
    return best;
}

// UTF-16 without a mark beside a clean Shift_JIS or EUC-JP reading: offered
// as a close call only when it reads likelier, or nearly as likely as that.
// Half the usual margin, as an ordinary Shift_JIS note (薬ﾉﾑ) is often a
// hangul or two away from it.
constexpr double kUtf16Doubt = 2.0;

/// A reading as UTF-16 without its mark; one that has lost when the count of
/// bytes is odd, or when there are more than a short note's: a longer note
/// has line breaks, whose NUL bytes tell UTF-16 before the detector runs.
Candidate ReadUtf16(Encoding order, QByteArrayView bytes)
{
    constexpr qsizetype kShortNote = 4096;
    if (bytes.size() % 2 != 0 || bytes.size() > kShortNote)
        return Candidate{order, {}, 1};
    return Read(order, order == Encoding::Utf16LEBare ? CharsetConverter::kUtf16LE : CharsetConverter::kUtf16BE, bytes,
                0);
}

/// UTF-16 without a byte-order mark and without ASCII (no NUL bytes): taken
/// only when the other readings fail and one byte order reads as Japanese;
/// in doubt when the other comes close, whose encoding `runnerUp` receives.
std::optional<Candidate> BareUtf16WithoutAscii(QByteArrayView bytes, bool *doubtful, std::optional<Encoding> *runnerUp)
{
    const Candidate littleEndian = ReadUtf16(Encoding::Utf16LEBare, bytes);
    const Candidate bigEndian = ReadUtf16(Encoding::Utf16BEBare, bytes);
    const Candidate *other = nullptr;
    const Candidate *chosen = Likeliest({&littleEndian, &bigEndian}, doubtful, &other);
    if (other)
        *runnerUp = other->encoding;
    // Kana and everyday kanji cost 4 to 7 a character, other kanji of JIS
    // level 1 8; misreadings cost more. A word of the dearer kanji is taken,
    // and told as a doubt.
    if (!chosen)
        return std::nullopt;
    const double perCharacter = CostOf(*chosen)
        / double(qMax<qsizetype>(1, JapaneseLikelihood::JudgedStart(chosen->decoded.text).size()));
    if (perCharacter > 8.0)
        return std::nullopt;
    *doubtful = *doubtful || perCharacter > 7.0;
    return *chosen;
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// ASCII that reads as no word a note holds: signs that short notes do not
/// use, punctuation that opens the note or runs into the next word (",oir",
/// "o,ri").
bool OddAscii(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : ' ';
        if (QByteArrayView("^~`|{}[]_\\<>\"").contains(c))
            return true;
        const bool punctuation = !IsAsciiLetterOrDigit(c) && c != ' ';
        const bool joins = c == '-' || c == '/' || c == '.' || c == ':' || c == '\''; // 2-3, 1/2, 9:30, it's
        if (punctuation && (i == 0 || (!joins && IsAsciiLetterOrDigit(next))))
            return true;
    }
    return false;
}

} // namespace

bool AsciiMayBeUtf16(QByteArrayView bytes)
{
    // Longer UTF-16 notes hold a blank or a line break, a NUL byte as UTF-16;
    // and a few kanji are seldom all printable bytes.
    constexpr qsizetype kFewWords = 16;
    if (bytes.size() < 2 || bytes.size() > kFewWords || bytes.size() % 2 != 0)
        return false;
    if (std::any_of(bytes.begin(), bytes.end(), [](char b) { return b < 0x20 || b > 0x7E; }) || !OddAscii(bytes))
        return false;
    // Kana and kanji of JIS level 1 cost at most 8 a character.
    for (const Encoding order : {Encoding::Utf16LEBare, Encoding::Utf16BEBare}) {
        const Candidate utf16 = ReadUtf16(order, bytes);
        if (utf16.errors == 0 && CostOf(utf16) <= 8.0 * double(utf16.decoded.text.size()))
            return true;
    }
    return false;
}

bool TooManyErrors(qsizetype errors, qsizetype characters)
{
    return errors >= 4 && errors * 4 > characters;
}

qsizetype ControlCount(QStringView text)
{
    // A final ^Z is the end-of-file mark of DOS editors: a text file's own.
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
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
    Candidate utf8Candidate{Encoding::Utf8, {}, utf8.errors + utf8.controls};
    const Candidate *chosen = &utf8Candidate;
    Candidate shiftJis{Encoding::ShiftJis, {}};
    Candidate eucJp{Encoding::EucJp, {}};
    bool doubtful = false;
    std::optional<Encoding> runnerUp;
    if (!MostlyUtf8(utf8)) {
        // Errors are slow to go through, and a wrong reading is full of them:
        // each reading stops at its first error, and only when none reads
        // the bytes whole are errors counted, as far as a reading could win.
        shiftJis = Read(Encoding::ShiftJis, CharsetConverter::kShiftJis, bytes, 0);
        eucJp = Read(Encoding::EucJp, CharsetConverter::kEucJp, bytes, 0);
        if (shiftJis.errors == 0 || eucJp.errors == 0) {
            // UTF-16 without a mark and without ASCII would read as well, but
            // these bytes hold nothing that shows it (no NUL byte, no mark):
            // its likelihood alone never beats a note's own family.
            const Candidate *other = nullptr;
            chosen = Likeliest({&shiftJis, &eucJp}, &doubtful, &other);
            if (other)
                runnerUp = other->encoding;
            // Where one of its byte orders would still read nearly as likely, the user is asked.
            Candidate utf16LE = ReadUtf16(Encoding::Utf16LEBare, bytes);
            Candidate utf16BE = ReadUtf16(Encoding::Utf16BEBare, bytes);
            bool utf16Doubtful = false;
            if (const Candidate *utf16 = Likeliest({&utf16LE, &utf16BE}, &utf16Doubtful);
                utf16 && chosen && CostOf(*utf16) < CostOf(*chosen) + kUtf16Doubt) {
                // The closer of the two is offered beside the reading shown.
                if (!other || CostOf(*utf16) < CostOf(*other))
                    runnerUp = utf16->encoding;
                doubtful = true;
            }
        } else if (std::optional<Candidate> utf16 = BareUtf16WithoutAscii(bytes, &doubtful, &runnerUp)) {
            shiftJis = std::move(*utf16);
            chosen = &shiftJis;
        } else { // UTF-8, unless another reads it with less than a third of its errors
            // (a third: the codes of the extended encodings read much junk as kanji).
            const qsizetype mostToWin = (utf8Candidate.errors - 1) / 3;
            shiftJis = Read(Encoding::ShiftJis, CharsetConverter::kShiftJis, bytes, mostToWin);
            eucJp = Read(Encoding::EucJp, CharsetConverter::kEucJp, bytes,
                         qMax<qsizetype>(0, qMin(mostToWin, shiftJis.errors - 1)));
            for (const Candidate *other : {&shiftJis, &eucJp})
                if (3 * other->errors < utf8Candidate.errors && other->errors < chosen->errors)
                    chosen = other;
        }
    }

    if (chosen == &utf8Candidate)
        utf8Candidate.decoded = CharsetConverter::DecodeUtf8(bytes);

    Reading reading;
    reading.encoding = chosen->encoding;
    reading.text = chosen->decoded.text;
    reading.errors = chosen->errors;
    reading.doubtful = doubtful;
    reading.runnerUp = doubtful ? runnerUp : std::nullopt;
    const qsizetype controls = ControlCount(reading.text);
    // Control characters are what binary data holds and notes do not.
    reading.notText = controls > 0 || TooManyErrors(reading.errors, reading.text.size());
    return reading;
}

std::optional<Reading> ReadNarrowUtf8(QByteArrayView bytes)
{
    Candidate utf8{Encoding::Utf8, CharsetConverter::DecodeUtf8(bytes)};
    // Control characters are what binary data holds: such bytes stay UTF-8.
    utf8.errors = ControlCount(utf8.decoded.text);
    const Candidate shiftJis = Read(Encoding::ShiftJis, CharsetConverter::kShiftJis, bytes, 0);
    const Candidate eucJp = Read(Encoding::EucJp, CharsetConverter::kEucJp, bytes, 0);
    const Candidate utf16LE = ReadUtf16(Encoding::Utf16LEBare, bytes);
    const Candidate utf16BE = ReadUtf16(Encoding::Utf16BEBare, bytes);
    bool doubtful = false;
    const Candidate *other = nullptr;
    // UTF-16 without a mark has nothing to show for it where Shift_JIS or EUC-JP read whole.
    const bool family = shiftJis.errors == 0 || eucJp.errors == 0;
    const Candidate *chosen = family ? Likeliest({&utf8, &shiftJis, &eucJp}, &doubtful, &other)
                                     : Likeliest({&utf8, &utf16LE, &utf16BE}, &doubtful, &other);
    if (!chosen || (chosen == &utf8 && !doubtful))
        return std::nullopt;
    Reading reading;
    reading.encoding = chosen->encoding;
    reading.text = chosen->decoded.text;
    reading.doubtful = doubtful;
    if (other)
        reading.runnerUp = other->encoding;
    reading.notText = ControlCount(reading.text) > 0;
    return reading;
}

} // namespace EncodingDetector
