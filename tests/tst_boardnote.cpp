// The note behind the board window, driven without any window: reading,
// another program's changes, the questions before a save or a delete, and
// the draft of the edited text.
#include "board/BoardNote.h"
#include "board/DraftFile.h"
#include "note/BoardFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The relative name is also what QFile::exists is given below, so those existence checks look in
// the current directory.
const QString kBoard = u"board.txt"_s;
// The note is stored with a CRLF break, and readsTheNoteOrItsAbsence expects load() to hand it
// back with a plain LF.
const QByteArray kNote = u"朝のメモ\r\n二行目"_s.toUtf8();
// This is longer than kNote, so its size differs as well as its content, and it ends in CRLF,
// which the followed text shows as a trailing LF.
const QByteArray kOther = u"ほかのプログラムのメモ、前より長い\r\n"_s.toUtf8();
// Edited text comes from the window with LF breaks only, so a save has to restore the note's own
// breaks on disk.
const QString kEdited = u"書き直したメモ\n二行目"_s;
// Every question asked before a save ends with this line, whatever situation it reports.
const QString kSaveLast = u"\n上書きしてよろしいですか？"_s;

// Builds the warning for a note rewritten after it was shown: doing fills %1, and last is
// appended. A save passes its verb with kSaveLast, and a delete passes its own verb and closing
// question.
QString RewrittenQuestion(const QString &doing, const QString &last)
{
    return u"board.txt は、表示した後でほかのプログラムに書き換えられています。\n%1、その変更は失われます。"_s.arg(
               doing)
        + last;
}

} // namespace

// Each slot gets a new folder and prompter from init(), so no file, draft or queued answer carries
// over from one test to the next.
class TestBoardNote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsTheNoteOrItsAbsence();
    void followsAnotherProgramsWriteWhileShown();
    void savesWithoutAskingOverTheNoteItRead();
    void saveAsksBeforeReplacingAnotherProgramsChange_data();
    void saveAsksBeforeReplacingAnotherProgramsChange();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void keepsAnEditedTextAsADraftForTheNextStart();
    void restoredDraftAsksWhenTheNoteChangedSince_data();
    void restoredDraftAsksWhenTheNoteChangedSince();

private:
    /// Another program's write: longer bytes than before, so the entry changes too.
    void writeAsAnotherProgram(const QByteArray &bytes) const { m_folder->writeFile(kBoard, bytes); }
    // This reads through BoardFile::Load, so the comparison is with decoded text, not with raw
    // bytes.
    QString textOnDisk() const { return BoardFile::Load().text; }

    // Created in init() for each test and released in cleanup().
    std::unique_ptr<TestFolder> m_folder;
    // Answers are queued with answer() before the call that prompts, and boxes() and texts()
    // record every box that was shown.
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

// QTEST_GUILESS_MAIN below creates a plain QCoreApplication, which this check confirms.
void TestBoardNote::initTestCase()
{
    // The point of this test: the note's states need no window, nor a GUI.
    QVERIFY(!QCoreApplication::instance()->inherits("QGuiApplication"));
}

// Checking isValid here stops a failed setup before any test body writes into the folder.
void TestBoardNote::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestBoardNote::cleanup()
{
    // The prompter is released before the folder, which is the reverse of the order init() creates
    // them.
    m_prompter.reset();
    m_folder.reset();
}

// The same object is loaded twice: once with no file, giving false and empty text, then after the
// file is written.
void TestBoardNote::readsTheNoteOrItsAbsence()
{
    BoardNote note;
    QVERIFY(!note.load());
    QCOMPARE(note.text(), QString());

    m_folder->writeFile(kBoard, kNote);
    QVERIFY(note.load());
    QCOMPARE(note.text(), u"朝のメモ\n二行目"_s);
    // A clean load has nothing to report as lost and shows no box.
    QVERIFY(!note.tellOfLosses());
    QCOMPARE(m_prompter->texts(), QStringList());
}

void TestBoardNote::followsAnotherProgramsWriteWhileShown()
{
    m_folder->writeFile(kBoard, kNote);
    BoardNote note;
    QVERIFY(note.load());
    // Nothing changed: nothing to show anew.
    QVERIFY(!note.follow(false));

    writeAsAnotherProgram(kOther);
    QVERIFY(note.follow(true));
    QCOMPARE(note.text(), u"ほかのプログラムのメモ、前より長い\n"_s);
    // The same bytes written again show nothing new.
    writeAsAnotherProgram(kOther);
    // follow() compares content rather than the write itself, so the same bytes written again give
    // false.
    QVERIFY(!note.follow(true));

    // A note removed from under the window stays shown.
    m_folder->removeFile(kBoard);
    // A removed file makes follow() return false and leaves the shown text in place.
    QVERIFY(!note.follow(false));
    QCOMPARE(note.text(), u"ほかのプログラムのメモ、前より長い\n"_s);
    QCOMPARE(m_prompter->texts(), QStringList());

    // What the window showed last is what a save replaces without asking:
    // a note the user saw is not "changed by another program".
    writeAsAnotherProgram(kOther);
    // Writing kOther back after the removal matches what is shown, so follow() reports nothing
    // new, but the note records this file as the one it showed, so the save below asks nothing.
    QVERIFY(!note.follow(true));
    QVERIFY(note.save(kEdited));
    QCOMPARE(m_prompter->texts(), QStringList());
}

void TestBoardNote::savesWithoutAskingOverTheNoteItRead()
{
    m_folder->writeFile(kBoard, kNote);
    BoardNote note;
    QVERIFY(note.load());
    QVERIFY(note.save(kEdited));
    QCOMPARE(m_prompter->texts(), QStringList());
    QCOMPARE(textOnDisk(), kEdited);
    // Read back as written, in the note's own encoding and line breaks.
    QVERIFY(note.load());
    QCOMPARE(note.text(), kEdited);
    // The raw bytes still hold CRLF, so a save keeps the line breaks of the note it read.
    QVERIFY(m_folder->readFile(kBoard).contains("\r\n"));
}

// There are six rows, three situations times two answers. A note absent at both start and save is
// not a case.
void TestBoardNote::saveAsksBeforeReplacingAnotherProgramsChange_data()
{
    QTest::addColumn<bool>("noteAtStart");
    QTest::addColumn<bool>("noteAtSave");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");

    const QString rewritten = RewrittenQuestion(u"保存すると"_s, kSaveLast);
    const QString removed = u"board.txt は、表示した後でほかのプログラムに削除されています。"_s + kSaveLast;
    const QString created =
        u"board.txt は、編集を始めた後でほかのプログラムに作られています。\n保存すると、その内容は失われます。"_s
        + kSaveLast;
    for (const int answer : {int(Prompts::IDYES), int(Prompts::IDNO)}) {
        const char *said = answer == Prompts::IDYES ? "yes" : "no";
        QTest::addRow("rewritten, %s", said) << true << true << rewritten << answer;
        QTest::addRow("removed, %s", said) << true << false << removed << answer;
        QTest::addRow("created, %s", said) << false << true << created << answer;
    }
}

// No follow() call happens between load and save, so the save itself must find the change and ask
// exactly one question.
void TestBoardNote::saveAsksBeforeReplacingAnotherProgramsChange()
{
    QFETCH(bool, noteAtStart);
    QFETCH(bool, noteAtSave);
    QFETCH(QString, question);
    QFETCH(int, answer);

    if (noteAtStart)
        m_folder->writeFile(kBoard, kNote);
    BoardNote note;
    QCOMPARE(note.load(), noteAtStart);
    // The window is in edit mode now: it does not follow the file, the save asks.
    if (noteAtSave)
        writeAsAnotherProgram(kOther);
    else
        m_folder->removeFile(kBoard);

    m_prompter->answer(answer);
    QCOMPARE(note.save(kEdited), answer == Prompts::IDYES);
    QCOMPARE(m_prompter->boxes().size(), 1);
    const ScriptedPrompter::Box box = m_prompter->boxes().first();
    QCOMPARE(box.text, question);
    QCOMPARE(box.caption, u"上書き確認"_s);
    // The question offers Yes and No, with the second button as the default.
    QCOMPARE(box.flags, unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2));

    // Yes writes the edit. No leaves the other program's bytes untouched, or leaves no file at
    // all.
    if (answer == Prompts::IDYES)
        QCOMPARE(textOnDisk(), kEdited);
    else if (noteAtSave)
        QCOMPARE(m_folder->readFile(kBoard), kOther);
    else
        QVERIFY(!QFile::exists(kBoard));
}

// A change by another program adds a first box before the removal question. Refusing that first
// box ends the delete with no second box.
void TestBoardNote::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("unchanged, yes") << false << QList<int>{Prompts::IDYES} << QStringList{u"掲示板撤去確認"_s} << true;
    QTest::newRow("unchanged, no") << false << QList<int>{Prompts::IDNO} << QStringList{u"掲示板撤去確認"_s} << false;
    QTest::newRow("changed, yes, yes") << true << QList<int>{Prompts::IDYES, Prompts::IDYES}
                                       << QStringList{u"削除確認"_s, u"掲示板撤去確認"_s} << true;
    QTest::newRow("changed, no") << true << QList<int>{Prompts::IDNO} << QStringList{u"削除確認"_s} << false;
}

void TestBoardNote::deleteAsksFirst()
{
    QFETCH(bool, changed);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, captions);
    QFETCH(bool, deleted);

    m_folder->writeFile(kBoard, kNote);
    BoardNote note;
    QVERIFY(note.load());
    if (changed)
        writeAsAnotherProgram(kOther);
    // Answers are queued in the order the boxes are expected to appear.
    for (const int answer : answers)
        m_prompter->answer(answer);

    QCOMPARE(note.remove(), deleted);
    QStringList shown;
    for (const ScriptedPrompter::Box &box : m_prompter->boxes())
        shown.append(box.caption);
    QCOMPARE(shown, captions);
    if (changed)
        QCOMPARE(m_prompter->boxes().first().text, RewrittenQuestion(u"削除すると"_s, u"\n削除してよろしいですか？"_s));
    // The removal question's text is checked only when that box was the last one shown.
    if (captions.last() == u"掲示板撤去確認"_s)
        QCOMPARE(m_prompter->boxes().last().text, u"掲示板メッセージを全て削除してよろしいですか？"_s);
    QCOMPARE(QFile::exists(kBoard), !deleted);
}

void TestBoardNote::keepsAnEditedTextAsADraftForTheNextStart()
{
    m_folder->writeFile(kBoard, kNote);
    BoardNote note;
    QVERIFY(note.load());

    // The note's own text, unchanged, is no draft.
    note.keepDraft(note.text());
    QCOMPARE(DraftFile::FindFor(note.draftFolder()).status, DraftFile::Found::None);

    note.keepDraft(kEdited);
    const DraftFile::Found found = DraftFile::FindFor(note.draftFolder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    QCOMPARE(found.content.text, kEdited);
    QCOMPARE(found.content.folder, DraftFile::CurrentFolder());
    // Written over, not beside: one draft for the window's one text.
    note.keepDraft(kEdited + u"、追記"_s);
    QCOMPARE(DraftFile::FindFor(note.draftFolder()).content.text, kEdited + u"、追記"_s);
    // Keeping a draft again replaces the same draft, so no path with index 1 appears.
    QVERIFY(!QFile::exists(DraftFile::Path(note.draftFolder(), 1)));
    QCOMPARE(m_prompter->texts(), QStringList());
}

void TestBoardNote::restoredDraftAsksWhenTheNoteChangedSince_data()
{
    // An empty row value means the file is removed before the next start.
    QTest::addColumn<QByteArray>("noteAtNextStart"); // empty: removed
    QTest::addColumn<QString>("question");           // empty: none
    QTest::addColumn<int>("answer");

    const QString rewritten =
        u"board.txt は、この下書きを書いた後でほかのプログラムに書き換えられています。\n"
        u"保存すると、その変更は失われます。"_s
        + kSaveLast;
    const QString removed = u"board.txt は、この下書きを書いた後でほかのプログラムに削除されています。"_s + kSaveLast;
    // No question is asked in this row, so the queued answer is never used.
    QTest::newRow("unchanged") << kNote << QString() << int(Prompts::IDNO);
    QTest::newRow("rewritten, yes") << kOther << rewritten << int(Prompts::IDYES);
    QTest::newRow("rewritten, no") << kOther << rewritten << int(Prompts::IDNO);
    QTest::newRow("removed, yes") << QByteArray() << removed << int(Prompts::IDYES);
}

void TestBoardNote::restoredDraftAsksWhenTheNoteChangedSince()
{
    QFETCH(QByteArray, noteAtNextStart);
    QFETCH(QString, question);
    QFETCH(int, answer);

    // The first note goes out of scope after keeping a draft, with no save and no box, standing in
    // for a window closed with unsaved text.
    m_folder->writeFile(kBoard, kNote);
    {
        BoardNote closedUnasked;
        QVERIFY(closedUnasked.load());
        closedUnasked.keepDraft(kEdited);
    }
    // The unchanged row writes nothing, so the file keeps the exact bytes the draft was written
    // against.
    if (noteAtNextStart.isEmpty())
        m_folder->removeFile(kBoard);
    else if (noteAtNextStart != kNote)
        writeAsAnotherProgram(noteAtNextStart);

    // The next start: the draft offered, and restored.
    BoardNote note;
    // Load fails only in the removed row, yet the draft is still found and adopted.
    QCOMPARE(note.load(), !noteAtNextStart.isEmpty());
    const DraftFile::Found found = DraftFile::FindFor(note.draftFolder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    QCOMPARE(found.content.text, kEdited);
    // After adoption, the save compares the file with what it was when the draft was written, not
    // with what this start loaded.
    note.adoptDraft(found);

    if (!question.isEmpty())
        m_prompter->answer(answer);
    // A save goes ahead when no question is asked, or when the question is answered Yes.
    const bool saved = question.isEmpty() || answer == Prompts::IDYES;
    QCOMPARE(note.save(kEdited), saved);
    QCOMPARE(m_prompter->texts(), question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty())
        QCOMPARE(m_prompter->boxes().first().caption, u"上書き確認"_s);
    // Saved, the draft goes; refused, it stays for the user's next choice.
    QCOMPARE(DraftFile::FindFor(note.draftFolder()).status, saved ? DraftFile::Found::None : DraftFile::Found::Draft);
    if (saved)
        QCOMPARE(textOnDisk(), kEdited);
    else
        QCOMPARE(m_folder->readFile(kBoard), noteAtNextStart);
}

QTEST_GUILESS_MAIN(TestBoardNote)
#include "tst_boardnote.moc"
