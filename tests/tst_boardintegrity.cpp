// The note is changed only by the user's own save, and then holds exactly what
// the user saw and typed: saves over notes that failed to load, notes changed
// or removed by other programs, two windows on one note, untouched notes, the
// size limits both ways, and a delete that fails. The real window on real files.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "board/MemoText.h"
#include "note/BoardFile.h"
#include "platform/NoteriaError.h"
#include "support/BoardWindowFixture.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TypeText.h"
#include "support/UnknownRow.h"
#include "support/WindowSave.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using BoardFile::Encoding;

namespace {

// The note's file name, relative to the working directory; the raw system calls below spell the
// same name as a literal, so both must change together.
const QString kBoard = QStringLiteral("board.txt");
// The caption by which OverwriteQuestions and RunChild tell the overwrite question apart from
// every other message box.
const QString kOverwriteCaption = QStringLiteral("上書き確認");
// Every overwrite question must carry exactly these flags: Yes and No buttons, the question icon,
// and the second button as default, which in a Yes/No box is No, so pressing Enter keeps the file
// on disk.
constexpr unsigned kAskNoDefault = Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2;

// These enums are the row kinds of the data-driven tests; each switch over them fails the row
// through UnknownRow on a value it does not handle.
enum class FailedLoad { TooLarge, TooManyLines, LineTooLong, Unreadable, Fifo, Directory };
enum class Behind { RewrittenInPlace, RenamedOver, OtherProcess, Deleted, Created };
enum class Replacement { RenamedOverSecondLink, RenamedOverOpenFile, LinkTargetMadeAgain };
enum class Unshowable { TooLarge, TooManyLines, Fifo };

// Returns true at the first UTF-16 unit in U+3040..U+9FFF, the range from hiragana through the CJK
// unified ideographs, so one kana or kanji is enough; it is used to check that a report has
// Japanese wording.
bool HasJapanese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// Truncates and rewrites the same inode, so the file keeps its identity. Behind::Created also
// comes here, because opening for writing makes the file when none exists. A failed QVERIFY
// returns only from this helper, but the row is already marked failed.
void WriteInPlace(const QByteArray &bytes)
{
    QFile file(kBoard);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// As editors save: a new file renamed over the old one.
void WriteByRename(const QByteArray &bytes)
{
    {
        // The inner scope closes the new file before the rename, so all its bytes are written
        // before it takes the name.
        QFile file(QStringLiteral("board.txt.new"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // After the rename the path names a new inode; the old one lives on only while another link or
    // an open descriptor holds it.
    QVERIFY(::rename("board.txt.new", "board.txt") == 0);
}

/// Another program writes the note: a shell that is not this process.
void WriteFromOtherProcess(const QByteArray &bytes)
{
    // The shell's redirection truncates board.txt in place and cat copies stdin into it; closing
    // the write channel gives cat its end of input, so the shell can finish and report exit code
    // 0.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("cat > board.txt")});
    QVERIFY(shell.waitForStarted());
    shell.write(bytes);
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished());
    QCOMPARE(shell.exitCode(), 0);
}

// Makes one kind of change on disk behind the window; Deleted ignores the bytes.
void Change(Behind how, const QByteArray &bytes)
{
    switch (how) {
    case Behind::RewrittenInPlace:
    case Behind::Created: WriteInPlace(bytes); break;
    case Behind::RenamedOver: WriteByRename(bytes); break;
    case Behind::OtherProcess: WriteFromOtherProcess(bytes); break;
    case Behind::Deleted: QVERIFY(QFile::remove(kBoard)); break;
    default: QFAIL(UnknownRow("how", QString::number(int(how))).constData());
    }
}

// Keeps the recorded boxes of one kind, in the order they were shown.
QList<ScriptedPrompter::Box> BoxesOf(const ScriptedPrompter &prompter, ScriptedPrompter::Box::Kind kind)
{
    QList<ScriptedPrompter::Box> boxes;
    for (const ScriptedPrompter::Box &box : prompter.boxes()) {
        if (box.kind == kind)
            boxes.append(box);
    }
    return boxes;
}

// Selects by caption alone, whatever the kind, so a question with any other caption is not
// counted.
QList<ScriptedPrompter::Box> OverwriteQuestions(const ScriptedPrompter &prompter)
{
    QList<ScriptedPrompter::Box> questions;
    for (const ScriptedPrompter::Box &box : prompter.boxes()) {
        if (box.caption == kOverwriteCaption)
            questions.append(box);
    }
    return questions;
}

/// Replaces the memo's whole text by typing, as the user would.
void TypeOver(TMainForm &form, const QString &text)
{
    // The typed text replaces the selection, so after one TypeText the memo holds only the new
    // text; on an empty memo it is simply inserted.
    form.MainMemo->selectAll();
    TypeText(form.MainMemo, text);
}

void AppendTyped(TMainForm &form, const QString &text)
{
    // With the cursor at the end, typing appends after the last character without touching the
    // rest.
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, text);
}

/// What a window in a child process (as an ordinary user) reports back.
struct ChildState
{
    // Set only when the child cannot enter a user namespace; the parent then skips the row instead
    // of failing it.
    bool unshareFailed = false;
    bool editMode = false;
    bool trashEnabled = false;
    QString memoText;
    QStringList reports;
    QStringList questions;
    // Parallel to questions: the flags at index i belong to the question at index i.
    QList<unsigned> questionFlags;
};

// QDataStream writes no field names, so this order must match Deserialize exactly; a field added
// to one and not the other shifts every later value.
QByteArray Serialize(const ChildState &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << s.unshareFailed << s.editMode << s.trashEnabled << s.memoText << s.reports << s.questions << s.questionFlags;
    return bytes;
}

// Reads the fields back in Serialize's order.
ChildState Deserialize(const QByteArray &bytes)
{
    ChildState s;
    QDataStream in(bytes);
    in >> s.unshareFailed >> s.editMode >> s.trashEnabled >> s.memoText >> s.reports >> s.questions >> s.questionFlags;
    return s;
}

/// The child of the tests that need an ordinary user (the tests run as root,
/// whom no permission stops): a user namespace makes root one. Arguments: what
/// to do ("save" or "delete"), then the answers to the questions.
QByteArray RunChild(const QStringList &arguments)
{
    ChildState state;
    // Once it is in a new user namespace, the process is no longer root there, so file and folder
    // permissions stop it as they would stop an ordinary user.
    if (::unshare(CLONE_NEWUSER) != 0) {
        state.unshareFailed = true;
        return Serialize(state);
    }
    ScriptedPrompter prompter;
    // The first argument is the verb and is skipped; each later one queues an answer in order, and
    // anything but "yes" becomes No.
    for (const QString &answer : arguments.mid(1))
        prompter.answer(answer == QLatin1String("yes") ? Prompts::IDYES : Prompts::IDNO);
    TMainForm form;
    form.show();
    ExitUnless(QTest::qWaitForWindowExposed(&form), "the board window was not shown");
    // Edit mode comes first: both the save and the delete are done from it.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    if (arguments.value(0) == QLatin1String("save")) {
        // Typing replaces the whole loaded text, so any save writes something other than what was
        // loaded.
        TypeOver(form, QStringLiteral("新しいメモ"));
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    } else {
        // Queued after the scripted answers, so it answers the question that comes after all of
        // them.
        prompter.answer(Prompts::IDYES); // the delete's own question
        QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
    }
    // The state is read right after the click returns, while the window still shows the outcome of
    // that save or delete.
    state.editMode = form.isEditMode();
    state.trashEnabled = form.TrashBtn->isEnabled();
    state.memoText = MemoText::Text(form.MainMemo);
    // Exception boxes become reports and overwrite questions become questions with their flags;
    // every other box is dropped.
    for (const ScriptedPrompter::Box &box : prompter.boxes()) {
        if (box.kind == ScriptedPrompter::Box::Exception) {
            state.reports.append(box.text);
        } else if (box.caption == kOverwriteCaption) {
            state.questions.append(box.text);
            state.questionFlags.append(box.flags);
        }
    }
    // Called only once the state has been gathered, so it cannot affect what is reported.
    form.SetBoardMode(QLatin1Char('M'));
    return Serialize(state);
}

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry the enums and the encoding in
// data rows.
Q_DECLARE_METATYPE(FailedLoad)
Q_DECLARE_METATYPE(Behind)
Q_DECLARE_METATYPE(Replacement)
Q_DECLARE_METATYPE(Unshowable)
Q_DECLARE_METATYPE(BoardFile::Encoding)

class TestBoardIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveAfterFailedLoad_data();
    void saveAfterFailedLoad();
    void saveAfterUnreadableLoad_data();
    void saveAfterUnreadableLoad();
    void nearLimitLfNote_data();
    void nearLimitLfNote();
    void memoFollowsFileInDisplayMode_data();
    void memoFollowsFileInDisplayMode();
    void removedFileKeepsMemo();
    void watchFollowsReplacedFile_data();
    void watchFollowsReplacedFile();
    void unshowableChangeToldOnce_data();
    void unshowableChangeToldOnce();
    void saveAsksWhenFileChangedBehind_data();
    void saveAsksWhenFileChangedBehind();
    void saveAsksWhenFileChangedDuringSave_data();
    void saveAsksWhenFileChangedDuringSave();
    void deleteAsksWhenFileChangedBehind_data();
    void deleteAsksWhenFileChangedBehind();
    void twoWindowsSaveOneAfterTheOther();
    void untouchedSaveKeepsBytes_data();
    void untouchedSaveKeepsBytes();
    void editedSaveKeepsCharacters_data();
    void editedSaveKeepsCharacters();
    void editedNoteKeepsByteOrderMark();
    void editedShiftJisKeepsNecCodes();
    void memoTextSurvivesEditing();
    void lossyNoteToldOnceAndSaveAsks();
    void failedDeleteReported_data();
    void failedDeleteReported();
    void limitsNameWhy_data();
    void limitsNameWhy();
    void finalLineBreakStartsNoLine_data();
    void finalLineBreakStartsNoLine();

private:
    void makeFailedLoad(FailedLoad kind);

    // The board fixture set up before each row and torn down after it; its folder, prompter and
    // window are what the rows use.
    BoardWindowFixture m_board;
};

void TestBoardIntegrity::init()
{
    // Every row starts from the same fixed QDateTime handed to the fixture.
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestBoardIntegrity::cleanup()
{
    ::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0700);
    m_board.tearDown();
}

// Lays down, in place of board.txt, something the window's load must refuse.
void TestBoardIntegrity::makeFailedLoad(FailedLoad kind)
{
    switch (kind) {
    case FailedLoad::TooLarge: {
        QFile file(kBoard);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a note far too large\r\n");
        // resize extends past the written line with zero bytes, to exactly one byte over the size
        // limit.
        QVERIFY(file.resize(BoardFile::MaxBytes + 1));
        break;
    }
    case FailedLoad::TooManyLines:
        // MaxLines CR LF pairs followed by "end" make MaxLines + 1 lines, because the text after
        // the last break is a line of its own.
        m_board.folder->writeFile(kBoard, QByteArray("\r\n").repeated(BoardFile::MaxLines) + "end");
        break;
    case FailedLoad::LineTooLong:
        // One line with no break, one character longer than allowed.
        m_board.folder->writeFile(kBoard, QByteArray(BoardFile::MaxLineLength + 1, 'x'));
        break;
    case FailedLoad::Unreadable:
        m_board.folder->writeFile(kBoard, QStringLiteral("読めないメモ").toUtf8());
        // Mode 0 stops only a process that permission checks apply to, so the rows using this kind
        // run their window in a child process.
        QVERIFY(::chmod("board.txt", 0) == 0);
        break;
    // A FIFO and a directory are not regular files, so the save must never write over them.
    case FailedLoad::Fifo: QVERIFY(::mkfifo("board.txt", 0600) == 0); break;
    case FailedLoad::Directory: QVERIFY(QDir().mkdir(kBoard)); break;
    default: QFAIL(UnknownRow("kind", QString::number(int(kind))).constData());
    }
}

void TestBoardIntegrity::saveAfterFailedLoad_data()
{
    QTest::addColumn<FailedLoad>("kind");
    // The FIFO and directory rows have no overwrite question, so their answer column is never
    // used.
    QTest::addColumn<bool>("asked"); // false: the save is refused outright
    QTest::addColumn<int>("answer");

    QTest::newRow("too large, No") << FailedLoad::TooLarge << true << int(Prompts::IDNO);
    QTest::newRow("too large, Yes") << FailedLoad::TooLarge << true << int(Prompts::IDYES);
    QTest::newRow("too many lines, No") << FailedLoad::TooManyLines << true << int(Prompts::IDNO);
    QTest::newRow("too many lines, Yes") << FailedLoad::TooManyLines << true << int(Prompts::IDYES);
    QTest::newRow("line too long, No") << FailedLoad::LineTooLong << true << int(Prompts::IDNO);
    QTest::newRow("FIFO") << FailedLoad::Fifo << false << int(Prompts::IDYES);
    QTest::newRow("directory") << FailedLoad::Directory << false << int(Prompts::IDYES);
}

void TestBoardIntegrity::saveAfterFailedLoad()
{
    QFETCH(FailedLoad, kind);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    // The failed load is prepared before the window is shown, so the window meets it while
    // starting up.
    makeFailedLoad(kind);
    // lstat rather than stat, so it is the path's own type and inode that are compared, not a link
    // target's.
    struct stat before
    {};
    QCOMPARE(::lstat("board.txt", &before), 0);
    // Only regular files are read here; the FIFO and directory rows keep an empty value that is
    // never compared.
    const QByteArray old = asked ? ReadBoard() : QByteArray();

    TMainForm &form = m_board.showExposed();
    // Exactly one report at start, the failed load; the memo stays empty because nothing was
    // loaded.
    QCOMPARE(BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception).size(), 1);
    QVERIFY(form.MainMemo->document()->isEmpty());
    // Cleared so that every count below sees only the boxes shown by the save.
    m_board.prompter->clear();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    TypeText(form.MainMemo, QStringLiteral("new"));
    // Queued before the click: the scripted prompter answers the save's question from this queue.
    m_board.prompter->answer(answer);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    struct stat after
    {};
    QCOMPARE(::lstat("board.txt", &after), 0);
    if (!asked) {
        // Nothing but a regular file is ever written over.
        const auto reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().text.contains(kBoard) && HasJapanese(reports.first().text),
                 qPrintable(reports.first().text));
        // The same mode and inode: the path is still the same FIFO or directory, neither replaced
        // nor written.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("new"));
        return;
    }
    const auto questions = OverwriteQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    // The question asks with No as default and names both the file and that it could not be
    // loaded.
    QCOMPARE(questions.first().flags, kAskNoDefault);
    QVERIFY2(questions.first().text.contains(kBoard)
                 && questions.first().text.contains(QStringLiteral("読み込めなかった")),
             qPrintable(questions.first().text));
    // No leaves the file's bytes and inode as they were, and keeps the window in edit mode with
    // the typed text.
    if (answer == Prompts::IDNO) {
        QCOMPARE(ReadBoard(), old);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("new"));
    } else {
        // Yes writes exactly the memo's three characters, with no line break added, and leaves
        // edit mode.
        QCOMPARE(ReadBoard(), QByteArray("new"));
        QVERIFY(!form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("new"));
    }
}

void TestBoardIntegrity::saveAfterUnreadableLoad_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << QStringLiteral("no");
    QTest::newRow("Yes, the folder lets nobody write") << QStringLiteral("yes");
}

void TestBoardIntegrity::saveAfterUnreadableLoad()
{
    QFETCH(QString, answer);
    // A mistyped row would otherwise reach the child as a No answer.
    if (answer != u"yes" && answer != u"no")
        QFAIL(UnknownRow("answer", answer).constData());
    makeFailedLoad(FailedLoad::Unreadable);
    // Yes gets as far as the writing, which the folder then refuses.
    QVERIFY(::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0555) == 0);
    const ChildOutcome outcome = RunTestChild({QStringLiteral("save"), answer});
    QVERIFY2(
        !outcome.timedOut && outcome.exited && outcome.exitCode == 0,
        qPrintable(QStringLiteral("child ended with code %1, signal %2").arg(outcome.exitCode).arg(outcome.signal)));
    // The reply holds only what RunChild serialized.
    const ChildState state = Deserialize(outcome.reply);
    if (state.unshareFailed)
        QSKIP("no user namespace here: nothing is unreadable to root");

    QCOMPARE(state.questions.size(), 1);
    QVERIFY2(state.questions.first().contains(QStringLiteral("読み込めなかった")), qPrintable(state.questions.first()));
    QCOMPARE(state.questionFlags.first(), kAskNoDefault);
    // The failed load at start, and for Yes the refused write.
    QCOMPARE(state.reports.size(), answer == QLatin1String("yes") ? 2 : 1);
    QVERIFY(state.editMode);
    QCOMPARE(state.memoText, QStringLiteral("新しいメモ"));
    QVERIFY(::chmod("board.txt", 0600) == 0);
    // Whichever the answer, the note's bytes are those written before the window started.
    QCOMPARE(ReadBoard(), QStringLiteral("読めないメモ").toUtf8());
}

void TestBoardIntegrity::nearLimitLfNote_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("untouched: saved byte for byte") << false;
    QTest::newRow("edited: CR LF would pass the limit, refused") << true;
}

void TestBoardIntegrity::nearLimitLfNote()
{
    QFETCH(bool, edited);
    // As many lines as the memo holds, LF only, just under the byte limit:
    // written with CR LF it would no longer load.
    const qsizetype lines = BoardFile::MaxLines - 1;
    const qsizetype lineBytes = (BoardFile::MaxBytes - 16) / lines;
    QByteArray note = QByteArray(lineBytes - 1, 'n').append('\n').repeated(lines);
    // chop drops the LF after the last line, so the note ends without a final break.
    note.chop(1);
    QVERIFY(note.size() <= BoardFile::MaxBytes);
    QVERIFY(note.size() + lines > BoardFile::MaxBytes);
    m_board.folder->writeFile(kBoard, note);

    TMainForm &form = m_board.showExposed();
    // The note loads without a report, since on disk it is still under the limit.
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    if (edited)
        AppendTyped(form, QStringLiteral("!"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    // In both rows the file still holds the original note: untouched it is written back unchanged,
    // edited the save is refused before writing.
    QCOMPARE(ReadBoard(), note);
    if (!edited) {
        QVERIFY(m_board.prompter->boxes().isEmpty());
        QVERIFY(!form.isEditMode());
        return;
    }
    const auto reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().text.contains(QStringLiteral("大きすぎ")) && reports.first().text.contains(kBoard),
             qPrintable(reports.first().text));
    QVERIFY(form.isEditMode());
    // The refused save keeps the memo, with the typed "!" still after the last letter.
    QVERIFY(MemoText::Text(form.MainMemo).endsWith(QStringLiteral("n!")));
}

void TestBoardIntegrity::memoFollowsFileInDisplayMode_data()
{
    QTest::addColumn<Behind>("how");
    QTest::addColumn<QByteArray>("before"); // empty: no file at start
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("shown");

    const QByteArray old = QStringLiteral("古いメモ").toUtf8();
    // The file has CR LF but the memo shows LF, so the row checks that the reload converts breaks
    // as the first load does.
    const QByteArray fresh = QStringLiteral("新しいメモ\r\n二行目").toUtf8();
    const QString freshShown = QStringLiteral("新しいメモ\n二行目");
    QTest::newRow("rewritten in place") << Behind::RewrittenInPlace << old << fresh << freshShown;
    // Four bytes replaced by four others in place: the file's size and inode stay the same, and
    // only its contents differ.
    QTest::newRow("same size in place") << Behind::RewrittenInPlace << QByteArray("aaaa") << QByteArray("bbbb")
                                        << QStringLiteral("bbbb");
    QTest::newRow("renamed over") << Behind::RenamedOver << old << fresh << freshShown;
    QTest::newRow("another process") << Behind::OtherProcess << old << fresh << freshShown;
    QTest::newRow("created where none was") << Behind::Created << QByteArray() << fresh << freshShown;
    // Shift_JIS, decoded as at start: お知らせ
    QTest::newRow("Shift_JIS") << Behind::RenamedOver << old << QByteArray::fromHex("82a8926d82e782b9")
                               << QStringLiteral("お知らせ");
}

void TestBoardIntegrity::memoFollowsFileInDisplayMode()
{
    QFETCH(Behind, how);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, shown);
    if (!before.isEmpty())
        m_board.folder->writeFile(kBoard, before);

    TMainForm &form = m_board.showExposed();
    // The no-file panel is visible exactly when the window started without a note.
    QCOMPARE(form.PanelNoFile->isVisible(), before.isEmpty());
    // The close deadline and the timer are captured now so the check below can show that a reload
    // does not move or restart them.
    const TDateTime deadline = form.CloseTime;
    const bool counting = form.Timer1->isActive();
    // The watch begins once the window is up.
    QTest::qWait(50);
    Change(how, after);

    // QTRY_COMPARE polls until the watch has reloaded the memo, within its default timeout.
    QTRY_COMPARE(MemoText::Text(form.MainMemo), shown);
    QVERIFY(!form.PanelNoFile->isVisible());
    QVERIFY(!form.isEditMode());
    QCOMPARE(form.CloseTime, deadline);
    QCOMPARE(form.Timer1->isActive(), counting);
    // Following the file in display mode shows no box and writes nothing.
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QCOMPARE(ReadBoard(), after);

    // The note shown now is the one a save compares with: no question.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QCOMPARE(ReadBoard(), after);
}

void TestBoardIntegrity::removedFileKeepsMemo()
{
    m_board.folder->writeFile(kBoard, "still shown");
    TMainForm &form = m_board.showExposed();
    // Waits so the watch is running before the file goes away.
    QTest::qWait(50);
    QVERIFY(QFile::remove(kBoard));
    // Give the watch time to notice; nothing is to change.
    QTest::qWait(400);
    // A removed file leaves the memo showing the last note, and the no-file panel stays hidden.
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("still shown"));
    QVERIFY(!form.PanelNoFile->isVisible());

    // A save of it puts it back only when the user agrees.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // Queued before the click, so the save's question about the removed file gets Yes.
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    const auto questions = OverwriteQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.first().text.contains(QStringLiteral("削除されています")));
    // Yes writes the memo's text back, so the file exists again with the same bytes.
    QCOMPARE(ReadBoard(), QByteArray("still shown"));
}

void TestBoardIntegrity::watchFollowsReplacedFile_data()
{
    QTest::addColumn<Replacement>("how");
    QTest::newRow("renamed over, the old file kept by a second link") << Replacement::RenamedOverSecondLink;
    QTest::newRow("renamed over, the old file held open") << Replacement::RenamedOverOpenFile;
    QTest::newRow("symbolic link, its target removed and made again") << Replacement::LinkTargetMadeAgain;
}

void TestBoardIntegrity::watchFollowsReplacedFile()
{
    QFETCH(Replacement, how);
    const QByteArray first = QStringLiteral("一つ目のメモ").toUtf8();
    if (how == Replacement::LinkTargetMadeAgain) {
        m_board.folder->writeFile(QStringLiteral("notes/real.txt"), first);
        // The relative target is resolved from the link's own folder, so the link points into
        // notes.
        QVERIFY(::symlink("notes/real.txt", "board.txt") == 0);
    } else {
        m_board.folder->writeFile(kBoard, first);
    }
    TMainForm &form = m_board.showExposed();
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("一つ目のメモ"));
    // The watch begins once the first frame is up.
    QTest::qWait(500);

    // Declared outside the switch so that, when opened, it keeps the old inode open until the end
    // of the row; only the open-file row opens it.
    QFile keptOpen(kBoard);
    switch (how) {
    case Replacement::RenamedOverSecondLink:
        // The second link keeps the old inode alive after the rename, so a watch that stayed on it
        // would see no further change.
        QVERIFY(::link("board.txt", "old-board.txt") == 0);
        WriteByRename(QStringLiteral("二つ目のメモ").toUtf8());
        break;
    case Replacement::RenamedOverOpenFile:
        QVERIFY(keptOpen.open(QIODevice::ReadOnly));
        WriteByRename(QStringLiteral("二つ目のメモ").toUtf8());
        break;
    case Replacement::LinkTargetMadeAgain:
        QVERIFY(QFile::remove(QStringLiteral("notes/real.txt")));
        // The target stays removed for a while before it is made again, so the watch sees the link
        // dangling in between.
        QTest::qWait(500);
        m_board.folder->writeFile(QStringLiteral("notes/real.txt"), QStringLiteral("二つ目のメモ").toUtf8());
        break;
    default: QFAIL(UnknownRow("how", QString::number(int(how))).constData());
    }
    // The longer timeout allows for the watch being moved to the new file before the reload.
    QTRY_COMPARE_WITH_TIMEOUT(MemoText::Text(form.MainMemo), QStringLiteral("二つ目のメモ"), 5000);

    // The file now at the path is the one followed: written in place by a shell.
    QTest::qWait(200);
    // Two in-place writes in a row show that the watch now stays on the new file, not only for the
    // first change after the move.
    WriteFromOtherProcess(QStringLiteral("三つ目のメモ").toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(MemoText::Text(form.MainMemo), QStringLiteral("三つ目のメモ"), 5000);
    QTest::qWait(200);
    WriteFromOtherProcess(QStringLiteral("四つ目").toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(MemoText::Text(form.MainMemo), QStringLiteral("四つ目"), 5000);
    // No box at any step; on failure the texts of the boxes are printed.
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(QLatin1Char('\n'))));
    // The old file was never written.
    if (how == Replacement::RenamedOverSecondLink)
        QCOMPARE(m_board.folder->readFile(QStringLiteral("old-board.txt")), first);
    if (how == Replacement::RenamedOverOpenFile)
        QCOMPARE(keptOpen.readAll(), first);
}

void TestBoardIntegrity::unshowableChangeToldOnce_data()
{
    QTest::addColumn<Unshowable>("kind");
    QTest::newRow("past the size limit") << Unshowable::TooLarge;
    QTest::newRow("past the line limit") << Unshowable::TooManyLines;
    QTest::newRow("a FIFO in its place") << Unshowable::Fifo;
}

void TestBoardIntegrity::unshowableChangeToldOnce()
{
    QFETCH(Unshowable, kind);
    m_board.folder->writeFile(kBoard, QStringLiteral("見えているメモ").toUtf8());
    TMainForm &form = m_board.showExposed();
    // Waits until the watch is running before the note is made unshowable.
    QTest::qWait(500);

    // Changed into a note the window cannot show, then changed once more.
    const auto makeUnshowable = [kind](int round) {
        switch (kind) {
        case Unshowable::TooLarge: {
            QFile file(QStringLiteral("board.txt.new"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The new file is empty, so resize fills it with zero bytes up to MaxBytes + 1 +
            // round.
            QVERIFY(file.resize(BoardFile::MaxBytes + 1 + round));
            file.close();
            QVERIFY(::rename("board.txt.new", "board.txt") == 0);
            break;
        }
        case Unshowable::TooManyLines:
            // MaxLines + round CR LF pairs plus "end" make MaxLines + 1 + round lines.
            WriteFromOtherProcess(QByteArray("\r\n").repeated(BoardFile::MaxLines + round) + "end");
            break;
        case Unshowable::Fifo:
            // mkfifo fails on an existing path, so the note is removed first.
            QVERIFY(QFile::remove(kBoard));
            QVERIFY(::mkfifo("board.txt", 0600 - round * 0200) == 0);
            break;
        default: QFAIL(UnknownRow("kind", QString::number(int(kind))).constData());
        }
    };
    makeUnshowable(0);
    // Polls until the watch reports the change, within five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception).isEmpty(), 5000);
    auto reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
    QCOMPARE(reports.size(), 1);
    // The words of the first report, compared below word for word.
    const QString said = reports.first().text;
    {
        // The words of a window started on this file.
        TMainForm started;
        started.show();
        QVERIFY(QTest::qWaitForWindowExposed(&started));
        reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.last().text, said);
        QVERIFY2(said.contains(kBoard) && HasJapanese(said), qPrintable(said));
        // Cleared so the later counts see only what comes after this point.
        m_board.prompter->clear();
    }
    // The first window still shows the last note it could show, in display mode.
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("見えているメモ"));
    QVERIFY(!form.isEditMode());

    // Said once: a further change of the same kind goes unsaid.
    makeUnshowable(1);
    // Long enough for the watch to meet the second change; it is not reported again.
    QTest::qWait(1500);
    QCOMPARE(BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception).size(), 0);
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("見えているメモ"));

    // Entering edit mode says so again: the memo holds an older note.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.last().text, said);
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("見えているメモ"));
    QVERIFY(OverwriteQuestions(*m_board.prompter).isEmpty());
}

void TestBoardIntegrity::saveAsksWhenFileChangedBehind_data()
{
    QTest::addColumn<Behind>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("said"); // in the question

    // Each answer gets a row for every way of changing the note, No rows first; said is the word
    // the question must contain.
    for (const int answer : {int(Prompts::IDNO), int(Prompts::IDYES)}) {
        const char *word = answer == Prompts::IDNO ? "No" : "Yes";
        QTest::addRow("rewritten in place, %s", word)
            << Behind::RewrittenInPlace << answer << QStringLiteral("書き換え");
        QTest::addRow("renamed over, %s", word) << Behind::RenamedOver << answer << QStringLiteral("書き換え");
        QTest::addRow("another process, %s", word) << Behind::OtherProcess << answer << QStringLiteral("書き換え");
        QTest::addRow("deleted, %s", word) << Behind::Deleted << answer << QStringLiteral("削除");
        QTest::addRow("created, %s", word) << Behind::Created << answer << QStringLiteral("作られて");
    }
}

void TestBoardIntegrity::saveAsksWhenFileChangedBehind()
{
    QFETCH(Behind, how);
    QFETCH(int, answer);
    QFETCH(QString, said);
    // The Created rows start with no file, so the change makes one where the window saw none.
    if (how != Behind::Created)
        m_board.folder->writeFile(kBoard, QStringLiteral("最初のメモ").toUtf8());
    const QByteArray other = QStringLiteral("ほかのプログラムのメモ").toUtf8();

    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // The text is typed before the change, so the window is in edit mode when the file changes
    // behind it.
    TypeOver(form, QStringLiteral("私のメモ"));
    Change(how, other);
    // Deleted leaves no file, so an empty value stands for its contents.
    const QByteArray theirs = how == Behind::Deleted ? QByteArray() : other;
    QCOMPARE(ReadBoard(), theirs);

    m_board.prompter->answer(answer);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    const auto questions = OverwriteQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().flags, kAskNoDefault);
    QVERIFY2(questions.first().text.contains(said) && questions.first().text.contains(kBoard),
             qPrintable(questions.first().text));
    // No leaves the other program's note, or its absence, and keeps the window in edit mode with
    // the user's text.
    if (answer == Prompts::IDNO) {
        QCOMPARE(ReadBoard(), theirs);
        QCOMPARE(QFile::exists(kBoard), how != Behind::Deleted);
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("私のメモ"));
    } else {
        // Yes writes the user's text over whatever was there, including a file that had been
        // deleted.
        QCOMPARE(ReadBoard(), QStringLiteral("私のメモ").toUtf8());
        QVERIFY(!form.isEditMode());
    }
}

void TestBoardIntegrity::saveAsksWhenFileChangedDuringSave_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("inPlace"); // else renamed over
    QTest::addColumn<int>("answer");

    // Each encoding gets a No row for a renamed-over rival and one for an in-place rival; only
    // Shift_JIS also has a Yes row.
    const QList<std::pair<const char *, Encoding>> encodings{{"UTF-8", Encoding::Utf8},
                                                             {"UTF-16LE", Encoding::Utf16LE},
                                                             {"Shift_JIS", Encoding::ShiftJis},
                                                             {"EUC-JP", Encoding::EucJp}};
    for (const auto &[name, encoding] : encodings) {
        QTest::addRow("%s, renamed over, No", name) << encoding << false << int(Prompts::IDNO);
        QTest::addRow("%s, written in place, No", name) << encoding << true << int(Prompts::IDNO);
    }
    QTest::addRow("Shift_JIS, renamed over, Yes") << Encoding::ShiftJis << false << int(Prompts::IDYES);
}

void TestBoardIntegrity::saveAsksWhenFileChangedDuringSave()
{
    QFETCH(Encoding, encoding);
    QFETCH(bool, inPlace);
    QFETCH(int, answer);
    // Nearly as large as a note may be: its encoding and checking take long.
    const QString line = QStringLiteral(
        "今日の予定：十時から会議、資料は共有フォルダーにあります。昼は社食、午後は来客対応と報告書の仕上げ。\n");
    // The size of one encoded line, whatever the encoding makes of its break, so the repeat count
    // below is exact.
    const qsizetype lineBytes = BoardFile::Encode(line, encoding).size();
    // Enough lines to come within 64 KiB of the size limit, which leaves room for the prefix typed
    // later.
    const QString note = line.repeated((BoardFile::MaxBytes - 64 * 1024) / lineBytes);
    Encoding used = Encoding::Utf8;
    // Encode reports the encoding it actually used; the check below shows it kept the requested
    // one.
    const QByteArray bytes = BoardFile::Encode(note, encoding, &used);
    QCOMPARE(used, encoding);
    // Over 7 MiB, so the encoding and checking take long enough for the rival to act during the
    // save.
    QVERIFY(bytes.size() > 7 * 1024 * 1024);
    m_board.folder->writeFile(kBoard, bytes);
    const QByteArray theirs = QStringLiteral("ほかのプログラムが保存中に書いたメモ").toUtf8();

    TMainForm &form = m_board.showExposed();
    // The memo holds as many characters as the note, so the whole note was loaded.
    QCOMPARE(MemoText::Text(form.MainMemo).size(), note.size());
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // The prefix goes at the start, so the check below can find it in front of the first line.
    form.MainMemo->moveCursor(QTextCursor::Start);
    TypeText(form.MainMemo, QStringLiteral("追記："));

    // Another process writes the note the moment the save has last read it,
    // while the new note is still being encoded and checked.
    ForkedChild rival([&](const std::function<void()> &ready) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        // On any failure the rival returns without signalling ready, so waitUntilReady does not
        // succeed.
        if (watch < 0 || ::inotify_add_watch(watch, "board.txt", IN_CLOSE_NOWRITE) < 0)
            return;
        // Signalled only once the watch is set, so the parent's save cannot finish a read before
        // the rival is watching; the load at start happened before the watch existed.
        ready();
        alignas(inotify_event) char events[4096];
        // Blocks until the first such close, the save's read.
        if (::read(watch, events, sizeof events) <= 0)
            return;
        // In place truncates the same inode; otherwise the rival writes a side file and renames it
        // over the note.
        const char *name = inPlace ? "board.txt" : "board.txt.rival";
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, theirs.constData(), size_t(theirs.size())) != theirs.size() || ::close(fd) != 0)
            return;
        if (!inPlace)
            ::rename("board.txt.rival", "board.txt");
        // After its change the rival waits until it is killed, and does nothing more.
        for (;;)
            ::pause();
    });
    QVERIFY(rival.waitUntilReady(10000));
    m_board.prompter->answer(answer);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    // The save's click has returned by now, so the rival has either acted or never will.
    rival.kill();

    const auto questions = OverwriteQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().flags, kAskNoDefault);
    QVERIFY2(questions.first().text.contains(QStringLiteral("書き換え")), qPrintable(questions.first().text));
    if (answer == Prompts::IDNO) {
        // No leaves the rival's note on disk and keeps the edited memo.
        QCOMPARE(ReadBoard(), theirs);
        QVERIFY(form.isEditMode());
        QVERIFY(MemoText::Text(form.MainMemo).startsWith(QStringLiteral("追記：今日の予定")));
    } else {
        // Yes writes the typed prefix and the note, encoded in the note's own encoding.
        QCOMPARE(ReadBoard(), BoardFile::Encode(QStringLiteral("追記：") + note, encoding));
        QVERIFY(!form.isEditMode());
    }
    // Only board.txt is left in the folder: no temporary file of the save, nor the rival's side
    // file.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{kBoard});
}

void TestBoardIntegrity::deleteAsksWhenFileChangedBehind_data()
{
    // No other-process row here; said is the word the question must contain.
    QTest::addColumn<Behind>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("said"); // in the question

    for (const int answer : {int(Prompts::IDNO), int(Prompts::IDYES)}) {
        const char *word = answer == Prompts::IDNO ? "No" : "Yes";
        QTest::addRow("rewritten in place, %s", word)
            << Behind::RewrittenInPlace << answer << QStringLiteral("書き換え");
        QTest::addRow("renamed over, %s", word) << Behind::RenamedOver << answer << QStringLiteral("書き換え");
        QTest::addRow("deleted, %s", word) << Behind::Deleted << answer << QStringLiteral("削除されて");
        QTest::addRow("created, %s", word) << Behind::Created << answer << QStringLiteral("作られて");
    }
}

void TestBoardIntegrity::deleteAsksWhenFileChangedBehind()
{
    QFETCH(Behind, how);
    QFETCH(int, answer);
    QFETCH(QString, said);
    if (how != Behind::Created)
        m_board.folder->writeFile(kBoard, QStringLiteral("最初のメモ").toUtf8());
    const QByteArray other = QStringLiteral("ほかのプログラムのメモ").toUtf8();

    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // The memo's text and the trash button's state are captured in edit mode, before the change,
    // to compare after a No.
    const QString shown = MemoText::Text(form.MainMemo);
    const bool trashEnabled = form.TrashBtn->isEnabled();
    Change(how, other);
    const QByteArray theirs = how == Behind::Deleted ? QByteArray() : other;

    m_board.prompter->answer(answer);
    // Queued second, so it answers only if the first question got Yes.
    m_board.prompter->answer(Prompts::IDYES); // the delete's own question
    // The menu entry: the button is off when there was no note to delete.
    form.BoardDelete->trigger();

    // Every Message box: the question about the changed file and, after a Yes, the delete's own
    // question.
    QList<ScriptedPrompter::Box> questions;
    for (const ScriptedPrompter::Box &box : m_board.prompter->boxes()) {
        if (box.kind == ScriptedPrompter::Box::Message)
            questions.append(box);
    }
    QCOMPARE(questions.size(), answer == Prompts::IDYES ? 2 : 1);
    QCOMPARE(questions.first().caption, QStringLiteral("削除確認"));
    QCOMPARE(questions.first().flags, kAskNoDefault);
    QVERIFY2(questions.first().text.contains(said) && questions.first().text.contains(kBoard)
                 && questions.first().text.contains(QStringLiteral("削除してよろしいですか")),
             qPrintable(questions.first().text));
    // The window stays in edit mode whichever the answer.
    QVERIFY(form.isEditMode());
    if (answer == Prompts::IDNO) {
        // No leaves the file as the other program left it, and the memo and the trash button as
        // they were.
        QCOMPARE(ReadBoard(), theirs);
        QCOMPARE(QFile::exists(kBoard), how != Behind::Deleted);
        QCOMPARE(MemoText::Text(form.MainMemo), shown);
        QCOMPARE(form.TrashBtn->isEnabled(), trashEnabled);
    } else {
        // After Yes the second question is the delete's own; the file is then gone, the memo empty
        // and the trash button off.
        QCOMPARE(questions.last().text, QStringLiteral("掲示板メッセージを全て削除してよろしいですか？"));
        QCOMPARE(questions.last().caption, QStringLiteral("掲示板撤去確認"));
        QVERIFY(!QFile::exists(kBoard));
        QVERIFY(MemoText::Text(form.MainMemo).isEmpty());
        QVERIFY(!form.TrashBtn->isEnabled());
    }
}

void TestBoardIntegrity::twoWindowsSaveOneAfterTheOther()
{
    m_board.folder->writeFile(kBoard, QStringLiteral("朝のメモ").toUtf8());
    TMainForm &first = m_board.showExposed();
    // A second window on the same note, on the stack, so it is destroyed at the end of the row.
    TMainForm second;
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));

    QTest::mouseClick(first.EditBtn, Qt::LeftButton);
    QTest::mouseClick(second.EditBtn, Qt::LeftButton);
    TypeOver(first, QStringLiteral("一つ目の窓"));
    TypeOver(second, QStringLiteral("二つ目の窓"));

    // The first save asks nothing, because the file still holds what both windows loaded.
    QTest::mouseClick(first.SaveBtn, Qt::LeftButton);
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QCOMPARE(ReadBoard(), QStringLiteral("一つ目の窓").toUtf8());

    // The second finds the first one's note on disk: No keeps it.
    m_board.prompter->answer(Prompts::IDNO);
    QTest::mouseClick(second.SaveBtn, Qt::LeftButton);
    // The second window's save finds a note it did not load and asks; No keeps the file.
    QCOMPARE(OverwriteQuestions(*m_board.prompter).size(), 1);
    QCOMPARE(ReadBoard(), QStringLiteral("一つ目の窓").toUtf8());
    QVERIFY(second.isEditMode());
    QCOMPARE(MemoText::Text(second.MainMemo), QStringLiteral("二つ目の窓"));

    // Yes, asked again, writes it.
    m_board.prompter->clear();
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(second.SaveBtn, Qt::LeftButton);
    QCOMPARE(OverwriteQuestions(*m_board.prompter).size(), 1);
    QCOMPARE(ReadBoard(), QStringLiteral("二つ目の窓").toUtf8());

    // The first window, in display mode, follows.
    QTRY_COMPARE(MemoText::Text(first.MainMemo), QStringLiteral("二つ目の窓"));
    // The second window is set this way before it is destroyed.
    second.SetBoardMode(QLatin1Char('M'));
}

void TestBoardIntegrity::untouchedSaveKeepsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Each row is a note a decode and re-encode could change; saved untouched, it must come back
    // byte for byte.
    QTest::newRow("no-break space") << QStringLiteral("10\u00A0時\r\n会議").toUtf8();
    QTest::newRow("line separator") << QStringLiteral("上\u2028下").toUtf8();
    QTest::newRow("paragraph separator") << QStringLiteral("段落一\u2029段落二\r\n三").toUtf8();
    QTest::newRow("noncharacters U+FDD0, U+FDD1") << QStringLiteral("a\uFDD0b\uFDD1c").toUtf8();
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("メモ\r\n").toUtf8();
    QTest::newRow("lone LF and lone CR") << QByteArray("one\ntwo\rthree\r\n");
    QTest::newRow("tab, no final line break") << QByteArray("a\tb");
    // お知らせ in Shift_JIS, then the NEC-selected IBM codes of 纊 and ⅰ
    // (ED40, EEEF): loading maps them to the IBM codes FA5C and FA40.
    QTest::newRow("Shift_JIS, NEC-selected IBM codes") << QByteArray::fromHex("82a8926d82e782b9ed40eeef");
    // An explicit length, because a QByteArray built from a string literal alone stops at the
    // first NUL.
    QTest::newRow("NUL inside") << QByteArray("shown\0hidden", 12);
}

void TestBoardIntegrity::untouchedSaveKeepsBytes()
{
    QFETCH(QByteArray, bytes);
    m_board.folder->writeFile(kBoard, bytes);
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    // An untouched save asks no overwrite question, even for the note with a NUL that the memo
    // cannot fully show.
    QCOMPARE(OverwriteQuestions(*m_board.prompter).size(), 0);
    QCOMPARE(ReadBoard(), bytes);
}

void TestBoardIntegrity::editedSaveKeepsCharacters_data()
{
    QTest::addColumn<QString>("text");
    // Characters that QTextDocument::toPlainText would turn into a space or a line break.
    QTest::newRow("no-break space") << QStringLiteral("10\u00A0時");
    QTest::newRow("line separator") << QStringLiteral("上\u2028下");
    QTest::newRow("paragraph separator") << QStringLiteral("段落一\u2029段落二\n三");
    // Qt's text document uses these two noncharacters internally to mark frames, so they must
    // survive as ordinary text.
    QTest::newRow("noncharacters U+FDD0, U+FDD1") << QStringLiteral("a\uFDD0b\uFDD1c");
}

void TestBoardIntegrity::editedSaveKeepsCharacters()
{
    QFETCH(QString, text);
    m_board.folder->writeFile(kBoard, BoardFile::Encode(text, Encoding::Utf8));
    TMainForm &form = m_board.showExposed();
    // The memo gives back exactly the characters loaded.
    QCOMPARE(MemoText::Text(form.MainMemo), text);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    AppendTyped(form, QStringLiteral("追記"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    // After an edit the file is the plain UTF-8 encoding of the loaded text plus the typed one.
    QCOMPARE(ReadBoard(), BoardFile::Encode(text + QStringLiteral("追記"), Encoding::Utf8));
    QCOMPARE(MemoText::Text(form.MainMemo), text + QStringLiteral("追記"));
}

void TestBoardIntegrity::editedNoteKeepsByteOrderMark()
{
    const QByteArray bom("\xEF\xBB\xBF");
    m_board.folder->writeFile(kBoard, bom + QStringLiteral("メモ").toUtf8());
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    AppendTyped(form, QStringLiteral("追記"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    // The byte-order mark is kept on disk after the edit, though the memo does not show it.
    QCOMPARE(ReadBoard(), bom + QStringLiteral("メモ追記").toUtf8());
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("メモ追記"));
}

void TestBoardIntegrity::editedShiftJisKeepsNecCodes()
{
    // お知らせ, then 纊 and ⅰ by their NEC-selected IBM codes ED40 and EEEF,
    // as Windows writes them; a character typed after them: あ (82A0).
    const QByteArray note = QByteArray::fromHex("82a8926d82e782b9ed40eeef");
    m_board.folder->writeFile(kBoard, note);
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    AppendTyped(form, QStringLiteral("あ"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    // The loaded codes are written as they were, not as the codes loading maps them to, and only
    // the typed character is added.
    QCOMPARE(ReadBoard(), note + QByteArray::fromHex("82a0"));
}

void TestBoardIntegrity::memoTextSurvivesEditing()
{
    // A line split, joined and split back, with its break kept where it belongs.
    const QString text = QStringLiteral("abc\u2029def\nghi");
    TMainForm &form = m_board.showExposed();
    MemoText::SetText(form.MainMemo, text);
    QCOMPARE(MemoText::Text(form.MainMemo), text);
    // Three blocks: the paragraph separator and the LF both break blocks in the document, yet Text
    // tells them apart.
    QCOMPARE(form.MainMemo->document()->blockCount(), 3);

    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTextCursor cursor(form.MainMemo->document());
    // Position 1 lies between 'a' and 'b', so Return splits the first line there, and Text reports
    // the new break as LF.
    cursor.setPosition(1);
    form.MainMemo->setTextCursor(cursor);
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("a\nbc\u2029def\nghi"));
    // Backspace removes that break, and the original text, with its paragraph separator, comes
    // back.
    QTest::keyClick(form.MainMemo, Qt::Key_Backspace);
    QCOMPARE(MemoText::Text(form.MainMemo), text);
    form.MainMemo->moveCursor(QTextCursor::Start);
    // At the end of the first block, so Return's new break goes before the existing separator and
    // the separator stays where it was.
    form.MainMemo->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("abc\n\u2029def\nghi"));
    // Undo removes the typed break and leaves the original text again.
    form.MainMemo->undo();
    QCOMPARE(MemoText::Text(form.MainMemo), text);
}

void TestBoardIntegrity::lossyNoteToldOnceAndSaveAsks()
{
    const QByteArray bytes("shown\0hidden", 12);
    m_board.folder->writeFile(kBoard, bytes);
    TMainForm &form = m_board.showExposed();
    // The memo shows the note only up to the NUL.
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("shown"));
    // One notice, under its own caption and naming the file, tells the user the note is shown in
    // part.
    const auto notices = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Message);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().caption, QStringLiteral("掲示板表示注意"));
    QVERIFY2(notices.first().text.contains(kBoard), qPrintable(notices.first().text));

    // Told once: not again when the same note is shown again.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QCOMPARE(m_board.prompter->boxes().size(), 1);

    // Edited, its save asks; No keeps the file and the text.
    AppendTyped(form, QStringLiteral("!"));
    // The edited save asks; No keeps the file, with its hidden part, and the edited memo.
    m_board.prompter->answer(Prompts::IDNO);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    const auto questions = OverwriteQuestions(*m_board.prompter);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().flags, kAskNoDefault);
    QCOMPARE(ReadBoard(), bytes);
    QVERIFY(form.isEditMode());
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("shown!"));

    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    // Yes writes only what the memo holds, so the part after the NUL is gone.
    QCOMPARE(ReadBoard(), QByteArray("shown!"));
    QVERIFY(!form.isEditMode());
}

void TestBoardIntegrity::failedDeleteReported_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // else a folder named board.txt
    QTest::newRow("folder named board.txt") << false;
    QTest::newRow("read-only folder") << true;
}

void TestBoardIntegrity::failedDeleteReported()
{
    QFETCH(bool, readOnlyFolder);
    ChildState state;
    // A read-only folder stops only a process that permission checks apply to, so this row runs
    // its window in a child process.
    if (readOnlyFolder) {
        m_board.folder->writeFile(kBoard, QStringLiteral("消せないメモ").toUtf8());
        QVERIFY(::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0555) == 0);
        const ChildOutcome outcome = RunTestChild({QStringLiteral("delete")});
        QVERIFY2(!outcome.timedOut && outcome.exited && outcome.exitCode == 0, "the child failed");
        state = Deserialize(outcome.reply);
        if (state.unshareFailed)
            QSKIP("no user namespace here: a read-only folder cannot stop root");
        // The refused delete keeps the note both in the memo and on disk.
        QCOMPARE(state.memoText, QStringLiteral("消せないメモ"));
        QCOMPARE(ReadBoard(), QStringLiteral("消せないメモ").toUtf8());
    } else {
        // A directory named board.txt, with a file inside, is what the delete meets.
        QVERIFY(QDir().mkdir(kBoard));
        // The file inside shows below that the directory's contents were left alone.
        m_board.folder->writeFile(kBoard + QStringLiteral("/inside.txt"), "kept");
        TMainForm &form = m_board.showExposed();
        // Clears the report shown at start for the directory, so the count below sees only the
        // delete's.
        m_board.prompter->clear();
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        TypeText(form.MainMemo, QStringLiteral("typed"));
        // Yes to the delete's own question, so the delete is actually attempted.
        m_board.prompter->answer(Prompts::IDYES);
        QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
        // The same fields the child fills, so the checks below hold for both rows.
        state.editMode = form.isEditMode();
        state.trashEnabled = form.TrashBtn->isEnabled();
        state.memoText = MemoText::Text(form.MainMemo);
        for (const auto &box : BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception))
            state.reports.append(box.text);
        QCOMPARE(state.memoText, QStringLiteral("typed"));
        QCOMPARE(m_board.folder->readFile(kBoard + QStringLiteral("/inside.txt")), QByteArray("kept"));
    }
    // Exactly one report, naming the file; the window stays in edit mode with the trash button on,
    // so the user can try again.
    QCOMPARE(state.reports.size(), 1);
    QVERIFY2(state.reports.first().contains(kBoard) && state.reports.first().contains(QStringLiteral("削除できません")),
             qPrintable(state.reports.first()));
    QVERIFY(state.editMode);
    QVERIFY(state.trashEnabled);
}

void TestBoardIntegrity::limitsNameWhy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("saveSentence"); // how the refused save begins

    // MaxBytes / 3 + 1 copies of a character that takes three bytes in UTF-8 come to between one
    // and three bytes over the limit, before the 100 breaks are even counted.
    QTest::newRow("bytes") << QString(BoardFile::MaxBytes / 3 + 1, QChar(0x3042))
            + QString(QLatin1Char('\n')).repeated(100)
                           << QStringLiteral("大きすぎ")
                           << QStringLiteral("メモが大きすぎるため、board.txt に保存できません（8 MB まで）");
    // The last of them begins after the last break.
    QTest::newRow("lines") << QString(BoardFile::MaxLines, QLatin1Char('\n')) + QLatin1Char('x')
                           << QStringLiteral("行が多すぎ")
                           << QStringLiteral("メモの行が多すぎるため、board.txt に保存できません（100000 行まで）");
    // One character over the line limit; chopped, the line is exactly at the limit.
    QTest::newRow("line length") << QString(BoardFile::MaxLineLength + 1, QLatin1Char('x'))
                                 << QStringLiteral("長すぎる行")
                                 << QStringLiteral("メモに長すぎる行があるため、board.txt に保存できません（");
}

void TestBoardIntegrity::limitsNameWhy()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QFETCH(QString, saveSentence);
    // Refused when saving, before anything is written ...
    m_board.folder->writeFile(kBoard, "kept");
    QString saveError;
    try {
        SaveAsTheWindow(text);
    } catch (const NoteriaError &error) {
        // The refusal arrives as a NoteriaError whose message names the reason and the file.
        saveError = error.message();
    }
    QVERIFY2(saveError.contains(why) && saveError.contains(kBoard), qPrintable(saveError));
    QVERIFY2(saveError.startsWith(saveSentence), qPrintable(saveError));
    QCOMPARE(ReadBoard(), QByteArray("kept"));
    // No file was added in the folder either: the refusal comes before anything is written.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{kBoard});

    // ... and when loading the same text written by another program.
    m_board.folder->writeFile(kBoard, BoardFile::Encode(text, Encoding::Utf8));
    QString loadError;
    try {
        BoardFile::Load();
    } catch (const NoteriaError &error) {
        loadError = error.message();
    }
    QVERIFY2(loadError.contains(why) && loadError.contains(kBoard), qPrintable(loadError));

    // One character less of the same shape fits.
    text.chop(1);
    // The byte row is skipped: losing one break still leaves it over the limit, as its characters
    // alone already are.
    if (why != QStringLiteral("大きすぎ")) {
        SaveAsTheWindow(text);
        QCOMPARE(BoardFile::Load().text, text);
    }
}

void TestBoardIntegrity::finalLineBreakStartsNoLine_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<bool>("refused");

    // MaxLines lines of "x", each ended by CR LF.
    const QByteArray lines = QByteArray("x\r\n").repeated(BoardFile::MaxLines);
    QTest::newRow("100 000 lines, each ending in a line break") << lines << false;
    QTest::newRow("100 000 lines, the last without one") << lines.chopped(2) << false;
    // One 'x' after the last break is one line more, so the load is refused.
    QTest::newRow("100 001 lines") << lines + "x" << true;
}

void TestBoardIntegrity::finalLineBreakStartsNoLine()
{
    QFETCH(QByteArray, note);
    QFETCH(bool, refused);
    m_board.folder->writeFile(kBoard, note);
    TMainForm &form = m_board.showExposed();
    const auto reports = BoxesOf(*m_board.prompter, ScriptedPrompter::Box::Exception);
    if (refused) {
        // The refused row shows only its report, naming too many lines.
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().text.contains(QStringLiteral("行が多すぎ")), qPrintable(reports.first().text));
        return;
    }
    QVERIFY2(reports.isEmpty(), qPrintable(reports.value(0).text));
    // A final break adds an empty block in the document without counting as a line, so both rows
    // load, with MaxLines + 1 or MaxLines blocks.
    QCOMPARE(form.MainMemo->document()->blockCount(),
             note.endsWith('\n') ? BoardFile::MaxLines + 1 : BoardFile::MaxLines);

    // Saved the same way: edited, the same count of lines goes back.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->moveCursor(QTextCursor::Start);
    // One character at the start adds no line, so the save keeps the same line count.
    TypeText(form.MainMemo, QStringLiteral("a"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY2(m_board.prompter->boxes().isEmpty(), qPrintable(m_board.prompter->texts().join(QLatin1Char('\n'))));
    QVERIFY(!form.isEditMode());
    // The note goes back exactly, with its CR LF breaks and its final break or the lack of one.
    QCOMPARE(ReadBoard(), "a" + note);
}

int main(int argc, char *argv[])
{
    // RunChild, whose serialized ChildState the read-only rows deserialize, is passed in with the
    // test class and the application type.
    return TestMainWithChildren<TestBoardIntegrity, QApplication>(argc, argv, RunChild);
}
#include "tst_boardintegrity.moc"
