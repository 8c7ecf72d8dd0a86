// Compares two character-set detectors, uchardet and ICU's ucsdet, on short
// Japanese notes in Shift_JIS (CP932) and EUC-JP, and then the note decoder
// itself on the same bytes. Prints one row per kind of note: how often each
// guessed the encoding the bytes were written in; then the time to load and
// save a large note in each encoding.
#include "JapaneseSamples.h"

#include "note/BoardFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

#include <cstdio>
#include <memory>

namespace {

// The encoding the sample bytes were actually written in.
enum class Truth { ShiftJis, EucJp };

// windows-31j (CP932) stands for Shift_JIS. If any character cannot be encoded, an empty array is
// returned, and Count then skips that note entirely.
QByteArray Bytes(const QString &text, Truth truth)
{
    QStringEncoder encoder(truth == Truth::ShiftJis ? "windows-31j" : "EUC-JP", QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? QByteArray() : bytes;
}

// The comparison ignores case. Any of the three Shift_JIS names counts as a right guess for
// Shift_JIS.
bool NameIs(const QByteArray &name, Truth truth)
{
    const QByteArray upper = name.toUpper();
    if (truth == Truth::ShiftJis)
        return upper == "SHIFT_JIS" || upper == "WINDOWS-31J" || upper == "CP932";
    return upper == "EUC-JP";
}

// The deleter frees the detector on return. uchardet_data_end must come before
// uchardet_get_charset. The charset name is copied into the returned QByteArray while the detector
// is still alive.
QByteArray Uchardet(const QByteArray &bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                            uchardet_delete);
    uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

struct IcuGuess
{
    QByteArray top;      // the best match of all ucsdet knows
    QByteArray japanese; // the best of Shift_JIS and EUC-JP
};

// Matches come ordered from best to worst. Names are copied out before ucsdet_close, which owns
// the matches. The loop stops at the first failing status. Both fields stay empty when nothing
// matched.
IcuGuess Ucsdet(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    ucsdet_setText(detector, bytes.constData(), int32_t(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector, &count, &status);
    IcuGuess guess;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        const QByteArray name = ucsdet_getName(matches[i], &status);
        if (i == 0)
            guess.top = name;
        if (guess.japanese.isEmpty() && (name == "Shift_JIS" || name == "EUC-JP"))
            guess.japanese = name;
    }
    ucsdet_close(detector);
    return guess;
}

// A right answer needs all three: the expected encoding, the original text, and no loss while
// decoding.
bool DecoderRight(const QByteArray &bytes, Truth truth, const QString &text)
{
    const BoardFile::Content content = BoardFile::Decode(bytes);
    const BoardFile::Encoding expected = truth == Truth::ShiftJis ? BoardFile::Encoding::ShiftJis
                                                                  : BoardFile::Encoding::EucJp;
    return content.encoding == expected && content.text == text && !content.lossy;
}

// Per-kind counts of notes and of right guesses; a percentage of notes is printed for each count.
struct Row
{
    int notes = 0;
    int validBoth = 0; // bytes valid in both encodings: validity alone cannot tell
    int uchardet = 0;
    int ucsdetTop = 0;
    int ucsdetJapanese = 0;
    int decoder = 0;
};

// Decodes the same bytes as the other encoding. If that gives no error and no C0 control (other
// than newline) or C1 control, the bytes are valid in both, and validity alone cannot pick the
// writer. Each test adds its bool as 0 or 1.
void Count(Row &row, const QString &text, Truth truth, bool showMiss = false)
{
    const QByteArray bytes = Bytes(text, truth);
    if (bytes.isEmpty())
        return;
    const Truth other = truth == Truth::ShiftJis ? Truth::EucJp : Truth::ShiftJis;
    // The other encoding reads them too: no error, no control character.
    QStringDecoder otherDecoder(other == Truth::ShiftJis ? "windows-31j" : "EUC-JP", QStringDecoder::Flag::Stateless);
    const QString otherText = otherDecoder.decode(bytes);
    bool controls = false;
    for (const QChar c : otherText)
        controls = controls || (c.unicode() < 0x20 && c != QLatin1Char('\n'))
            || (c.unicode() >= 0x7F && c.unicode() < 0xA0);

    ++row.notes;
    row.validBoth += !otherDecoder.hasError() && !controls;
    row.uchardet += NameIs(Uchardet(bytes), truth);
    const IcuGuess icu = Ucsdet(bytes);
    row.ucsdetTop += NameIs(icu.top, truth);
    row.ucsdetJapanese += NameIs(icu.japanese, truth);
    const bool right = DecoderRight(bytes, truth, text);
    row.decoder += right;
    if (!right && showMiss)
        std::printf("miss: %s\n", qPrintable(text));
}

void Print(const char *kind, const char *encoding, const Row &row)
{
    // A row with no notes prints 0.0 % instead of dividing by zero.
    const auto percent = [&row](int n) { return row.notes ? 100.0 * n / row.notes : 0.0; };
    std::printf("| %-22s | %-9s | %5d | %5.1f %% | %5.1f %% | %5.1f %% | %5.1f %% | %5.1f %% |\n", kind, encoding,
                row.notes, percent(row.validBoth), percent(row.uchardet), percent(row.ucsdetTop),
                percent(row.ucsdetJapanese), percent(row.decoder));
}

/// The time to load and to save a note of about `megabytes` MB in each
/// encoding: the cost a large note adds to start-up and to a save.
void PrintTimes(int megabytes)
{
    // Whole lines are added until the UTF-16 size, two bytes per QChar, reaches the target. For 8
    // this is 8,388,608 bytes, about 4,194,304 QChars. The encoded byte size then differs per
    // encoding and is printed in MiB.
    const QString line = JapaneseSamples::Paragraph(0, 60) + QStringLiteral("\n");
    QString text;
    while (text.size() * 2 < megabytes * 1024 * 1024)
        text += line;
    std::printf(
        "\n| note, %d MB of text | load (Decode) | save untouched text (Encode) | save edited text, codes kept (Encode with the loaded bytes) |\n",
        megabytes);
    std::printf("|---|---:|---:|---:|\n");
    for (const BoardFile::Encoding encoding : {BoardFile::Encoding::Utf8, BoardFile::Encoding::Utf16LE,
                                               BoardFile::Encoding::ShiftJis, BoardFile::Encoding::EucJp}) {
        // The bytes are made before the clock starts, so only Decode and the two Encode calls are
        // timed. The edited case puts a line in front of the text and passes the loaded bytes as
        // the third argument.
        const QByteArray bytes = BoardFile::Encode(text, encoding);
        QElapsedTimer timer;
        timer.start();
        const BoardFile::Content loaded = BoardFile::Decode(bytes);
        const qint64 load = timer.restart();
        (void)BoardFile::Encode(loaded.text, loaded.encoding);
        const qint64 save = timer.restart();
        (void)BoardFile::Encode(QStringLiteral("追記\n") + loaded.text, loaded.encoding, bytes);
        const qint64 edited = timer.elapsed();
        const char *name = encoding == BoardFile::Encoding::Utf8 ? "UTF-8"
            : encoding == BoardFile::Encoding::Utf16LE           ? "UTF-16LE"
            : encoding == BoardFile::Encoding::ShiftJis          ? "Shift_JIS"
                                                                 : "EUC-JP";
        std::printf("| %s (%.1f MB) | %lld ms | %lld ms | %lld ms |\n", name, bytes.size() / 1048576.0, load, save,
                    edited);
    }
}

} // namespace

int main()
{
    struct Kind
    {
        const char *name;
        QStringList notes;
    };
    QList<Kind> kinds;
    kinds.append({"one word", JapaneseSamples::Words()});
    kinds.append({"half-width katakana", JapaneseSamples::HalfWidthKatakana()});
    // Each paragraph length gets one paragraph per starting sentence, so every sentence begins one
    // sample.
    for (const int length : {20, 50, 100, 200}) {
        QStringList paragraphs;
        for (int start = 0; start < JapaneseSamples::Sentences().size(); ++start)
            paragraphs.append(JapaneseSamples::Paragraph(start, length));
        kinds.append({length == 20        ? "paragraph, 20 chars"
                          : length == 50  ? "paragraph, 50 chars"
                          : length == 100 ? "paragraph, 100 chars"
                                          : "paragraph, 200 chars",
                      paragraphs});
    }

    std::printf(
        "| note                   | written   | notes | valid in both | uchardet | ucsdet top | ucsdet SJIS/EUC | decoder |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    Row total;
    for (const Kind &kind : kinds) {
        for (const Truth truth : {Truth::ShiftJis, Truth::EucJp}) {
            Row row;
            for (const QString &note : kind.notes) {
                // Each note is counted twice: in its own row and in the grand total. Misses print
                // only when SHOW_MISSES is set, and only for the row count, so none is printed
                // twice.
                Count(row, note, truth, qEnvironmentVariableIsSet("SHOW_MISSES"));
                Count(total, note, truth);
            }
            Print(kind.name, truth == Truth::ShiftJis ? "Shift_JIS" : "EUC-JP", row);
        }
    }
    // The total spans every kind in both encodings.
    Print("all", "both", total);
    PrintTimes(8);
    return 0;
}
