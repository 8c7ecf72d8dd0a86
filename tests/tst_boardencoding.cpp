// The note keeps its encoding when the user types into it, and a save that
// would have to change it asks first. The real window on real files: keys
// typed into the memo, Ctrl+S pressed, board.txt read byte for byte.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "board/MemoText.h"
#include "note/BoardFile.h"
#include "note/EncodingRecord.h"
#include "support/BoardWindowFixture.h"
#include "support/FileBytes.h"
#include "support/TypeText.h"

#include <QFile>
#include <QTest>
#include <QTextCursor>

using BoardFile::Encoding;

Q_DECLARE_METATYPE(BoardFile::Encoding)

namespace {

const QString kBoard = QStringLiteral("board.txt");
const QString kSwitchCaption = QStringLiteral("文字コード変更確認");
const QString kCloseCallCaption = QStringLiteral("文字コード確認");
constexpr unsigned kAskNoDefault = Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2;

QList<ScriptedPrompter::Box> SwitchQuestions(const ScriptedPrompter &prompter)
{
    QList<ScriptedPrompter::Box> questions;
    for (const ScriptedPrompter::Box &box : prompter.boxes()) {
        if (box.caption == kSwitchCaption)
            questions.append(box);
    }
    return questions;
}

} // namespace

class TestBoardEncoding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingKeepsTheEncoding_data();
    void typingKeepsTheEncoding();
    void characterTheEncodingLacksAsks_data();
    void characterTheEncodingLacksAsks();
    void endOfFileMarkKept();
    void asciiThatMayBeUtf16_data();
    void asciiThatMayBeUtf16();
    void closeCallAsks_data();
    void closeCallAsks();
    void saveReadAsWrittenAtNextStart_data();
    void saveReadAsWrittenAtNextStart();

private:
    /// Shows the note in `file`, opens edit mode, types `typed` at its end and
    /// presses Ctrl+S.
    TMainForm &typeAndSave(const QByteArray &file, const QString &typed);
    /// Closes the window and starts it again in the same folder.
    TMainForm &startAgain();

    BoardWindowFixture m_board;
};

void TestBoardEncoding::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestBoardEncoding::cleanup()
{
    m_board.tearDown();
}

TMainForm &TestBoardEncoding::typeAndSave(const QByteArray &file, const QString &typed)
{
    m_board.folder->writeFile(kBoard, file);
    TMainForm &form = m_board.showFocused();
    QTest::keyClick(form.MainMemo, Qt::Key_Return); // Enter opens edit mode
    [&] { QVERIFY(form.isEditMode()); }();
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, typed);
    QTest::keyClick(form.MainMemo, Qt::Key_S, Qt::ControlModifier);
    return form;
}

TMainForm &TestBoardEncoding::startAgain()
{
    m_board.form.reset();
    m_board.prompter->clear();
    return m_board.showFocused();
}

void TestBoardEncoding::typingKeepsTheEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written"); // the bytes that follow the old ones
    QTest::addColumn<QString>("shown");      // what the memo shows after the save

    const QByteArray euc = Fixture("eucjp-20.txt");
    const QString eucText = QString::fromUtf8("お知らせ\n明日の会議は午後三時からです。資料は各自\n以上。\n");
    // What Linux input methods type for the JIS wave dash and minus.
    QTest::newRow("EUC-JP, wave dash") << euc << QStringLiteral("〜") << QByteArray::fromHex("a1c1")
                                       << eucText + QStringLiteral("～");
    QTest::newRow("EUC-JP, minus") << euc << QStringLiteral("−5") << QByteArray::fromHex("a1dd35")
                                   << eucText + QStringLiteral("－5");
    QTest::newRow("EUC-JP, dash and not sign")
        << euc << QStringLiteral("—¬") << QByteArray::fromHex("a1bda2cc") << eucText + QStringLiteral("―￢");
    const QByteArray halfWidth = Fixture("eucjp-halfwidth.txt");
    const QString halfWidthText = QStringLiteral("ｱｼﾀ 10ｼﾞ ｶｲｷﾞ\nﾖﾛｼｸ ｵﾈｶﾞｲｼﾏｽ｡");
    QTest::newRow("EUC-JP half-width, x")
        << halfWidth << QStringLiteral("x") << QByteArray("x") << halfWidthText + QStringLiteral("x");
    QTest::newRow("EUC-JP half-width, 。")
        << halfWidth << QStringLiteral("。") << QByteArray::fromHex("a1a3") << halfWidthText + QStringLiteral("。");
    QTest::newRow("Shift_JIS ﾃｽﾄ, 。") << QByteArray::fromHex("c3bdc4") << QStringLiteral("。")
                                       << QByteArray::fromHex("8142") << QStringLiteral("ﾃｽﾄ。");
    QTest::newRow("Shift_JIS, wave dash") << Fixture("shiftjis-20.txt") << QStringLiteral("〜")
                                          << QByteArray::fromHex("8160") << eucText + QStringLiteral("～");
    QTest::newRow("ISO-2022-JP, kanji and minus")
        << Fixture("iso2022jp-20.txt") << QStringLiteral("済−") << QByteArray::fromHex("1b2442 3a51 215d 1b2842")
        << eucText + QStringLiteral("済－");
    QTest::newRow("UTF-16LE without BOM, emoji") << Fixture("utf16le-bare.txt") << QStringLiteral("😀")
                                                 << QByteArray::fromHex("3dd8 00de") << eucText + QStringLiteral("😀");
}

void TestBoardEncoding::typingKeepsTheEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, shown);

    TMainForm &form = typeAndSave(file, typed);
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(u'|')));
    QVERIFY(!form.isEditMode());
    QCOMPARE(ReadBoard().toHex(' '), (file + written).toHex(' '));
    QCOMPARE(MemoText::Text(form.MainMemo), shown);
}

void TestBoardEncoding::characterTheEncodingLacksAsks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named");    // the characters the question names
    QTest::addColumn<QString>("encoding"); // the note's encoding, as the question names it
    QTest::addColumn<int>("answer");

    const QByteArray euc = Fixture("eucjp-20.txt");
    const QByteArray shiftJis = Fixture("shiftjis-20.txt");
    for (const int answer : {int(Prompts::IDNO), int(Prompts::IDYES)}) {
        const char *word = answer == Prompts::IDNO ? "No" : "Yes";
        QTest::addRow("EUC-JP, emoji, %s", word)
            << euc << QStringLiteral("😀") << QStringLiteral("😀") << QStringLiteral("EUC-JP") << answer;
        QTest::addRow("Shift_JIS, three of four, %s", word)
            << shiftJis << QStringLiteral("〜😀한¥🍣") << QStringLiteral("😀한¥") << QStringLiteral("Shift_JIS") << answer;
        QTest::addRow("ISO-2022-JP, half-width katakana, %s", word)
            << Fixture("iso2022jp-20.txt") << QStringLiteral("ﾃｽﾄ") << QStringLiteral("ﾃｽﾄ")
            << QStringLiteral("ISO-2022-JP") << answer;
    }
}

void TestBoardEncoding::characterTheEncodingLacksAsks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    QFETCH(QString, encoding);
    QFETCH(int, answer);

    m_board.prompter->answer(answer);
    TMainForm &form = typeAndSave(file, typed);
    const auto questions = SwitchQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().flags, kAskNoDefault);
    const QString &question = questions.first().text;
    QVERIFY2(question.contains(QStringLiteral("「") + named + QStringLiteral("」")) && question.contains(encoding)
                 && question.contains(QStringLiteral("UTF-8")),
             qPrintable(question));
    QCOMPARE(m_board.prompter->boxes().size(), 1);

    if (answer == Prompts::IDNO) {
        // Back to editing, the text as typed, the file as it was.
        QVERIFY(form.isEditMode());
        QVERIFY(MemoText::Text(form.MainMemo).endsWith(typed));
        QCOMPARE(ReadBoard(), file);
        return;
    }
    QVERIFY(!form.isEditMode());
    const QByteArray saved = ReadBoard();
    QVERIFY2(saved.endsWith(typed.toUtf8()), qPrintable(saved.toHex(' ')));
    QCOMPARE(BoardFile::Decode(saved).encoding, Encoding::Utf8);
    QVERIFY(MemoText::Text(form.MainMemo).endsWith(typed));
}

void TestBoardEncoding::endOfFileMarkKept()
{
    // A Shift_JIS note that ends in ^Z: shown without a warning, the mark kept.
    const QByteArray file = Fixture("shiftjis-eof.txt");
    m_board.folder->writeFile(kBoard, file);
    TMainForm &form = m_board.showFocused();
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(u'|')));
    QVERIFY(MemoText::Text(form.MainMemo).endsWith(QChar(0x1A)));
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QVERIFY(form.isEditMode());
    form.MainMemo->moveCursor(QTextCursor::Start);
    TypeText(form.MainMemo, QStringLiteral("済 "));
    QTest::keyClick(form.MainMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(u'|')));
    QVERIFY(!form.isEditMode());
    QCOMPARE(ReadBoard().toHex(' '), (QByteArray::fromHex("8dcf20") + file).toHex(' '));
}

void TestBoardEncoding::closeCallAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved"); // after み is typed at the end and saved
    QTest::addColumn<bool>("kept");        // the answer is kept: not asked again at the next start

    // 済 in EUC-JP is ｺﾑ in Shift_JIS.
    QTest::newRow("Yes: EUC-JP") << int(Prompts::IDYES) << QStringLiteral("済") << QByteArray::fromHex("bad1 a4df")
                                 << true;
    QTest::newRow("No: Shift_JIS") << int(Prompts::IDNO) << QStringLiteral("ｺﾑ") << QByteArray::fromHex("bad1 82dd")
                                   << true;
    QTest::newRow("Esc: as read, nothing kept")
        << int(Prompts::IDCANCEL) << QStringLiteral("済") << QByteArray::fromHex("bad1 a4df") << false;
}

void TestBoardEncoding::closeCallAsks()
{
    // Two readings of the bytes as close as these: the user is asked which,
    // with the first line of each, once.
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    QFETCH(bool, kept);
    const QByteArray file = QByteArray::fromHex("bad1");
    m_board.folder->writeFile(kBoard, file);
    m_board.prompter->answer(answer);
    TMainForm *form = &m_board.showFocused();
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    const ScriptedPrompter::Box question = m_board.prompter->boxes().first();
    QCOMPARE(question.caption, kCloseCallCaption);
    QCOMPARE(question.flags, unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_ESCAPECANCELS));
    QVERIFY2(question.text.contains(QStringLiteral("「済」（EUC-JP）"))
                 && question.text.contains(QStringLiteral("「ｺﾑ」（Shift_JIS）")),
             qPrintable(question.text));
    QCOMPARE(MemoText::Text(form->MainMemo), shown);
    QCOMPARE(ReadBoard(), file);
    QCOMPARE(QFile::exists(EncodingRecord::defaultPath()), kept);

    // The next start asks again only when the answer was not given.
    if (!kept)
        m_board.prompter->answer(Prompts::IDCANCEL);
    form = &startAgain();
    QCOMPARE(m_board.prompter->boxes().size(), kept ? 0 : 1);
    QCOMPARE(MemoText::Text(form->MainMemo), shown);

    // Not again on entering edit mode; a save keeps the encoding chosen.
    QTest::keyClick(form->MainMemo, Qt::Key_Return);
    QVERIFY(form->isEditMode());
    QCOMPARE(m_board.prompter->boxes().size(), kept ? 0 : 1);
    form->MainMemo->moveCursor(QTextCursor::End);
    TypeText(form->MainMemo, QStringLiteral("み"));
    QTest::keyClick(form->MainMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form->isEditMode());
    QCOMPARE(ReadBoard().toHex(' '), saved.toHex(' '));
    QCOMPARE(MemoText::Text(form->MainMemo), shown + QStringLiteral("み"));
}

void TestBoardEncoding::saveReadAsWrittenAtNextStart_data()
{
    QTest::addColumn<QByteArray>("record"); // what the record holds at the next start; empty: as the save left it
    QTest::addColumn<QString>("shown");     // the note at the next start

    // 漬物 in UTF-16LE without a mark is the ASCII ",oir".
    QTest::newRow("recorded") << QByteArray() << QStringLiteral("漬物");
    QTest::newRow("record damaged") << QByteArray("Noteria encodings 1\n4 zz utf-16le-bare\n\xff\x00garbage")
                                    << QStringLiteral(",oir");
    QTest::newRow("record of another kind") << QByteArray("\x89PNG\r\n\x1a\n") << QStringLiteral(",oir");
}

void TestBoardEncoding::saveReadAsWrittenAtNextStart()
{
    // What the program wrote is read as written at the next start, even where
    // its bytes alone say otherwise; a damaged record is no record, and
    // nothing is said of it.
    QFETCH(QByteArray, record);
    QFETCH(QString, shown);
    const QByteArray file = QByteArray::fromHex("2c6f 6972 0d00 0a00 5b72 734e"); // 漬物 牛乳 in UTF-16LE
    const QByteArray written = QByteArray::fromHex("2c6f 6972");                  // 漬物
    m_board.folder->writeFile(kBoard, file);
    TMainForm *form = &m_board.showFocused();
    QCOMPARE(MemoText::Text(form->MainMemo), QStringLiteral("漬物\n牛乳"));
    QTest::keyClick(form->MainMemo, Qt::Key_Return);
    QVERIFY(form->isEditMode());
    form->MainMemo->selectAll();
    TypeText(form->MainMemo, QStringLiteral("漬物"));
    QTest::keyClick(form->MainMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form->isEditMode());
    QCOMPARE(ReadBoard().toHex(' '), written.toHex(' '));
    QCOMPARE(MemoText::Text(form->MainMemo), QStringLiteral("漬物"));
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(u'|')));

    if (!record.isEmpty()) {
        QFile file(EncodingRecord::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(record), record.size());
    }
    form = &startAgain();
    QCOMPARE(MemoText::Text(form->MainMemo), shown);
    QVERIFY(form->isVisible());
    // The record is never spoken of: only the doubt of the bytes alone is told.
    for (const QString &text : m_board.prompter->texts())
        QVERIFY2(!text.contains(QStringLiteral("encodings")) && !text.contains(QStringLiteral("記録")),
                 qPrintable(text));
    QCOMPARE(m_board.prompter->boxes().size(), record.isEmpty() ? 0 : 1);
}

void TestBoardEncoding::asciiThatMayBeUtf16_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("told");

    // The bytes of 漬物 and 塾 in UTF-16 without a mark, and plain ASCII.
    QTest::newRow(",oir (漬物 in UTF-16LE)") << QByteArray(",oir") << true;
    QTest::newRow("o,ri (漬物 in UTF-16BE)") << QByteArray("o,ri") << true;
    QTest::newRow("~X (塾 in UTF-16LE)") << QByteArray("~X") << true;
    QTest::newRow("su") << QByteArray("su") << false;
    QTest::newRow("1000") << QByteArray("1000") << false;
    QTest::newRow("2020") << QByteArray("2020") << false;
}

void TestBoardEncoding::asciiThatMayBeUtf16()
{
    // ASCII bytes are shown as ASCII; when they read oddly and are a Japanese
    // word in UTF-16, the doubt is told. A save keeps the note UTF-8.
    QFETCH(QByteArray, file);
    QFETCH(bool, told);
    m_board.folder->writeFile(kBoard, file);
    TMainForm &form = m_board.showFocused();
    QCOMPARE(MemoText::Text(form.MainMemo), QString::fromLatin1(file));
    const QStringList texts = m_board.prompter->texts();
    QCOMPARE(texts.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(texts.first().contains(QStringLiteral("確かには判別できません"))
                     && texts.first().contains(QStringLiteral("UTF-8")),
                 qPrintable(texts.first()));
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QVERIFY(form.isEditMode());
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, QStringLiteral("済"));
    QTest::keyClick(form.MainMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.isEditMode());
    QCOMPARE(ReadBoard().toHex(' '), (file + QByteArray("\xE6\xB8\x88")).toHex(' '));
}

QTEST_MAIN(TestBoardEncoding)
#include "tst_boardencoding.moc"
