#include "board/BoardFile.h"
#include "board/BoardFileNotice.h"
#include "board/CharsetConverter.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTest>

#include <memory>

using BoardFile::Encoding;

Q_DECLARE_METATYPE(BoardFile::Encoding)

namespace {

const QString kName = QStringLiteral("board.txt");

QByteArray Fixture(const char *name)
{
    QFile file(QStringLiteral(NOTERIA_FIXTURES "/boardcodec/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

QByteArray Utf16(const QString &text, Encoding order)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += order == Encoding::Utf16LE ? low : high;
        bytes += order == Encoding::Utf16LE ? high : low;
    }
    return bytes;
}

const QString kParagraph20 = QStringLiteral("明日の会議は午後三時からです。資料は各自");
const QString kLines = QStringLiteral("お知らせ\n") + kParagraph20 + QStringLiteral("\n以上。\n");
const QString kParagraph200 = QStringLiteral(
    "田中さんから電話がありました。折り返し連絡をお願いします。今日は早めに帰ります。冷蔵庫の牛乳は賞味期限が切れています。"
    "プリンターのトナーが少なくなっています。来週の月曜日は定休日です。鍵は受付に預けてあります。宅配便が届いたら棚に置いてください。"
    "昼食は会議室で取ります。駐車場の工事は金曜日まで続きます。お客様が十時に来られます。請求書の締切は月末です。"
    "新しいパスワードは担当者に聞いてください。以上");
const QString kHalfWidth = QStringLiteral("ｱｼﾀ 10ｼﾞ ｶｲｷﾞ\nﾖﾛｼｸ ｵﾈｶﾞｲｼﾏｽ｡");
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

} // namespace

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

private:
    std::unique_ptr<TestFolder> m_folder;
};

void TestBoardCodec::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
}

void TestBoardCodec::cleanup()
{
    m_folder.reset();
}

void TestBoardCodec::notes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");        // null: junk, not compared
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<bool>("notText");
    QTest::addColumn<QByteArray>("untouched"); // what the shown text saves as; null: as loaded
    QTest::addColumn<QByteArray>("appended");  // and the text with "abc" after it
    QTest::addColumn<Encoding>("appendedAs");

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
    clean("UTF-8, one word", QStringLiteral("会議").toUtf8(), QStringLiteral("会議"), Encoding::Utf8, "abc");
    clean("empty", QByteArray(), QString(""), Encoding::Utf8, "abc");

    // Valid Shift_JIS as well, which once made it mojibake: mostly UTF-8 is UTF-8.
    const QString brokenTail = QStringLiteral("メモ\n明日は会議\uFFFD");
    QTest::newRow("UTF-8, broken tail") << Fixture("utf8-broken-tail.txt") << brokenTail << Encoding::Utf8 << true
                                        << false << QStringLiteral("メモ\r\n明日は会議\uFFFD").toUtf8()
                                        << QStringLiteral("メモ\r\n明日は会議\uFFFDabc").toUtf8() << Encoding::Utf8;
    // What was read is Shift_JIS; U+FFFD is not, so a save writes UTF-8.
    QTest::newRow("Shift_JIS, cut lead byte") << Fixture("shiftjis-cut.txt") << kParagraph20 + QChar(0xFFFD)
                                              << Encoding::ShiftJis << true << false
                                              << (kParagraph20 + QChar(0xFFFD)).toUtf8()
                                              << (kParagraph20 + QStringLiteral("\uFFFDabc")).toUtf8()
                                              << Encoding::Utf8;
    QTest::newRow("binary, PNG") << Fixture("binary-png.bin") << QStringLiteral("\uFFFDPNG\n\u001A\n")
                                 << Encoding::Utf8 << true << true << QByteArray("\xEF\xBF\xBDPNG\r\n\x1A\r\n")
                                 << QByteArray("\xEF\xBF\xBDPNG\r\n\x1A\r\nabc") << Encoding::Utf8;
    QTest::newRow("binary, controls") << Fixture("binary-controls.bin") << QString() << Encoding::Utf8 << true
                                      << true << QByteArray() << QByteArray() << Encoding::Utf8;
    QTest::newRow("UTF-8, NUL inside") << QByteArray("abc\0def", 7) << QStringLiteral("abc") << Encoding::Utf8
                                       << true << true << QByteArray("abc") << QByteArray("abcabc")
                                       << Encoding::Utf8;
    // U+0000 in UTF-16 ends the text like a NUL byte elsewhere; NUL bytes alone do not.
    const QByteArray utf16Nul = QByteArray("\xFF\xFE") + Utf16(QStringLiteral("ab"), Encoding::Utf16LE)
        + QByteArray(2, '\0') + Utf16(QStringLiteral("cd"), Encoding::Utf16LE);
    QTest::newRow("UTF-16LE, U+0000 inside") << utf16Nul << QStringLiteral("ab") << Encoding::Utf16LE << true << true
                                             << QByteArray("\xFF\xFE" "a\0b\0", 6)
                                             << QByteArray("\xFF\xFE" "a\0b\0a\0b\0c\0", 12) << Encoding::Utf16LE;
    QTest::newRow("UTF-16BE, odd length") << QByteArray("\xFE\xFF\0a\0", 5) << QStringLiteral("a\uFFFD")
                                          << Encoding::Utf16BE << true << false
                                          << QByteArray("\xFE\xFF\0a\xFF\xFD", 6)
                                          << QByteArray("\xFE\xFF\0a\xFF\xFD\0a\0b\0c", 12) << Encoding::Utf16BE;
}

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
    QCOMPARE(loaded.lossy, lossy);
    QCOMPARE(loaded.notText, notText);

    // The shown text saves as the loaded bytes, or for a note not read whole,
    // as what was shown; either way it loads back as the same text.
    Encoding used = appendedAs == Encoding::Utf8 ? Encoding::EucJp : Encoding::Utf8;
    const QByteArray saved = BoardFile::Encode(loaded.text, loaded.encoding, file, &used);
    if (!text.isNull())
        QCOMPARE(saved.toHex(' '), (untouched.isNull() ? file : untouched).toHex(' '));
    const BoardFile::Content reloaded = BoardFile::Decode(saved);
    QCOMPARE(reloaded.text, loaded.text);
    QCOMPARE(reloaded.encoding, used);
    QVERIFY(!reloaded.lossy);

    const QString edited = loaded.text + QStringLiteral("abc");
    const QByteArray savedEdit = BoardFile::Encode(edited, loaded.encoding, file, &used);
    if (!appended.isNull()) {
        QCOMPARE(savedEdit.toHex(' '), appended.toHex(' '));
        QCOMPARE(used, appendedAs);
    }
    QCOMPARE(BoardFile::Decode(savedEdit).text, edited);
    QCOMPARE(BoardFile::Decode(savedEdit).encoding, used);
}

void TestBoardCodec::necAndIbmCodesKept()
{
    // 纊 (ED 40), ⅰ (EE EF), 髙 (FB FC), Ⅰ (87 54), ∵ (87 9A).
    const QByteArray file = Fixture("shiftjis-nec-ibm.txt");
    const BoardFile::Content loaded = BoardFile::Decode(file);
    QCOMPARE(loaded.text, QStringLiteral("メモ 纊ⅰ髙Ⅰ∵\n"));
    QCOMPARE(loaded.encoding, Encoding::ShiftJis);

    // Without the loaded bytes: the codes Windows writes.
    const QByteArray head = QByteArray::fromHex("8381838220");
    QCOMPARE(BoardFile::Encode(loaded.text, Encoding::ShiftJis).toHex(' '),
             (head + QByteArray::fromHex("fa5cfa40fbfc875481e60d0a")).toHex(' '));

    // An edited note keeps the codes the file had, for old and new characters alike.
    Encoding used = Encoding::Utf8;
    const QString edited = QStringLiteral("追記 纊∵\n") + loaded.text;
    QCOMPARE(BoardFile::Encode(edited, Encoding::ShiftJis, file, &used).toHex(' '),
             (QByteArray::fromHex("92c78b4c20ed40879a0d0a") + file).toHex(' '));
    QCOMPARE(used, Encoding::ShiftJis);
}

void TestBoardCodec::codesWrittenOtherwise_data()
{
    QTest::addColumn<QByteArray>("converter");
    QTest::addColumn<int>("count");

    QTest::newRow("Shift_JIS") << QByteArray(CharsetConverter::kShiftJis) << 398;
    QTest::newRow("EUC-JP") << QByteArray(CharsetConverter::kEucJp) << 312;
}

// Every two-byte code (and EUC-JP's three-byte ones): those that read as a
// character the converter writes another way start with a byte the codec
// looks for before it keeps a file's codes.
void TestBoardCodec::codesWrittenOtherwise()
{
    QFETCH(QByteArray, converter);
    QFETCH(int, count);
    const QByteArrayView leads = CharsetConverter::LeadsOfOtherCodes(converter.constData());

    QList<QByteArray> codes;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x40; trail <= 0xFF; ++trail)
            codes.append(QByteArray(1, char(lead)) + char(trail));
    for (int second = 0xA1; second <= 0xFE; ++second)
        for (int third = 0xA1; third <= 0xFE; ++third)
            codes.append(QByteArray("\x8F") + char(second) + char(third));

    int other = 0;
    for (const QByteArray &code : codes) {
        const CharsetConverter::Decoded decoded = CharsetConverter::Decode(converter.constData(), code, 0);
        if (decoded.errors > 0 || decoded.text.size() != 1)
            continue;
        const auto written = CharsetConverter::Encode(converter.constData(), decoded.text);
        if (written && *written != code) {
            ++other;
            QVERIFY2(leads.contains(code.front()), code.toHex().constData());
        }
    }
    QCOMPARE(other, count);
}

void TestBoardCodec::textTheEncodingCannotHold_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("added");
    QTest::addColumn<Encoding>("savedAs");

    QTest::newRow("EUC-JP, emoji") << Fixture("eucjp-20.txt") << QStringLiteral("😀") << Encoding::Utf8;
    QTest::newRow("Shift_JIS, wave dash") << Fixture("shiftjis-20.txt") << QStringLiteral("〜") << Encoding::Utf8;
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
    Encoding used = Encoding::EucJp;
    const QByteArray saved = BoardFile::Encode(edited, loaded.encoding, file, &used);
    QCOMPARE(used, savedAs);
    const BoardFile::Content reloaded = BoardFile::Decode(saved);
    QCOMPARE(reloaded.text, edited);
    QCOMPARE(reloaded.encoding, savedAs);
    if (savedAs == Encoding::Utf8)
        QCOMPARE(saved, QString(edited).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8());
}

void TestBoardCodec::notice()
{
    BoardFile::Content content = BoardFile::Decode(Fixture("shiftjis-20.txt"));
    QVERIFY(BoardFile::LoadNotice(content).isEmpty());

    content = BoardFile::Decode(Fixture("utf8-broken-tail.txt"));
    const QString lossy = BoardFile::LoadNotice(content);
    QVERIFY2(lossy.contains(kName) && lossy.contains(QStringLiteral("一部を表示できません")), qPrintable(lossy));

    content = BoardFile::Decode(Fixture("binary-png.bin"));
    const QString notText = BoardFile::LoadNotice(content);
    QVERIFY2(notText.contains(kName) && notText.contains(QStringLiteral("テキストファイルではない")),
             qPrintable(notText));
}

QTEST_GUILESS_MAIN(TestBoardCodec)
#include "tst_boardcodec.moc"
