/*
 * Data-driven Qt tests for the note file codec. Each test writes bytes into a fresh folder or
 * passes them in directly, loads or decodes them, and checks the text, the detected encoding and
 * the lossy, notText and doubtful flags. Saving is checked through Encode, BytesToSave and Save.
 * An untouched note must give back its loaded bytes, appended text must keep the old bytes and the
 * encoding, and UTF-8 is used only when the encoding cannot hold the new text. Other functions
 * cover the converter's alternative codes, the notice shown after loading, the characters an
 * encoding cannot hold, and the per-line length limit.
 */
#include "note/BoardFile.h"
#include "note/BoardFileNotice.h"
#include "note/CharsetConverter.h"
#include "platform/NoteriaError.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

#include <memory>

using BoardFile::Encoding;

// Registers Encoding with the meta-type system so it can be a QTest data column and a QFETCH
// target; without this the addColumn calls would not compile.
Q_DECLARE_METATYPE(BoardFile::Encoding)

namespace {

// The tests write this name into the folder before Load and read it back after Save, and the
// notice messages are expected to contain it.
const QString kName = QStringLiteral("board.txt");

// Builds bare UTF-16 (no byte order mark) one QChar at a time, so a character outside the BMP
// comes out as its two surrogate units. For example, 'a' (U+0061) gives 61 00 for Utf16LE and 00
// 61 for any other order value.
QByteArray Utf16(const QString &text, Encoding order)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The first byte written is the low one only for Utf16LE; every other Encoding value
        // produces big-endian output.
        bytes += order == Encoding::Utf16LE ? low : high;
        bytes += order == Encoding::Utf16LE ? high : low;
    }
    return bytes;
}

// Twenty characters with no line break; the cut-lead-byte row expects this text followed by
// U+FFFD.
const QString kParagraph20 = QStringLiteral("明日の会議は午後三時からです。資料は各自");
// Three lines, each ending in a bare LF; the UTF-16 with-BOM fixtures are expected to read as this
// text plus "ABC 123".
const QString kLines = QStringLiteral("お知らせ\n") + kParagraph20 + QStringLiteral("\n以上。\n");
// A single long line with no line breaks, shared by the 200-character rows and by the hangul case
// of textTheEncodingCannotHold.
const QString kParagraph200 = QStringLiteral(
    "田中さんから電話がありました。折り返し連絡をお願いします。今日は早めに帰ります。冷蔵庫の牛乳は賞味期限が切れています。"
    "プリンターのトナーが少なくなっています。来週の月曜日は定休日です。鍵は受付に預けてあります。宅配便が届いたら棚に置いてください。"
    "昼食は会議室で取ります。駐車場の工事は金曜日まで続きます。お客様が十時に来られます。請求書の締切は月末です。"
    "新しいパスワードは担当者に聞いてください。以上");
// Half-width katakana, including voiced sound marks and a half-width full stop, spread over two
// lines; both the Shift_JIS and EUC-JP half-width fixtures must read as exactly this text.
const QString kHalfWidth = QStringLiteral("ｱｼﾀ 10ｼﾞ ｶｲｷﾞ\nﾖﾛｼｸ ｵﾈｶﾞｲｼﾏｽ｡");
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

} // namespace

// Each private slot is a Qt Test function, and a slot with a _data partner runs once per row that
// the partner adds.
class TestBoardCodec : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notes_data();
    void notes();

    void necAndIbmCodesKept();
    void codesWrittenOtherwise_data();
    void codesWrittenOtherwise();
    void textTheEncodingCannotHold_data();
    void textTheEncodingCannotHold();
    void notice();

    void twinsKeepTheEncoding_data();
    void twinsKeepTheEncoding();
    void editKeepsTheEncoding_data();
    void editKeepsTheEncoding();
    void controlBytesAreBytes_data();
    void controlBytesAreBytes();
    void shortNotes_data();
    void shortNotes();
    void readAsWritten_data();
    void readAsWritten();
    void charactersNotHeld_data();
    void charactersNotHeld();
    void lineLengthInCharacters_data();
    void lineLengthInCharacters();

private:
    // Created anew in init and destroyed in cleanup, so no file written by one row is visible to
    // the next.
    std::unique_ptr<TestFolder> m_folder;
};

// Qt Test calls this before every run of a test function, once per data row, so every Load starts
// from an empty folder; the QVERIFY stops the row if the folder could not be set up.
void TestBoardCodec::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
}

// Destroying the folder here gives each row its own files.
void TestBoardCodec::cleanup()
{
    m_folder.reset();
}

// The lossy column means some bytes did not decode and became U+FFFD or were cut off. The notText
// column marks bytes judged not to be text at all. Rows with a null appended value skip the byte
// check on the edited save.
void TestBoardCodec::notes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text"); // null: junk, not compared
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<bool>("notText");
    QTest::addColumn<QByteArray>("untouched"); // what the shown text saves as; null: as loaded
    QTest::addColumn<QByteArray>("appended");  // and the text with "abc" after it
    QTest::addColumn<Encoding>("appendedAs");

    // Rows that decode without loss: an untouched save must give back the file bytes, and "abc"
    // (given in the file's own encoding) must simply follow them, with the encoding unchanged.
    const auto clean = [](const char *row, const QByteArray &file, const QString &text, Encoding encoding,
                          const QByteArray &abc) {
        QTest::newRow(row) << file << text << encoding << false << false << QByteArray() << file + abc << encoding;
    };
    clean("UTF-8", Fixture("utf8.txt"), kLines, Encoding::Utf8, "abc");
    clean("UTF-8 with BOM", Fixture("utf8-bom.txt"), kLines, Encoding::Utf8Bom, "abc");
    clean("UTF-16LE with BOM", Fixture("utf16le-bom.txt"), kLines + QStringLiteral("ABC 123"), Encoding::Utf16LE,
          Utf16(QStringLiteral("abc"), Encoding::Utf16LE));
    clean("UTF-16BE with BOM", Fixture("utf16be-bom.txt"), kLines + QStringLiteral("ABC 123"), Encoding::Utf16BE,
          Utf16(QStringLiteral("abc"), Encoding::Utf16BE));
    clean("Shift_JIS, 20 characters", Fixture("shiftjis-20.txt"), kLines, Encoding::ShiftJis, "abc");
    clean("Shift_JIS, 200 characters", Fixture("shiftjis-200.txt"), kParagraph200, Encoding::ShiftJis, "abc");
    clean("EUC-JP, 20 characters", Fixture("eucjp-20.txt"), kLines, Encoding::EucJp, "abc");
    clean("EUC-JP, 200 characters", Fixture("eucjp-200.txt"), kParagraph200, Encoding::EucJp, "abc");
    clean("Shift_JIS, half-width katakana", Fixture("shiftjis-halfwidth.txt"), kHalfWidth, Encoding::ShiftJis, "abc");
    clean("EUC-JP, half-width katakana", Fixture("eucjp-halfwidth.txt"), kHalfWidth, Encoding::EucJp, "abc");
    clean("Shift_JIS, one word", Fixture("shiftjis-word.txt"), QStringLiteral("会議"), Encoding::ShiftJis, "abc");
    clean("EUC-JP, one word", Fixture("eucjp-word.txt"), QStringLiteral("会議"), Encoding::EucJp, "abc");
    clean("ISO-2022-JP, 20 characters", Fixture("iso2022jp-20.txt"), kLines, Encoding::Iso2022Jp, "abc");
    // Bare UTF-16 keeps its BOM-less form, so the appended "abc" is two bytes per character with
    // no mark in front.
    clean("UTF-16LE without BOM", Fixture("utf16le-bare.txt"), kLines, Encoding::Utf16LEBare,
          Utf16(QStringLiteral("abc"), Encoding::Utf16LE));
    clean("UTF-16BE without BOM", Fixture("utf16be-bare.txt"), kLines, Encoding::Utf16BEBare,
          Utf16(QStringLiteral("abc"), Encoding::Utf16BE));
    // The DOS end-of-file mark is part of a text file, kept as it was.
    clean("Shift_JIS, ending in ^Z", Fixture("shiftjis-eof.txt"), kLines + QChar(0x1A), Encoding::ShiftJis, "abc");
    // Built from a literal rather than a fixture, so a single UTF-8 word with no ASCII context is
    // also covered.
    clean("UTF-8, one word", QStringLiteral("会議").toUtf8(), QStringLiteral("会議"), Encoding::Utf8, "abc");
    // QString("") is empty but not null, so the text is still compared. An empty file reads as
    // UTF-8, and the appended "abc" is just its three ASCII bytes.
    clean("empty", QByteArray(), QString(""), Encoding::Utf8, "abc");

    // Valid Shift_JIS as well, which once made it mojibake: mostly UTF-8 is UTF-8.
    const QString brokenTail = QStringLiteral("メモ\n明日は会議\uFFFD");
    // A lossy note is not saved as its old bytes: the shown text is encoded again, which here
    // writes its line break as CRLF and the replacement character as UTF-8.
    QTest::newRow("UTF-8, broken tail") << Fixture("utf8-broken-tail.txt") << brokenTail << Encoding::Utf8 << true
                                        << false << QStringLiteral("メモ\r\n明日は会議\uFFFD").toUtf8()
                                        << QStringLiteral("メモ\r\n明日は会議\uFFFDabc").toUtf8() << Encoding::Utf8;
    // What was read is Shift_JIS; U+FFFD is not, so a save writes UTF-8.
    QTest::newRow("Shift_JIS, cut lead byte")
        << Fixture("shiftjis-cut.txt") << kParagraph20 + QChar(0xFFFD) << Encoding::ShiftJis << true << false
        << (kParagraph20 + QChar(0xFFFD)).toUtf8() << (kParagraph20 + QStringLiteral("\uFFFDabc")).toUtf8()
        << Encoding::Utf8;
    // Lossy and not text, so the shown text is re-encoded as UTF-8. The undecodable first byte
    // becomes EF BF BD (U+FFFD in UTF-8), and each LF becomes CR LF.
    QTest::newRow("binary, PNG") << Fixture("binary-png.bin") << QStringLiteral("\uFFFDPNG\n\u001A\n") << Encoding::Utf8
                                 << true << true << QByteArray("\xEF\xBF\xBDPNG\r\n\x1A\r\n")
                                 << QByteArray("\xEF\xBF\xBDPNG\r\n\x1A\r\nabc") << Encoding::Utf8;
    // A null text and null expected bytes mean only the flags and the save-and-reload round trip
    // are checked for this row.
    QTest::newRow("binary, controls") << Fixture("binary-controls.bin") << QString() << Encoding::Utf8 << true << true
                                      << QByteArray() << QByteArray() << Encoding::Utf8;
    // The explicit length 7 is needed because the literal contains a NUL. Text stops at the NUL,
    // so the saved form is just "abc" and "def" is dropped.
    QTest::newRow("UTF-8, NUL inside") << QByteArray("abc\0def", 7) << QStringLiteral("abc") << Encoding::Utf8 << true
                                       << true << QByteArray("abc") << QByteArray("abcabc") << Encoding::Utf8;
    // U+0000 in UTF-16 ends the text like a NUL byte elsewhere; NUL bytes alone do not.
    const QByteArray utf16Nul = QByteArray("\xFF\xFE") + Utf16(QStringLiteral("ab"), Encoding::Utf16LE)
        + QByteArray(2, '\0') + Utf16(QStringLiteral("cd"), Encoding::Utf16LE);
    // The explicit lengths 6 and 12 are needed because the bytes contain NULs. The text ends
    // before U+0000, so the save keeps the BOM and "ab" and drops "cd", and the edit then adds
    // "abc".
    QTest::newRow("UTF-16LE, U+0000 inside") << utf16Nul << QStringLiteral("ab") << Encoding::Utf16LE << true << true
                                             << QByteArray(
                                                    "\xFF\xFE"
                                                    "a\0b\0",
                                                    6)
                                             << QByteArray(
                                                    "\xFF\xFE"
                                                    "a\0b\0a\0b\0c\0",
                                                    12)
                                             << Encoding::Utf16LE;
    // Traced through: FE FF is the big-endian mark, 00 61 reads as 'a', and the single leftover 00
    // becomes U+FFFD. That character is saved back as FF FD, giving a 6-byte file, and "abc" adds
    // six more bytes.
    QTest::newRow("UTF-16BE, odd length")
        << QByteArray("\xFE\xFF\0a\0", 5) << QStringLiteral("a\uFFFD") << Encoding::Utf16BE << true << false
        << QByteArray("\xFE\xFF\0a\xFF\xFD", 6) << QByteArray("\xFE\xFF\0a\xFF\xFD\0a\0b\0c", 12) << Encoding::Utf16BE;
}

// Runs one row: load from the folder, save the shown text unchanged, reload it, then append "abc"
// and save again, comparing bytes and the encoding Encode reports through its out-parameter.
void TestBoardCodec::notes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(bool, lossy);
    QFETCH(bool, notText);
    QFETCH(QByteArray, untouched);
    QFETCH(QByteArray, appended);
    QFETCH(Encoding, appendedAs);
    m_folder->writeFile(kName, file);

    const BoardFile::Content loaded = BoardFile::Load();
    if (!text.isNull()) { // junk reads as whatever explains most of it
        QCOMPARE(loaded.text, text);
        QCOMPARE(loaded.encoding, encoding);
    }
    // The flags are compared even for junk rows, whose text and encoding depend on whichever
    // reading explains most of the bytes.
    QCOMPARE(loaded.lossy, lossy);
    QCOMPARE(loaded.notText, notText);

    // The shown text saves as the loaded bytes, or for a note not read whole,
    // as what was shown; either way it loads back as the same text.
    Encoding used = appendedAs == Encoding::Utf8 ? Encoding::EucJp : Encoding::Utf8;
    // The starting value of used is chosen to differ from appendedAs, so the later comparisons can
    // only pass if Encode actually writes the encoding it used.
    const QByteArray saved = BoardFile::Encode(loaded.text, loaded.encoding, file, &used);
    if (!text.isNull())
        QCOMPARE(saved.toHex(' '), (untouched.isNull() ? file : untouched).toHex(' '));
    // Reloading must give the same text in the reported encoding with no loss, even when the first
    // load was lossy, because U+FFFD is then saved as a real character.
    const BoardFile::Content reloaded = BoardFile::Decode(saved);
    QCOMPARE(reloaded.text, loaded.text);
    QCOMPARE(reloaded.encoding, used);
    QVERIFY(!reloaded.lossy);

    const QString edited = loaded.text + QStringLiteral("abc");
    // Encoding the edit over the original bytes lets Encode keep the old bytes and add only the
    // new ones.
    const QByteArray savedEdit = BoardFile::Encode(edited, loaded.encoding, file, &used);
    // For the controls row, appended is null, so the edit is checked only by decoding it back.
    if (!appended.isNull()) {
        QCOMPARE(savedEdit.toHex(' '), appended.toHex(' '));
        QCOMPARE(used, appendedAs);
    }
    QCOMPARE(BoardFile::Decode(savedEdit).text, edited);
    QCOMPARE(BoardFile::Decode(savedEdit).encoding, used);
}

// Uses a Shift_JIS note that contains NEC and IBM extension codes, some of which stand for the
// same characters under other codes.
void TestBoardCodec::necAndIbmCodesKept()
{
    // 纊 (ED 40), ⅰ (EE EF), 髙 (FB FC), Ⅰ (87 54), ∵ (87 9A).
    const QByteArray file = Fixture("shiftjis-nec-ibm.txt");
    const BoardFile::Content loaded = BoardFile::Decode(file);
    QCOMPARE(loaded.text, QStringLiteral("メモ 纊ⅰ髙Ⅰ∵\n"));
    QCOMPARE(loaded.encoding, Encoding::ShiftJis);

    // Without the loaded bytes: the codes Windows writes.
    const QByteArray head = QByteArray::fromHex("8381838220");
    // The two-argument Encode has no file bytes to follow, so it picks its own codes. The expected
    // bytes are written out in full because they differ from those in the file.
    QCOMPARE(BoardFile::Encode(loaded.text, Encoding::ShiftJis).toHex(' '),
             (head + QByteArray::fromHex("fa5cfa40fbfc875481e60d0a")).toHex(' '));

    // An edited note keeps the codes the file had, for old and new characters alike.
    Encoding used = Encoding::Utf8;
    // The new line is placed before the old text, so the expected output is the new bytes followed
    // by the entire file unchanged. The repeated characters take the codes the file already uses.
    const QString edited = QStringLiteral("追記 纊∵\n") + loaded.text;
    QCOMPARE(BoardFile::Encode(edited, Encoding::ShiftJis, file, &used).toHex(' '),
             (QByteArray::fromHex("92c78b4c20ed40879a0d0a") + file).toHex(' '));
    QCOMPARE(used, Encoding::ShiftJis);
}

void TestBoardCodec::codesWrittenOtherwise_data()
{
    // The count column is the exact number of codes that decode to one character but encode back
    // differently; a change in the converter's tables changes it and fails the test.
    QTest::addColumn<QByteArray>("converter");
    QTest::addColumn<int>("count");

    // With the codes of Shift_JIS-2004, EUC-JIS-2004 and eucJP-ms whose characters
    // CP932 or EUC-JP have under another code (Shift_JIS 148, EUC-JP 1044).
    QTest::newRow("Shift_JIS") << QByteArray(CharsetConverter::kShiftJis) << 546;
    QTest::newRow("EUC-JP") << QByteArray(CharsetConverter::kEucJp) << 1356;
}

// Every two-byte code (and EUC-JP's three-byte ones): those that read as a
// character the converter writes another way start with a byte the codec
// looks for before it keeps a file's codes.
void TestBoardCodec::codesWrittenOtherwise()
{
    QFETCH(QByteArray, converter);
    QFETCH(int, count);
    // Lead bytes under which some code is written back another way; a code that changes on
    // re-encoding must start with one of these or be found by StartsCodeWrittenOtherwise.
    const QByteArrayView leads = CharsetConverter::LeadsOfOtherCodes(converter.constData());

    // Every lead from 0x80 to 0xFF with every trail from 0x40 to 0xFF: 128 × 192 = 24 576 two-byte
    // codes.
    QList<QByteArray> codes;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x40; trail <= 0xFF; ++trail)
            codes.append(QByteArray(1, char(lead)) + char(trail));
    // Plus 94 × 94 = 8 836 three-byte codes after 0x8F; they are tried with the Shift_JIS
    // converter too, where they simply decode by its rules.
    for (int second = 0xA1; second <= 0xFE; ++second)
        for (int third = 0xA1; third <= 0xFE; ++third)
            codes.append(QByteArray("\x8F") + char(second) + char(third));

    int other = 0;
    for (const QByteArray &code : codes) {
        const CharsetConverter::Decoded decoded = CharsetConverter::Decode(converter.constData(), code, 0);
        // Codes with decoding errors are skipped, and so are codes that yield anything other than
        // exactly one UTF-16 unit, which also excludes characters outside the BMP.
        if (decoded.errors > 0 || decoded.text.size() != 1)
            continue;
        const auto written = CharsetConverter::Encode(converter.constData(), decoded.text);
        // A failed encode gives no value and is not counted; only a code that encodes back to
        // different bytes is.
        if (written && *written != code) {
            ++other;
            // The extended encodings' codes are found by the look-up, not by their lead.
            QVERIFY2(leads.contains(code.front())
                         || CharsetConverter::StartsCodeWrittenOtherwise(converter.constData(), code),
                     code.toHex().constData());
        }
    }
    QCOMPARE(other, count);
}

// Each row adds a character the note's encoding cannot store (or, for the UTF rows, one that needs
// the mark or UTF-16 to stay), with the encoding the save is expected to fall back to.
void TestBoardCodec::textTheEncodingCannotHold_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("added");
    QTest::addColumn<Encoding>("savedAs");

    QTest::newRow("EUC-JP, emoji") << Fixture("eucjp-20.txt") << QStringLiteral("😀") << Encoding::Utf8;
    QTest::newRow("Shift_JIS, yen sign") << Fixture("shiftjis-20.txt") << QStringLiteral("¥") << Encoding::Utf8;
    QTest::newRow("Shift_JIS, hangul") << Fixture("shiftjis-200.txt") << QStringLiteral("한") << Encoding::Utf8;
    // The mark stays with UTF-8: the note had one.
    QTest::newRow("UTF-8 with BOM, emoji") << Fixture("utf8-bom.txt") << QStringLiteral("😀") << Encoding::Utf8Bom;
    QTest::newRow("UTF-16, emoji") << Fixture("utf16le-bom.txt") << QStringLiteral("😀") << Encoding::Utf16LE;
}

void TestBoardCodec::textTheEncodingCannotHold()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, added);
    QFETCH(Encoding, savedAs);

    const BoardFile::Content loaded = BoardFile::Decode(file);
    const QString edited = loaded.text + added;
    // EucJp matches none of the expected savedAs values, so the check on used proves that Encode
    // set it.
    Encoding used = Encoding::EucJp;
    const QByteArray saved = BoardFile::Encode(edited, loaded.encoding, file, &used);
    QCOMPARE(used, savedAs);
    const BoardFile::Content reloaded = BoardFile::Decode(saved);
    QCOMPARE(reloaded.text, edited);
    QCOMPARE(reloaded.encoding, savedAs);
    // Falling back to UTF-8 rewrites the whole note, without a mark and with CRLF line breaks,
    // instead of keeping the old bytes.
    if (savedAs == Encoding::Utf8)
        QCOMPARE(saved, QString(edited).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8());
}

// LoadNotice gives an empty string for a clean load, and otherwise a message that names the file
// and the problem.
void TestBoardCodec::notice()
{
    BoardFile::Content content = BoardFile::Decode(Fixture("shiftjis-20.txt"));
    QVERIFY(BoardFile::LoadNotice(content).isEmpty());

    content = BoardFile::Decode(Fixture("utf8-broken-tail.txt"));
    const QString lossy = BoardFile::LoadNotice(content);
    QVERIFY2(lossy.contains(kName) && lossy.contains(QStringLiteral("一部を表示できません")), qPrintable(lossy));

    // A short note whose bytes read nearly as well in another encoding.
    content = BoardFile::Decode(QByteArray::fromHex("bad1"));
    // Two bytes that decode without loss but also read plausibly another way set doubtful while
    // leaving lossy clear, and the notice then names EUC-JP.
    QVERIFY(content.doubtful && !content.lossy);
    const QString doubt = BoardFile::LoadNotice(content);
    QVERIFY2(doubt.contains(kName) && doubt.contains(QStringLiteral("EUC-JP")), qPrintable(doubt));

    content = BoardFile::Decode(Fixture("binary-png.bin"));
    const QString notText = BoardFile::LoadNotice(content);
    QVERIFY2(notText.contains(kName) && notText.contains(QStringLiteral("テキストファイルではない")),
             qPrintable(notText));
}

// Builds 4 notes × 7 pairs × 2 characters = 56 rows. Both characters of a pair must save as the
// single code that the note's encoding has for that pair.
void TestBoardCodec::twinsKeepTheEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("code"); // what the typed character is written as

    struct Note
    {
        const char *name;
        const char *fixture;
        Encoding encoding;
    };
    const Note notes[] = {{"Shift_JIS", "shiftjis-20.txt", Encoding::ShiftJis},
                          {"EUC-JP", "eucjp-20.txt", Encoding::EucJp},
                          {"EUC-JP half-width", "eucjp-halfwidth.txt", Encoding::EucJp},
                          {"ISO-2022-JP", "iso2022jp-20.txt", Encoding::Iso2022Jp}};
    // Both characters of each pair, and the code each encoding has for the pair.
    struct Pair
    {
        const char16_t *characters;
        const char *shiftJis;
        const char *eucJp;
        const char *iso2022Jp;
    };
    // The ISO-2022-JP codes include the escape sequences into and back out of the two-byte set, so
    // each added character is a complete shifted run.
    const Pair pairs[] = {
        {u"〜～", "8160", "a1c1", "1b2442 2141 1b2842"}, {u"−－", "817c", "a1dd", "1b2442 215d 1b2842"},
        {u"‖∥", "8161", "a1c2", "1b2442 2142 1b2842"},   {u"—―", "815c", "a1bd", "1b2442 213d 1b2842"},
        {u"¢￠", "8191", "a1f1", "1b2442 2171 1b2842"},  {u"£￡", "8192", "a1f2", "1b2442 2172 1b2842"},
        {u"¬￢", "81ca", "a2cc", "1b2442 224c 1b2842"},
    };
    for (const Note &note : notes) {
        for (const Pair &pair : pairs) {
            for (int i = 0; i < 2; ++i) {
                const QString typed = QString(QChar(pair.characters[i]));
                // Chooses the expected code from the pair by the note's encoding; anything that is
                // neither Shift_JIS nor EUC-JP uses the ISO-2022-JP column.
                const char *hex = note.encoding == Encoding::ShiftJis ? pair.shiftJis
                    : note.encoding == Encoding::EucJp                ? pair.eucJp
                                                                      : pair.iso2022Jp;
                // addRow formats the name, so each row shows the note and the code point of the
                // typed character.
                QTest::addRow("%s, U+%04X", note.name, unsigned(pair.characters[i]))
                    << Fixture(note.fixture) << note.encoding << typed << QByteArray::fromHex(hex);
            }
        }
    }
}

// Goes through Save and the file on disk rather than Encode, so the encoding that Save returns and
// the bytes it writes are checked together.
void TestBoardCodec::twinsKeepTheEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, code);
    m_folder->writeFile(kName, file);
    const BoardFile::Content loaded = BoardFile::Load();
    QCOMPARE(loaded.encoding, encoding);

    const QString edited = loaded.text + typed;
    // Save returns the encoding it wrote; it must match the loaded one even though the typed twin
    // might have no code of its own in it.
    QCOMPARE(BoardFile::Save(edited, loaded), encoding);
    const QByteArray saved = m_folder->readFile(kName);
    // The saved file must be the old bytes followed only by the pair's code.
    QCOMPARE(saved.toHex(' '), (file + code).toHex(' '));
    // Read back, the character is the one the encoding has: the pair reads as one.
    const BoardFile::Content reloaded = BoardFile::Load();
    QCOMPARE(reloaded.encoding, encoding);
    // The reloaded text holds whichever twin the encoding decodes to, so the check compares folded
    // text: a plain comparison would fail for the other member of each pair.
    QCOMPARE(CharsetConverter::FoldTwins(reloaded.text), CharsetConverter::FoldTwins(edited));
    QVERIFY(!reloaded.lossy);
}

void TestBoardCodec::editKeepsTheEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("typed");

    const QByteArray halfWidthEuc = Fixture("eucjp-halfwidth.txt");
    // Rows that append ASCII, a full-width full stop and a new line of half-width katakana to a
    // half-width EUC-JP note; none of them may switch its encoding.
    QTest::newRow("EUC-JP half-width, x") << halfWidthEuc << Encoding::EucJp << QStringLiteral("x");
    QTest::newRow("EUC-JP half-width, 。") << halfWidthEuc << Encoding::EucJp << QStringLiteral("。");
    QTest::newRow("EUC-JP half-width, ﾃｽﾄ") << halfWidthEuc << Encoding::EucJp << QStringLiteral("\nﾃｽﾄ");
    // ﾃｽﾄ。 in Shift_JIS is valid UTF-8 too (½ā B).
    QTest::newRow("Shift_JIS ﾃｽﾄ, 。") << QByteArray::fromHex("c3bdc4") << Encoding::ShiftJis << QStringLiteral("。");
    // Appends a half-width kana to a half-width Shift_JIS note, which must stay Shift_JIS.
    QTest::newRow("Shift_JIS half-width, ｱ")
        << Fixture("shiftjis-halfwidth.txt") << Encoding::ShiftJis << QStringLiteral("ｱ");
    QTest::newRow("EUC-JP word, ２") << Fixture("eucjp-word.txt") << Encoding::EucJp << QStringLiteral("２");
    QTest::newRow("ISO-2022-JP, kanji") << Fixture("iso2022jp-20.txt") << Encoding::Iso2022Jp
                                        << QStringLiteral("\n確認済み");
    // An emoji in bare UTF-16 becomes a surrogate pair; the note stays bare UTF-16LE and gains no
    // mark.
    QTest::newRow("UTF-16LE without BOM, kanji")
        << Fixture("utf16le-bare.txt") << Encoding::Utf16LEBare << QStringLiteral("確認😀");
}

// Loads through the folder, appends the typed text, saves, and reloads as a fresh start would.
void TestBoardCodec::editKeepsTheEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QString, typed);
    m_folder->writeFile(kName, file);
    const BoardFile::Content loaded = BoardFile::Load();
    QCOMPARE(loaded.encoding, encoding);

    const QString edited = loaded.text + typed;
    QCOMPARE(BoardFile::Save(edited, loaded), encoding);
    const QByteArray saved = m_folder->readFile(kName);
    // The old bytes stay as they were, the new ones follow in the same encoding.
    QVERIFY2(saved.startsWith(file), qPrintable(saved.toHex(' ')));
    // Loaded again as it would be at the next start, it reads as typed.
    const BoardFile::Content reloaded = BoardFile::Load();
    QCOMPARE(reloaded.text, edited);
    QCOMPARE(reloaded.encoding, encoding);
}

// Covers every byte from 0x01 to 0x7F except printable ASCII, LF and CR. That is 29 C0 controls
// plus DEL: 30 values, giving 4 rows each and a fifth for ISO-2022-JP in 27 of them, 147 rows in
// all.
void TestBoardCodec::controlBytesAreBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("abc"); // "abc" in the encoding

    const QByteArray memoShiftJis = QByteArray::fromHex("83818382"); // メモ
    const QByteArray desuShiftJis = QByteArray::fromHex("82c582b7"); // です
    const QByteArray memoEuc = QByteArray::fromHex("a5e1a5e2");
    const QByteArray desuEuc = QByteArray::fromHex("a4c7a4b9");
    const QByteArray memoJis = QByteArray::fromHex("1b2442 2561 2562 1b2842");
    const QByteArray desuJis = QByteArray::fromHex("1b2442 2447 2439 1b2842");
    // Starting at 1 leaves out NUL, which ends a note's text (see the NUL rows in notes_data)
    // instead of staying in it.
    for (int control = 1; control < 0x80; ++control) {
        if ((control >= 0x20 && control < 0x7F) || control == '\n' || control == '\r')
            continue;
        const char byte = char(control);
        const QString text = QStringLiteral("メモ") + QChar(control) + QStringLiteral("です");
        QTest::addRow("Shift_JIS, %02X", control)
            << memoShiftJis + byte + desuShiftJis << Encoding::ShiftJis << text << QByteArray("abc");
        QTest::addRow("EUC-JP, %02X", control)
            << memoEuc + byte + desuEuc << Encoding::EucJp << text << QByteArray("abc");
        QTest::addRow("UTF-8, %02X", control) << text.toUtf8() << Encoding::Utf8 << text << QByteArray("abc");
        QTest::addRow("UTF-16LE, %02X", control)
            << QByteArray("\xFF\xFE") + Utf16(text, Encoding::Utf16LE) << Encoding::Utf16LE << text
            << Utf16(QStringLiteral("abc"), Encoding::Utf16LE);
        // Escape, shift out and shift in are ISO-2022-JP's own codes.
        if (control != 0x1B && control != 0x0E && control != 0x0F)
            QTest::addRow("ISO-2022-JP, %02X", control)
                << memoJis + byte + desuJis << Encoding::Iso2022Jp << text << QByteArray("abc");
    }
}

// Checks that a control byte between Japanese words decodes to the same code point, and that
// saving, untouched or edited, writes it back as the same single byte.
void TestBoardCodec::controlBytesAreBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArray, abc);
    m_folder->writeFile(kName, file);

    const BoardFile::Content loaded = BoardFile::Load();
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.encoding, encoding);
    // Untouched, the bytes go back as they came; edited, the control byte stays itself.
    QCOMPARE(BoardFile::BytesToSave(loaded.text, loaded).toHex(' '), file.toHex(' '));
    // Utf8Bom differs from every encoding in the rows, so the check on used shows that Encode set
    // it.
    Encoding used = Encoding::Utf8Bom;
    const QByteArray edited = BoardFile::Encode(loaded.text + QStringLiteral("abc"), encoding, file, &used);
    QCOMPARE(used, encoding);
    QCOMPARE(edited.toHex(' '), (file + abc).toHex(' '));
}

// Short notes where several encodings fit the bytes; each must load as the expected encoding
// without loss and save back to the same bytes.
void TestBoardCodec::shortNotes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");

    // EUC-JP words whose bytes are half-width katakana in Shift_JIS too.
    QTest::newRow("EUC-JP 済 (not ｺﾑ)") << QByteArray::fromHex("bad1") << QStringLiteral("済") << Encoding::EucJp;
    // Another EUC-JP kanji whose two bytes are also a valid pair of half-width katakana in
    // Shift_JIS.
    QTest::newRow("EUC-JP 雨 (not ｱｫ)") << QByteArray::fromHex("b1ab") << QStringLiteral("雨") << Encoding::EucJp;
    QTest::newRow("EUC-JP 電話 (not ﾅﾅﾏﾃ)")
        << QByteArray::fromHex("c5c5cfc3") << QStringLiteral("電話") << Encoding::EucJp;
    QTest::newRow("EUC-JP 〒100-0001 (not ｢ｩ100-0001)")
        << QByteArray::fromHex("a2a9") + "100-0001" << QStringLiteral("〒100-0001") << Encoding::EucJp;
    // Pure half-width katakana in Shift_JIS; the odd byte count also rules out UTF-16.
    QTest::newRow("Shift_JIS ﾃｽﾄ") << QByteArray::fromHex("c3bdc4") << QStringLiteral("ﾃｽﾄ") << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS ｶｲｷﾞ") << QByteArray::fromHex("b6b2b7de") << QStringLiteral("ｶｲｷﾞ") << Encoding::ShiftJis;
    // Valid UTF-8 as well (½ā B).
    QTest::newRow("Shift_JIS ﾃｽﾄ。") << QByteArray::fromHex("c3bdc48142") << QStringLiteral("ﾃｽﾄ。")
                                     << Encoding::ShiftJis;
    // Half-width katakana bound to the kana before them (ｰ, small kana, ﾝ, sound
    // marks): not the two kanji the same bytes are in EUC-JP.
    QTest::newRow("Shift_JIS ｺｰﾋｰ (not 紺飽)")
        << QByteArray::fromHex("bab0cbb0") << QStringLiteral("ｺｰﾋｰ") << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS ｼｮｳﾕ (not 汐閣)")
        << QByteArray::fromHex("bcaeb3d5") << QStringLiteral("ｼｮｳﾕ") << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS ｺﾞﾊﾝ (not 剤保)")
        << QByteArray::fromHex("badecadd") << QStringLiteral("ｺﾞﾊﾝ") << Encoding::ShiftJis;
    // Digits are ASCII, not CJK signs in UTF-16.
    QTest::newRow("ASCII 1000 (not 〱〰)") << QByteArray("1000") << QStringLiteral("1000") << Encoding::Utf8;
    QTest::newRow("ASCII 2020 (not 〲〲)") << QByteArray("2020") << QStringLiteral("2020") << Encoding::Utf8;
    QTest::newRow("UTF-8 café") << QByteArray("caf\xC3\xA9") << QStringLiteral("café") << Encoding::Utf8;
    // The literal is split so "100" is not read as part of the \xA5 hex escape.
    QTest::newRow("UTF-8 ¥100") << QByteArray(
        "\xC2\xA5"
        "100") << QStringLiteral("¥100")
                                << Encoding::Utf8;
    // Shift_JIS-2004, EUC-JIS-2004 and eucJP-ms: 﨑 and 髙 where CP932 and EUC-JP have no code.
    QTest::newRow("Shift_JIS-2004 山﨑さん")
        << QByteArray::fromHex("8e52 9892 82b3 82f1") << QStringLiteral("山﨑さん") << Encoding::ShiftJis;
    QTest::newRow("EUC-JIS-2004 山﨑さん")
        << QByteArray::fromHex("bbb3 cff2 a4b5 a4f3") << QStringLiteral("山﨑さん") << Encoding::EucJp;
    QTest::newRow("eucJP-ms 髙橋さん") << QByteArray::fromHex("8ff4fb b6b6 a4b5 a4f3") << QStringLiteral("髙橋さん")
                                       << Encoding::EucJp;
    // EUC-JP circled digits, which must still be recognised as EUC-JP.
    QTest::newRow("EUC-JP ①②③") << QByteArray::fromHex("ada1 ada2 ada3") << QStringLiteral("①②③") << Encoding::EucJp;
    QTest::newRow("ISO-2022-JP 会議") << QByteArray::fromHex("1b2442 3271 3544 1b2842") << QStringLiteral("会議")
                                      << Encoding::Iso2022Jp;
    QTest::newRow("UTF-16LE without BOM 会議")
        << Utf16(QStringLiteral("会議"), Encoding::Utf16LE) << QStringLiteral("会議") << Encoding::Utf16LEBare;
    // Kanji of JIS level 1 without ASCII: broken UTF-8 otherwise.
    QTest::newRow("UTF-16LE without BOM 布団")
        << Utf16(QStringLiteral("布団"), Encoding::Utf16LE) << QStringLiteral("布団") << Encoding::Utf16LEBare;
    QTest::newRow("UTF-16BE without BOM 送迎")
        << Utf16(QStringLiteral("送迎"), Encoding::Utf16BE) << QStringLiteral("送迎") << Encoding::Utf16BEBare;
    // The file holds CRLF but the text has a bare LF, so loading turns each CRLF into one LF.
    QTest::newRow("UTF-16BE without BOM, memo") << Utf16(QStringLiteral("買い物\r\n牛乳"), Encoding::Utf16BE)
                                                << QStringLiteral("買い物\n牛乳") << Encoding::Utf16BEBare;
}

// Beyond the load, checks that BytesToSave and Encode given the file both give back the exact
// bytes, and that appending 。 keeps the encoding.
void TestBoardCodec::shortNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    m_folder->writeFile(kName, file);

    const BoardFile::Content loaded = BoardFile::Load();
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.encoding, encoding);
    QVERIFY(!loaded.lossy && !loaded.notText);
    // Untouched, the same bytes; encoded again over the note, the same bytes
    // again, codes of the extended encodings kept.
    QCOMPARE(BoardFile::BytesToSave(loaded.text, loaded), file);
    // Encode is called here without the out-parameter, so only the bytes are checked.
    QCOMPARE(BoardFile::Encode(loaded.text, encoding, file).toHex(' '), file.toHex(' '));
    Encoding used = Encoding::Utf8Bom;
    const QByteArray edited = BoardFile::Encode(loaded.text + QStringLiteral("。"), encoding, file, &used);
    QCOMPARE(used, encoding);
    // The edit is decoded with the expected encoding passed in as well, so the check does not
    // depend on how such a short note would be detected.
    QCOMPARE(BoardFile::Decode(edited, encoding).text, loaded.text + QStringLiteral("。"));
    // ISO-2022-JP moves its escape sequences; the others add their bytes after the old ones.
    if (encoding != Encoding::Iso2022Jp)
        QVERIFY2(edited.startsWith(file), qPrintable(edited.toHex(' ')));
}

// Mixed half-width katakana and kanji that could also pass as other encodings must read as
// written; the told column says whether the reading should be reported as uncertain.
void TestBoardCodec::readAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("told"); // the window says the reading is in doubt

    // Half-width katakana beside kanji in Shift_JIS read as Shift_JIS, though
    // the same bytes are UTF-16 without a mark too.
    QTest::newRow("CP932 ﾃﾚﾋﾞ修理") << QByteArray::fromHex("c3dacbde 8f43979d") << QStringLiteral("ﾃﾚﾋﾞ修理")
                                    << Encoding::ShiftJis << false;
    QTest::newRow("CP932 薬ﾉﾑ") << QByteArray::fromHex("96f2 c9d1") << QStringLiteral("薬ﾉﾑ") << Encoding::ShiftJis
                                << false;
    QTest::newRow("CP932 山﨑ﾒﾓ") << QByteArray::fromHex("8e52 ed95 d2d3") << QStringLiteral("山﨑ﾒﾓ")
                                  << Encoding::ShiftJis << false;
    QTest::newRow("Shift_JIS-2004 山﨑ﾒﾓ")
        << QByteArray::fromHex("8e52 9892 d2d3") << QStringLiteral("山﨑ﾒﾓ") << Encoding::ShiftJis << false;
    QTest::newRow("CP932 ｶﾞｽ代") << QByteArray::fromHex("b6debd 91e3") << QStringLiteral("ｶﾞｽ代") << Encoding::ShiftJis
                                 << false;
    QTest::newRow("CP932 修理ﾒﾓ") << QByteArray::fromHex("8f43979d d2d3") << QStringLiteral("修理ﾒﾓ")
                                  << Encoding::ShiftJis << false;
    QTest::newRow("CP932 ｺﾝﾋﾞﾆ払込x") << QByteArray::fromHex("badd cbde c6 95a5 8d9e 78")
                                      << QStringLiteral("ｺﾝﾋﾞﾆ払込x") << Encoding::ShiftJis << false;
    QTest::newRow("CP932 ｼｬﾝﾌﾟｰ詰替") << QByteArray::fromHex("bcacdd ccdfb0 8b6c 91d6") << QStringLiteral("ｼｬﾝﾌﾟｰ詰替")
                                      << Encoding::ShiftJis << false;
    // Where both Japanese readings stay close, the likelier is shown and the doubt told.
    QTest::newRow("EUC-JP 済 (ｺﾑ in Shift_JIS)")
        << QByteArray::fromHex("bad1") << QStringLiteral("済") << Encoding::EucJp << true;
    // ASCII stays ASCII; told when it reads oddly and is a word of UTF-16.
    QTest::newRow("ASCII ,oir (漬物 in UTF-16LE)")
        << QByteArray(",oir") << QStringLiteral(",oir") << Encoding::Utf8 << true;
    // Two ASCII letters read as UTF-8 and, unlike ",oir", raise no doubt.
    QTest::newRow("ASCII su") << QByteArray("su") << QStringLiteral("su") << Encoding::Utf8 << false;
    // UTF-16 shows what no other reading explains: its NUL bytes, its mark.
    QTest::newRow("UTF-16LE without BOM ﾃﾚﾋﾞ 修理") << Utf16(QStringLiteral("ﾃﾚﾋﾞ 修理"), Encoding::Utf16LE)
                                                    << QStringLiteral("ﾃﾚﾋﾞ 修理") << Encoding::Utf16LEBare << false;
    QTest::newRow("UTF-16BE with BOM 薬ﾉﾑ")
        << QByteArray::fromHex("feff") + Utf16(QStringLiteral("薬ﾉﾑ"), Encoding::Utf16BE) << QStringLiteral("薬ﾉﾑ")
        << Encoding::Utf16BE << false;
    QTest::newRow("UTF-8 ﾃﾚﾋﾞ修理") << QStringLiteral("ﾃﾚﾋﾞ修理").toUtf8() << QStringLiteral("ﾃﾚﾋﾞ修理")
                                    << Encoding::Utf8 << false;
}

// Ties the flags to the notice: LoadNotice must be non-empty exactly when at least one of lossy,
// notText or doubtful is set.
void TestBoardCodec::readAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(bool, told);

    const BoardFile::Content content = BoardFile::Decode(file);
    QCOMPARE(content.text, text);
    QCOMPARE(content.encoding, encoding);
    QCOMPARE(content.lossy || content.notText || content.doubtful, told);
    QCOMPARE(BoardFile::LoadNotice(content).isEmpty(), !told);
}

// The notHeld column lists the characters the encoding cannot store, and a null string means none.
void TestBoardCodec::charactersNotHeld_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("notHeld");

    QTest::newRow("twins are held") << QStringLiteral("〜−‖—¢£¬～－∥―￠￡￢") << Encoding::EucJp << QString();
    // Traced through: 😀 is listed once though it appears twice, then 한 and ¥ follow. 🍣 and 🍺 are
    // left out because only three characters are reported, in order of first appearance.
    QTest::newRow("emoji, each once, three at most")
        << QStringLiteral("予定😀ok😀한¥🍣🍺") << Encoding::ShiftJis << QStringLiteral("😀한¥");
    QTest::newRow("half-width katakana in ISO-2022-JP")
        << QStringLiteral("ﾃｽﾄ") << Encoding::Iso2022Jp << QStringLiteral("ﾃｽﾄ");
    // UTF-16 can store every character, so the result is empty.
    QTest::newRow("UTF-16 holds everything") << QStringLiteral("😀") << Encoding::Utf16LEBare << QString();
}

void TestBoardCodec::charactersNotHeld()
{
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(QString, notHeld);
    QCOMPARE(BoardFile::CharactersNotHeld(text, encoding), notHeld);
}

// The limit counts characters, not UTF-16 units. 25 001 emoji are 50 002 units and still fit, 50
// 000 characters fit and 50 001 do not, whether they are emoji or 49 999 or 50 000 kanji plus an
// emoji.
void TestBoardCodec::lineLengthInCharacters_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fits");

    const QString emoji = QStringLiteral("😀");
    QTest::newRow("25 001 emoji") << emoji.repeated(25001) << true;
    QTest::newRow("50 000 emoji") << emoji.repeated(50000) << true;
    QTest::newRow("50 001 emoji") << emoji.repeated(50001) << false;
    QTest::newRow("49 999 kanji and an emoji") << QStringLiteral("漢").repeated(49999) + emoji << true;
    QTest::newRow("50 000 kanji and an emoji") << QStringLiteral("漢").repeated(50000) + emoji << false;
}

// The long line sits between two short ones, so the check is on the length of a single line, not
// of the whole text.
void TestBoardCodec::lineLengthInCharacters()
{
    QFETCH(QString, line);
    QFETCH(bool, fits);
    const QString text = QStringLiteral("メモ\n") + line + QStringLiteral("\n以上");
    m_folder->writeFile(kName, text.toUtf8());

    // ExceededLimit receives the text and its UTF-8 byte count; it must report LineLength only for
    // rows that do not fit.
    QCOMPARE(BoardFile::ExceededLimit(text, text.toUtf8().size()),
             fits ? BoardFile::Limit::None : BoardFile::Limit::LineLength);
    if (fits) {
        const BoardFile::Content loaded = BoardFile::Load();
        QCOMPARE(loaded.text, text);
        // A note that fits saves as UTF-8. The expected file is the whole text plus "!" with every
        // LF written as CRLF, not the LF-only bytes that were written before.
        QCOMPARE(BoardFile::Save(loaded.text + QStringLiteral("!"), loaded), Encoding::Utf8);
        QString saved = text + QStringLiteral("!");
        QCOMPARE(m_folder->readFile(kName), saved.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8());
    } else {
        // A note with a line that is too long is not loaded at all: Load throws NoteriaError.
        QVERIFY_THROWS_EXCEPTION(NoteriaError, BoardFile::Load());
    }
}

// Creates a main function with a QCoreApplication and no GUI; the moc include that follows is
// needed because the class with Q_OBJECT is defined in this file.
QTEST_GUILESS_MAIN(TestBoardCodec)
#include "tst_boardcodec.moc"
