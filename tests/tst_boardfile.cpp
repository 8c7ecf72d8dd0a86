/*
 * Tests the note-file module on real files, in a new temporary folder for each test row. The tests
 * cover how board.txt is decoded and which encoding is reported, and how a save re-encodes text:
 * CR LF breaks, keeping Shift_JIS while the text fits, and falling back to UTF-8 when it does not.
 * They also cover how Exists, Load, Save and Delete behave on a missing file, a directory, a FIFO,
 * an oversized file or a size-limited write. Files are reached both through m_folder and through
 * relative paths such as QFile(kName), so the tests assume the folder is the current directory
 * while they run.
 */
#include "note/BoardFile.h"
#include "note/CharsetConverter.h"
#include "platform/NoteriaError.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"
#include "support/UnknownRow.h"
#include "support/WindowSave.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using BoardFile::Encoding;

Q_DECLARE_METATYPE(BoardFile::Encoding)

namespace {

// The one name every test works on, taken relative to the current folder; each error-message check
// requires the message to contain it.
const QString kName = QStringLiteral("board.txt");

// Shift_JIS bytes, written out by hand so that the tests do not lean on the
// converter under test: お知らせ, 表示 (表 = 95 5C), ソ (83 5C), 能 (94 5C).
const QByteArray kOshirase = QByteArray::fromHex("82a8926d82e782b9");
const QByteArray kHyouji = QByteArray::fromHex("955c8ea6");
// The 0x5C second bytes are the ASCII backslash, so these bytes show whether the decoder pairs
// such a byte with its lead byte instead of reading a lone backslash.
const QByteArray kSoNou = QByteArray::fromHex("835c945c");

/// The message of the NoteriaError that `action` throws; nothing when it returns.
template <typename Action>
std::optional<QString> ErrorOf(Action action)
{
    // Only NoteriaError is caught here; any other exception escapes and fails the test as
    // unexpected.
    try {
        action();
    } catch (const NoteriaError &error) {
        return error.message();
    }
    // Reached only when the action returns normally, so callers write QVERIFY(error) to require a
    // throw.
    return std::nullopt;
}

// Lists every entry in the current folder, hidden and system ones included, so a temporary file
// left beside board.txt by a save shows up; the dot entries are left out, so an empty folder gives
// an empty list.
QStringList FolderEntries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestBoardFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineBreaks_data();
    void lineBreaks();
    void savesTextExactly_data();
    void savesTextExactly();
    void decodes_data();
    void decodes();
    void invalidBytes_data();
    void invalidBytes();
    void encodes_data();
    void encodes();

    void shiftJisRoundTrip_data();
    void shiftJisRoundTrip();
    void shiftJisKeptForFittingEdit();
    void textShiftJisCannotHoldSavedAsUtf8_data();
    void textShiftJisCannotHoldSavedAsUtf8();

    void exists_data();
    void exists();
    void missingFileCannotBeLoaded();
    void directoryNamedBoardTxt();
    void fifoNamedBoardTxt();
    void tooLarge_data();
    void tooLarge();
    void largestAllowedLoads();
    void failedSaveKeepsOldFile();
    void deleteRemovesFile();
    void deleteWithoutFileIsIgnored();
    void stillAs_data();
    void stillAs();
    void saveAndDeleteStopWhenTold();

private:
    // Replaced in init and dropped in cleanup, so each data row of each test starts in an empty
    // folder.
    std::unique_ptr<TestFolder> m_folder;
};

void TestBoardFile::init()
{
    m_folder = std::make_unique<TestFolder>();
    // A failure here stops the row before its body runs, so no test works in a folder that could
    // not be set up.
    QVERIFY(m_folder->isValid());
}

void TestBoardFile::cleanup()
{
    m_folder.reset();
}

void TestBoardFile::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("lone LF") << QByteArray("one\ntwo\nthree") << QStringLiteral("one\ntwo\nthree")
                             << QByteArray("one\r\ntwo\r\nthree");
    QTest::newRow("lone CR") << QByteArray("one\rtwo\r") << QStringLiteral("one\ntwo\n")
                             << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo") << QStringLiteral("one\ntwo") << QByteArray("one\r\ntwo");
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd\r\n\r\ne") << QStringLiteral("a\nb\nc\nd\n\ne")
                           << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne");
    // The first CR has no LF after it and is one break, then the CR LF is a second break, so
    // "a\r\r\nb" reads as "a\n\nb".
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb");
    // LF then CR are two breaks, not one, because only the CR LF order joins into one break.
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("breaks only") << QByteArray("\n\r\n\r") << QStringLiteral("\n\n\n") << QByteArray("\r\n\r\n\r\n");
    QTest::newRow("Japanese, lone LF") << QStringLiteral("お知らせ\n予定\n").toUtf8()
                                       << QStringLiteral("お知らせ\n予定\n")
                                       << QStringLiteral("お知らせ\r\n予定\r\n").toUtf8();
}

void TestBoardFile::lineBreaks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    m_folder->writeFile(kName, file);

    const BoardFile::Content content = BoardFile::Load();
    QCOMPARE(content.text, text);
    QCOMPARE(content.encoding, Encoding::Utf8);

    // Saved untouched, the note keeps its bytes; once edited, every break is CR LF.
    QCOMPARE(BoardFile::Save(content.text, content), Encoding::Utf8);
    // A save of the unchanged text writes the file's own bytes back, lone LFs and CRs included.
    QCOMPARE(m_folder->readFile(kName), file);
    // Once the text differs, every break is written as CR LF; "one\ntwo\nthree" plus "\nend"
    // becomes "one\r\ntwo\r\nthree\r\nend".
    QCOMPARE(BoardFile::Save(content.text + QStringLiteral("\nend"), content), Encoding::Utf8);
    QCOMPARE(m_folder->readFile(kName), saved + "\r\nend");
}

void TestBoardFile::savesTextExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("no final break") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("final break") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("one break") << QStringLiteral("\n") << QByteArray("\r\n");
    QTest::newRow("one blank") << QStringLiteral(" ") << QByteArray(" ");
    // A lone CR in the text is saved as CR LF, and a CR LF already in the text stays one CR LF
    // rather than becoming CR CR LF.
    QTest::newRow("lone CR in text") << QStringLiteral("a\rb") << QByteArray("a\r\nb");
    QTest::newRow("CR LF in text") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\tb");
    QTest::newRow("Japanese") << QStringLiteral("日本語\nです") << QStringLiteral("日本語\r\nです").toUtf8();
}

void TestBoardFile::savesTextExactly()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    // A longer old note: what is left of it after the save must be nothing.
    m_folder->writeFile(kName, QByteArray("an older note, longer than any text here\r\n").repeated(4));

    // The old note is ASCII, and the save is expected to report UTF-8 and leave exactly the new
    // bytes, with no tail of the longer old file.
    QCOMPARE(SaveAsTheWindow(text), Encoding::Utf8);
    QCOMPARE(m_folder->readFile(kName), saved);
}

void TestBoardFile::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");

    // An empty file gives empty text, and UTF-8 is the encoding it reports.
    QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8;
    QTest::newRow("ASCII") << QByteArray("memo 1\r\n") << QStringLiteral("memo 1\n") << Encoding::Utf8;
    QTest::newRow("UTF-8") << QStringLiteral("お知らせ\r\n予定").toUtf8() << QStringLiteral("お知らせ\n予定")
                           << Encoding::Utf8;
    // The byte-order mark is not part of the text; it shows only in the encoding reported.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("予定\r\n").toUtf8()
                                    << QStringLiteral("予定\n") << Encoding::Utf8Bom;
    QTest::newRow("Shift_JIS") << kOshirase + "\r\n" + kHyouji << QStringLiteral("お知らせ\n表示")
                               << Encoding::ShiftJis;
    // The backslash and tilde after the Shift_JIS pair stay ASCII characters.
    QTest::newRow("Shift_JIS, second byte 0x5C") << kSoNou + "\\~" << QStringLiteral("ソ能\\~") << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS, half-width katakana")
        << QByteArray::fromHex("b1b2b3") << QStringLiteral("ｱｲｳ") << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS, lone LF") << kOshirase + "\n" + kHyouji << QStringLiteral("お知らせ\n表示")
                                        << Encoding::ShiftJis;
    // 纊 has two codes (ED 40 and FA 5C); either way it is the same character.
    QTest::newRow("Shift_JIS, NEC-selected IBM extension")
        << QByteArray::fromHex("ed40") << QStringLiteral("纊") << Encoding::ShiftJis;
    // Everything from the first NUL on is dropped, so "abc\0def" loads as "abc"; with the NUL
    // first, nothing is left.
    QTest::newRow("cut at NUL") << QByteArray("abc\0def", 7) << QStringLiteral("abc") << Encoding::Utf8;
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString() << Encoding::Utf8;
    // The bad byte after the NUL is never looked at.
    QTest::newRow("Shift_JIS cut at NUL")
        << kOshirase + QByteArray("\0\xFF", 2) << QStringLiteral("お知らせ") << Encoding::ShiftJis;
}

void TestBoardFile::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    m_folder->writeFile(kName, file);

    const BoardFile::Content content = BoardFile::Load();
    QCOMPARE(content.text, text);
    QCOMPARE(content.encoding, encoding);
}

void TestBoardFile::invalidBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<Encoding>("encoding");

    // For bytes no encoding reads, UTF-8 is reported and the bad bytes become replacement
    // characters between start and end. The "lead byte cut off" row has an empty end, which any
    // text ends with, so only its start and the replacement character are checked there.
    QTest::newRow("no encoding") << QByteArray("ok \xFF\xFE\xFD\x80 end") << QStringLiteral("ok ")
                                 << QStringLiteral(" end") << Encoding::Utf8;
    // The Shift_JIS text before the cut is shown as such.
    QTest::newRow("lead byte cut off") << QByteArray("ok ") + kOshirase + QByteArray::fromHex("82")
                                       << QStringLiteral("ok お知らせ") << QString() << Encoding::ShiftJis;
    // A byte-order mark says UTF-8, though the rest would be Shift_JIS.
    QTest::newRow("BOM, then Shift_JIS") << QByteArray("\xEF\xBB\xBFok ") + kOshirase + " end" << QStringLiteral("ok ")
                                         << QStringLiteral(" end") << Encoding::Utf8Bom;
}

void TestBoardFile::invalidBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(Encoding, encoding);
    m_folder->writeFile(kName, file);

    const BoardFile::Content content = BoardFile::Load();
    QVERIFY2(content.text.startsWith(start), qPrintable(content.text));
    QVERIFY2(content.text.endsWith(end), qPrintable(content.text));
    // Each row must hold at least one U+FFFD, and the lossy flag must be set in each.
    QVERIFY(content.text.contains(QChar::ReplacementCharacter));
    QCOMPARE(content.encoding, encoding);
    QVERIFY(content.lossy);
}

void TestBoardFile::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("requested");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("used");

    // The requested encoding is kept whenever it can hold the text, even when another one could
    // too.
    QTest::newRow("UTF-8 asked, Shift_JIS could hold it")
        << QStringLiteral("お知らせ") << Encoding::Utf8 << QStringLiteral("お知らせ").toUtf8() << Encoding::Utf8;
    QTest::newRow("Shift_JIS asked and fits")
        << QStringLiteral("お知らせ\n表示") << Encoding::ShiftJis << kOshirase + "\r\n" + kHyouji << Encoding::ShiftJis;
    // The same bytes in both: the note keeps its encoding.
    QTest::newRow("Shift_JIS asked, ASCII")
        << QStringLiteral("a\nb") << Encoding::ShiftJis << QByteArray("a\r\nb") << Encoding::ShiftJis;
    QTest::newRow("fullwidth tilde fits Shift_JIS")
        << QStringLiteral("～") << Encoding::ShiftJis << QByteArray::fromHex("8160") << Encoding::ShiftJis;
    // What Linux input methods type for the wave dash takes the code Shift_JIS has for it.
    QTest::newRow("wave dash takes the code of its twin")
        << QStringLiteral("〜") << Encoding::ShiftJis << QByteArray::fromHex("8160") << Encoding::ShiftJis;
    // The yen sign has no Shift_JIS code (0x5C decodes as a backslash above), so the whole text
    // falls back to UTF-8.
    QTest::newRow("yen sign does not") << QStringLiteral("¥100") << Encoding::ShiftJis
                                       << QStringLiteral("¥100").toUtf8() << Encoding::Utf8;
    QTest::newRow("emoji does not") << QStringLiteral("予定😀") << Encoding::ShiftJis << QStringLiteral("予定😀").toUtf8()
                                    << Encoding::Utf8;
}

void TestBoardFile::encodes()
{
    QFETCH(QString, text);
    QFETCH(Encoding, requested);
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, used);

    // Starts as the opposite of the expected value, so the comparison proves Encode set it and did
    // not just leave it.
    Encoding chosen = used == Encoding::Utf8 ? Encoding::ShiftJis : Encoding::Utf8;
    QCOMPARE(BoardFile::Encode(text, requested, &chosen), bytes);
    QCOMPARE(chosen, used);
    // Both sides go through FoldTwins before comparing, because 〜 is encoded as 81 60 and decodes
    // back as ～, not as the character typed.
    QCOMPARE(CharsetConverter::FoldTwins(BoardFile::Decode(bytes).text), CharsetConverter::FoldTwins(text));
}

void TestBoardFile::shiftJisRoundTrip_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("final CR LF") << kOshirase + "\r\n" + kHyouji + "\r\n";
    QTest::newRow("no final break") << kOshirase + "\r\n" + kHyouji;
    // This row mixes 0x5C second bytes, a real backslash, a tilde, half-width katakana and an
    // empty line, all of which must survive the round trip byte for byte.
    QTest::newRow("second bytes 0x5C, ASCII, half-width")
        << kSoNou + "\\ ~ abc " + QByteArray::fromHex("b1b2b3") + "\r\n\r\n" + kHyouji;
}

void TestBoardFile::shiftJisRoundTrip()
{
    QFETCH(QByteArray, file);
    m_folder->writeFile(kName, file);

    const BoardFile::Content content = BoardFile::Load();
    QCOMPARE(content.encoding, Encoding::ShiftJis);
    // An edit after the old text: the old text is encoded again, byte for byte.
    QCOMPARE(BoardFile::Save(content.text + QStringLiteral("\n表示"), content), Encoding::ShiftJis);
    // The expected bytes are the old file followed by CR LF and 表示, so the "no final break" row
    // gains a break before the new line; comparing in hex shows which byte differs.
    QCOMPARE(m_folder->readFile(kName).toHex(' '), (file + "\r\n" + kHyouji).toHex(' '));
}

void TestBoardFile::shiftJisKeptForFittingEdit()
{
    m_folder->writeFile(kName, kOshirase + "\r\n" + kHyouji);
    const BoardFile::Content content = BoardFile::Load();
    QCOMPARE(content.encoding, Encoding::ShiftJis);

    // ソ is encoded as 83 5C, whose second byte is the backslash, and the note stays Shift_JIS.
    QCOMPARE(BoardFile::Save(content.text + QStringLiteral("\nソ"), content), Encoding::ShiftJis);
    QCOMPARE(m_folder->readFile(kName).toHex(' '),
             (kOshirase + "\r\n" + kHyouji + "\r\n" + QByteArray::fromHex("835c")).toHex(' '));
}

void TestBoardFile::textShiftJisCannotHoldSavedAsUtf8_data()
{
    QTest::addColumn<QString>("added");

    // Each row adds one character Shift_JIS has no code for.
    QTest::newRow("yen sign") << QStringLiteral("¥");
    QTest::newRow("emoji") << QStringLiteral("😀");
    QTest::newRow("hangul") << QStringLiteral("한");
}

void TestBoardFile::textShiftJisCannotHoldSavedAsUtf8()
{
    QFETCH(QString, added);
    m_folder->writeFile(kName, kOshirase + "\r\n" + kHyouji + "\r\n");
    const BoardFile::Content loaded = BoardFile::Load();
    QCOMPARE(loaded.encoding, Encoding::ShiftJis);

    const QString edited = loaded.text + added + QStringLiteral("\n表");
    // One character that does not fit turns the whole note into UTF-8, the old Shift_JIS part
    // included, and the save reports it.
    QCOMPARE(BoardFile::Save(edited, loaded), Encoding::Utf8);
    QCOMPARE(m_folder->readFile(kName),
             (QStringLiteral("お知らせ\r\n表示\r\n") + added + QStringLiteral("\r\n表")).toUtf8());

    // Loading again gives the edited text with plain \n breaks, and UTF-8 is the encoding
    // reported.
    const BoardFile::Content reloaded = BoardFile::Load();
    QCOMPARE(reloaded.text, edited);
    QCOMPARE(reloaded.encoding, Encoding::Utf8);
}

void TestBoardFile::exists_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("exists");

    QTest::newRow("nothing") << QStringLiteral("nothing") << false;
    QTest::newRow("file") << QStringLiteral("file") << true;
    QTest::newRow("empty file") << QStringLiteral("empty file") << true;
    QTest::newRow("directory") << QStringLiteral("directory") << true;
    // A link whose target is missing still counts, so Exists looks at the name itself and not at
    // what it points to.
    QTest::newRow("dangling symbolic link") << QStringLiteral("dangling link") << true;
    // "Board.txt.bak" differs in case and suffix, and Exists must not match it.
    QTest::newRow("other name only") << QStringLiteral("other name") << false;
}

void TestBoardFile::exists()
{
    QFETCH(QString, what);
    QFETCH(bool, exists);

    if (what == QLatin1String("file"))
        m_folder->writeFile(kName, "note");
    else if (what == QLatin1String("empty file"))
        m_folder->writeFile(kName, QByteArray());
    else if (what == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(kName));
    else if (what == QLatin1String("dangling link"))
        QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), kName));
    else if (what == QLatin1String("other name"))
        m_folder->writeFile(QStringLiteral("Board.txt.bak"), "note");
    else if (what != QLatin1String("nothing"))
        QFAIL(UnknownRow("what", what).constData());

    QCOMPARE(BoardFile::Exists(), exists);
}

void TestBoardFile::missingFileCannotBeLoaded()
{
    // With no board.txt, Load throws, and its message names the file.
    const auto error = ErrorOf([] { BoardFile::Load(); });
    QVERIFY(error);
    QVERIFY2(error->contains(kName), qPrintable(*error));
}

void TestBoardFile::directoryNamedBoardTxt()
{
    // A directory with a file inside it: Load, Save and Delete must each throw rather than read,
    // replace or remove it.
    QVERIFY(QDir().mkdir(kName));
    m_folder->writeFile(kName + QStringLiteral("/inside.txt"), "kept");
    QVERIFY(BoardFile::Exists());

    const auto loadError = ErrorOf([] { BoardFile::Load(); });
    QVERIFY(loadError);
    QVERIFY2(loadError->contains(kName), qPrintable(*loadError));

    const auto saveError = ErrorOf([] { SaveAsTheWindow(QStringLiteral("note")); });
    QVERIFY(saveError);
    QVERIFY2(saveError->contains(kName), qPrintable(*saveError));

    const auto deleteError = ErrorOf([] { BoardFile::Delete(); });
    QVERIFY(deleteError);
    QVERIFY2(deleteError->contains(kName), qPrintable(*deleteError));

    // Afterwards the directory, its one file and that file's bytes are as they were, and nothing
    // else was created beside it.
    QVERIFY(QFileInfo(kName).isDir());
    QCOMPARE(QDir(kName).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("inside.txt")});
    QCOMPARE(m_folder->readFile(kName + QStringLiteral("/inside.txt")), QByteArray("kept"));
    QCOMPARE(FolderEntries(), QStringList{kName});
}

void TestBoardFile::fifoNamedBoardTxt()
{
    // A FIFO by the name of the note: Exists counts it, but reading it would block until some
    // writer opens it.
    QVERIFY(::mkfifo(QFile::encodeName(kName).constData(), 0600) == 0);
    QVERIFY(BoardFile::Exists());

    // Load runs aside, so a Load that waits for a writer fails the test
    // instead of hanging it.
    auto loading = std::async(std::launch::async, [] { return ErrorOf([] { BoardFile::Load(); }); });
    if (loading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        // Give the waiting reader a writer and an end of file, so the thread ends.
        const int fd = ::open(QFile::encodeName(kName).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        loading.wait();
        QFAIL("Load() opened the FIFO and waited for a writer");
    }
    const auto loadError = loading.get();
    QVERIFY(loadError);
    QVERIFY2(loadError->contains(kName), qPrintable(*loadError));

    const auto saveError = ErrorOf([] { SaveAsTheWindow(QStringLiteral("note")); });
    QVERIFY(saveError);
    QVERIFY2(saveError->contains(kName), qPrintable(*saveError));
    // lstat looks at the name itself, so the check proves the save left the FIFO in place instead
    // of putting a regular file there.
    struct stat status
    {};
    QCOMPARE(::lstat(QFile::encodeName(kName).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QCOMPARE(FolderEntries(), QStringList{kName});
}

void TestBoardFile::tooLarge_data()
{
    QTest::addColumn<qint64>("size");

    // The smallest size that must be refused; largestAllowedLoads checks that MaxBytes itself
    // still loads.
    QTest::newRow("one byte over") << BoardFile::MaxBytes + 1;
    // Far more than memory holds: reading it at all would fail the test.
    QTest::newRow("64 GiB") << qint64(64) * 1024 * 1024 * 1024;
}

void TestBoardFile::tooLarge()
{
    QFETCH(qint64, size);
    {
        QFile file(kName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("note") == 4);
        // Sparse: the disk holds only the first bytes.
        QVERIFY(file.resize(size));
    }

    QElapsedTimer timer;
    timer.start();
    const auto error = ErrorOf([] { BoardFile::Load(); });
    // A check that reads the data instead of the size would take far longer than two seconds on
    // the 64 GiB row.
    QVERIFY2(timer.elapsed() < 2000, "the size check read the file");
    QVERIFY(error);
    QVERIFY2(error->contains(kName) && error->contains(QStringLiteral("大きすぎ")), qPrintable(*error));
    // The refused file keeps its full size, so Load did not truncate or rewrite it.
    QCOMPARE(QFileInfo(kName).size(), size);
}

void TestBoardFile::largestAllowedLoads()
{
    {
        QFile file(kName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("note\nend") == 8);
        // The resize pads the file with zero bytes up to exactly MaxBytes, and the NUL cut then
        // leaves the text "note\nend".
        QVERIFY(file.resize(BoardFile::MaxBytes));
    }
    const BoardFile::Content content = BoardFile::Load();
    QCOMPARE(content.text, QStringLiteral("note\nend"));
}

void TestBoardFile::failedSaveKeepsOldFile()
{
    const QByteArray old = kOshirase + "\r\n" + kHyouji;
    m_folder->writeFile(kName, old);
    // 40 characters times 2000 lines is 80,000 characters, or 82,000 bytes with CR LF breaks, far
    // above the 4096-byte limit below.
    const QString text = QStringLiteral("a new note that cannot be written whole\n").repeated(2000);

    std::optional<QString> error;
    bool limited = false;
    {
        // Only the save runs under the limit: the test log must not hit it.
        FileSizeLimit limit(4096);
        limited = limit.isActive();
        if (limited)
            error = ErrorOf([&text] { SaveAsTheWindow(text); });
    }
    // If the limit could not be lowered, the test fails instead of passing without having tried
    // the save.
    QVERIFY2(limited, "could not lower RLIMIT_FSIZE");

    QVERIFY(error);
    QVERIFY2(error->contains(kName), qPrintable(*error));
    // The failed save leaves the old bytes and no temporary file beside them.
    QCOMPARE(m_folder->readFile(kName), old);
    QCOMPARE(FolderEntries(), QStringList{kName});

    // With the limit gone the same save goes through, in the old note's encoding.
    QCOMPARE(SaveAsTheWindow(text), Encoding::ShiftJis);
    QCOMPARE(BoardFile::Load().text, text);
}

void TestBoardFile::deleteRemovesFile()
{
    // This save creates board.txt where there was none.
    SaveAsTheWindow(QStringLiteral("note"));
    QVERIFY(BoardFile::Exists());

    BoardFile::Delete();

    QVERIFY(!BoardFile::Exists());
    // Delete removes the file and leaves nothing else in the folder.
    QVERIFY(FolderEntries().isEmpty());
}

void TestBoardFile::deleteWithoutFileIsIgnored()
{
    // Delete with no file must not throw; a throw here escapes ErrorOf-free code and fails the
    // test.
    BoardFile::Delete();
    QVERIFY(!BoardFile::Exists());
    QVERIFY(FolderEntries().isEmpty());
}

namespace {
// What happens to board.txt between TakeSnapshot and StillAs; each row pairs one event with the
// answer StillAs must give.
enum class Since { Nothing, Settled, RewrittenSameSize, TouchedSameBytes, RenamedOverSameBytes, Removed, Created };
} // namespace
Q_DECLARE_METATYPE(Since)

void TestBoardFile::stillAs_data()
{
    QTest::addColumn<Since>("since");
    QTest::addColumn<bool>("still");

    QTest::newRow("nothing") << Since::Nothing << true;
    QTest::newRow("nothing, the stamp settled") << Since::Settled << true;
    // Within the same tick of the file system's clock: only the bytes tell.
    QTest::newRow("rewritten in place at once, same size") << Since::RewrittenSameSize << false;
    // Only the timestamp changes here, so a newer time alone must not count as a change.
    QTest::newRow("touched, the same bytes") << Since::TouchedSameBytes << true;
    // A new file renamed over the old name with the same bytes still counts as the note as it was.
    QTest::newRow("renamed over with the same bytes") << Since::RenamedOverSameBytes << true;
    QTest::newRow("removed") << Since::Removed << false;
    QTest::newRow("created where there was none") << Since::Created << false;
}

void TestBoardFile::stillAs()
{
    QFETCH(Since, since);
    QFETCH(bool, still);
    if (since != Since::Created)
        m_folder->writeFile(QStringLiteral("board.txt"), "note");
    // Sleeps just over two seconds before the snapshot, and the check below requires stamp.settled
    // to be true in this row only.
    if (since == Since::Settled)
        QTest::qSleep(2100);
    const BoardFile::Snapshot snapshot = BoardFile::TakeSnapshot();
    QCOMPARE(snapshot.stamp.settled, since == Since::Settled);

    switch (since) {
    case Since::Nothing:
    case Since::Settled: break;
    // Truncating and rewriting right after the snapshot, with no sleep, gives the same size "note"
    // to "nota", so StillAs can only tell from the bytes.
    case Since::RewrittenSameSize: {
        QFile file(QStringLiteral("board.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("nota");
        break;
    }
    case Since::TouchedSameBytes:
        // The short sleep makes the touch give a later time than the write before it.
        QTest::qSleep(20);
        // With null times, utimensat sets both the access and the modification time to now.
        QVERIFY(::utimensat(AT_FDCWD, "board.txt", nullptr, 0) == 0);
        break;
    case Since::RenamedOverSameBytes:
        m_folder->writeFile(QStringLiteral("other.txt"), "note");
        QVERIFY(::rename("other.txt", "board.txt") == 0);
        break;
    case Since::Removed: QVERIFY(QFile::remove(QStringLiteral("board.txt"))); break;
    case Since::Created: m_folder->writeFile(QStringLiteral("board.txt"), "note"); break;
    // Catches a Since value added without a case of its own.
    default: QFAIL(UnknownRow("since", QString::number(int(since))).constData());
    }
    QCOMPARE(BoardFile::StillAs(snapshot), still);
}

void TestBoardFile::saveAndDeleteStopWhenTold()
{
    m_folder->writeFile(QStringLiteral("board.txt"), "old");
    BoardFile::Content loaded = BoardFile::Load();
    int asked = 0;
    QStringList entriesWhenAsked;
    // Stands for a No answer: it counts the calls and records the folder at the moment it is
    // asked.
    const auto no = [&] {
        ++asked;
        entriesWhenAsked = FolderEntries();
        return false;
    };
    // Told No, Save returns an empty result.
    QVERIFY(!BoardFile::Save(QStringLiteral("new"), loaded, {}, no));
    QCOMPARE(asked, 1);
    // Asked last: by then the new note was written beside the old one.
    QCOMPARE(entriesWhenAsked.size(), 2);
    entriesWhenAsked.removeOne(QStringLiteral("board.txt"));
    // The file written beside the old one is named board.txt followed by a dot and more; after the
    // No it is gone, and board.txt still holds "old".
    QVERIFY(entriesWhenAsked.value(0).startsWith(QStringLiteral("board.txt.")));
    QVERIFY(!QFile::exists(entriesWhenAsked.value(0))); // and removed when told No
    QCOMPARE(m_folder->readFile(QStringLiteral("board.txt")), QByteArray("old"));
    QCOMPARE(FolderEntries(), QStringList{QStringLiteral("board.txt")});

    // Told No, Delete returns false and the file stays.
    QVERIFY(!BoardFile::Delete(no));
    QCOMPARE(asked, 2);
    QCOMPARE(m_folder->readFile(QStringLiteral("board.txt")), QByteArray("old"));

    // Told Yes, Save writes the new text and reports UTF-8, because "old" was read as UTF-8 and
    // "new" fits it.
    QCOMPARE(BoardFile::Save(QStringLiteral("new"), loaded, {}, [] { return true; }), std::optional(Encoding::Utf8));
    QCOMPARE(m_folder->readFile(QStringLiteral("board.txt")), QByteArray("new"));
    // Told Yes, Delete returns true and the folder is left empty.
    QVERIFY(BoardFile::Delete([] { return true; }));
    QVERIFY(FolderEntries().isEmpty());
}

// These tests open no window, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestBoardFile)
#include "tst_boardfile.moc"
