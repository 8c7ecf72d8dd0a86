// Edited text that a close could not ask about: a signal (log-out, shutdown,
// Ctrl+C) keeps it as a draft, the next start in the same folder offers it
// back; a session manager that lets the program ask gets the close question.
#include "board/BoardMemo.h"
#include "board/DraftFile.h"
#include "board/DraftOffer.h"
#include "board/MainUnit.h"
#include "board/MemoText.h"
#include "platform/MessageBoxPrompter.h"
#include "platform/SessionEnd.h"
#include "platform/SystemCloseSignals.h"
#include "support/BoardWindowFixture.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDialogs.h"
#include "support/TypeText.h"
#include "support/Watchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>

namespace {

// Tests how edited board text survives a close that cannot ask first (a signal, the display going
// away, a session end with no interaction) as a draft, and how the next start in the same folder
// offers it back or reports it. Each row writes board.txt into the fixture folder, drives a
// TMainForm through DraftOffer::ShowBoardWindow, the edit button and typing, closes it with
// closeFromSystem, close or commitSessionData, then checks DraftFile::FindFor and the boxes the
// scripted prompter recorded. Rows that need a real signal or exit(1) start this binary again as a
// child, with RunChild as its entry, and wait for the child's "ready" file in the shared folder
// before acting. Answers to a box must be queued on the prompter before the call that shows it.
const QString kBoard = QStringLiteral("board.txt");
// The note as stored on disk, with a CRLF ending; the memo shows it with a bare \n, as the
// expected texts below show, and a save writes CRLF back.
const QByteArray kNote = QStringLiteral("朝のメモ\r\n").toUtf8();
// The whole close question, compared exactly, so any change to the program's wording must be
// copied here.
const QString kCloseQuestion = QStringLiteral("編集作業中ですが、強制終了しますか？（変更内容は破棄されます）");
// Caption of the question that offers a draft at start, compared exactly.
const QString kRestoreCaption = QStringLiteral("下書きの復元");
// Caption of the warning shown when the file at this folder's draft path cannot be used.
const QString kReportCaption = QStringLiteral("下書きの読み込みエラー");

/// Answers through the scripted prompter and notes, for each box, whether the
/// board window was already on screen.
class WatchingPrompter final : public Prompts::Prompter
{
public:
    // Installs itself as the global prompter for its lifetime; the destructor puts back the
    // wrapped scripted prompter, not whatever was installed before.
    explicit WatchingPrompter(ScriptedPrompter &inner)
        : m_inner(inner)
    {
        Prompts::Prompter::install(this);
    }
    ~WatchingPrompter() override { Prompts::Prompter::install(&m_inner); }

    // Records MainForm's visibility before forwarding, so windowShown holds one entry per box in
    // asking order; a null MainForm counts as not shown.
    int messageBox(const QString &text, const QString &caption, unsigned flags) override
    {
        windowShown.append(MainForm && MainForm->isVisible());
        return m_inner.messageBox(text, caption, flags);
    }
    // Messages and exceptions are forwarded without a windowShown entry, so the list lines up with
    // the boxes only.
    void showMessage(const QString &text) override { m_inner.showMessage(text); }
    void showException(const QString &text) override { m_inner.showException(text); }

    QList<bool> windowShown;

private:
    // Held by reference: the scripted prompter must outlive this wrapper.
    ScriptedPrompter &m_inner;
};

/// The session manager's side of a log-out, as the program sees it.
struct FakeSessionEnd final : SessionEndRequest
{
    explicit FakeSessionEnd(bool interaction)
        : interaction(interaction)
    {}
    // Runs whileWaiting first, so a test can act where a real session manager would make the
    // program wait, and only then reports whether interaction is allowed.
    bool allowsInteraction() override
    {
        // The manager makes the program wait for its turn; events go on.
        if (whileWaiting)
            whileWaiting();
        return interaction;
    }
    // The counters let tests check that a log-out is cancelled only after the user says No, and
    // released only after a question answered Yes.
    void cancel() override { ++cancels; }
    void release() override { ++releases; }

    bool interaction;
    // Empty by default; signalWhileTheSessionManagerMakesItWait sets it to close the window from
    // inside allowsInteraction.
    std::function<void()> whileWaiting;
    int cancels = 0;
    int releases = 0;
};

/// The program's start in a child process: the window with the signals wired
/// as the program wires them, then edit mode with `typed` added at the end.
/// Tells the parent it is ready with a file; ends when the window closes.
/// The program's start in a child process with the real message boxes: tells
/// the parent it is ready once the start's box is open, and ends when a
/// signal closes it. Replies whether the window was shown.
QByteArray RunChildWithABoxOpen()
{
    // Real message boxes, so the start's question runs its own modal loop and the parent's signal
    // arrives while the program sits inside it.
    Prompts::MessageBoxPrompter boxes;
    Prompts::Prompter::install(&boxes);
    TMainForm form;
    const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
    // Polls every 10 ms and writes the ready file only once a modal box is up, so the parent's
    // SIGTERM cannot land before the box opens.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&look] {
        if (!QApplication::activeModalWidget())
            return;
        look.stop();
        // An empty file in the current folder, which is the fixture folder the parent polls.
        QFile ready(QStringLiteral("ready"));
        (void)ready.open(QIODevice::WriteOnly);
    });
    look.start(10);
    // Blocks inside the start box; when the signal ends the start there, it returns false, exec is
    // skipped and the reply is "not shown".
    const bool shown = DraftOffer::ShowBoardWindow(form);
    if (shown)
        QApplication::exec();
    // Uninstalled before boxes goes out of scope, so no prompter pointer outlives its object.
    Prompts::Prompter::install(nullptr);
    return shown ? "shown" : "not shown";
}

// Entry of every child process: a first argument of "box-open" selects the real-box start,
// otherwise it is the text to type and the second argument is "signal" or "display-gone".
QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == u"box-open")
        return RunChildWithABoxOpen();
    // Nothing is queued on this prompter; the reply counts its boxes, so the parent can check that
    // a close by signal asked nothing ("closed 0 boxes").
    ScriptedPrompter prompter;
    TMainForm form;
    const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
    // Set before the window is shown; the display-gone row keeps its draft only through this,
    // since that path ends in exit(1) rather than a signal.
    DraftOffer::KeepDraftWhenTheDisplayGoes();
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // Typed at the end, so the draft text is the note followed by the typed text, as the parent
    // expects.
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, arguments.value(0));
    // What Qt does when the connection to the X server or the Wayland
    // compositor breaks: exit(1) from inside the event loop.
    if (arguments.value(1) == u"display-gone")
        QTimer::singleShot(0, [] { std::exit(1); });
    // Written only after typing, so the parent's signal cannot reach the child before the edited
    // text exists.
    QFile ready(QStringLiteral("ready"));
    (void)ready.open(QIODevice::WriteOnly);
    ready.close();
    QApplication::exec();
    // Reached after the signal closed the window and exec returned.
    return QStringLiteral("closed %1 boxes").arg(prompter.boxes().size()).toUtf8();
}

} // namespace

// QtTest runs each _data function, then the test once per row, with init before and cleanup after
// each row.
class TestDrafts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void draftAfterSignalIsOfferedAtNextStart_data();
    void draftAfterSignalIsOfferedAtNextStart();
    void draftOfAnotherFolderIsNotOffered_data();
    void draftOfAnotherFolderIsNotOffered();
    void unusableDraftIsReportedAndKept_data();
    void unusableDraftIsReportedAndKept();
    void sessionEnd_data();
    void sessionEnd();
    void signalWhileTheSessionManagerMakesItWait();
    void draftsOfTwoWindowsInOneFolder();
    void restoreQuestionWithTheRealBox_data();
    void restoreQuestionWithTheRealBox();
    void restoredDraftOverAChangedNote_data();
    void restoredDraftOverAChangedNote();
    void draftOnlyOfTextThatDiffers_data();
    void draftOnlyOfTextThatDiffers();
    void draftOfTheRunGoesWithItsText_data();
    void draftOfTheRunGoesWithItsText();
    void signalWhileAStartBoxIsOpen_data();
    void signalWhileAStartBoxIsOpen();
    void folderRemovedWhileEditing();
    void draftThatCouldNotBeWrittenIsSaid();

private:
    /// A window of this folder edits the note to `typed` + the note and is
    /// closed by a signal: its draft is left for the next start.
    void leaveDraft(const QString &typed);

    // Holds the folder, the scripted prompter and the current form; tearDown in cleanup disposes
    // of all of them.
    BoardWindowFixture m_board;
};

void TestDrafts::init()
{
    // Each row starts with the same fixed clock and Japanese regional settings.
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestDrafts::cleanup()
{
    m_board.tearDown();
}

void TestDrafts::draftAfterSignalIsOfferedAtNextStart_data()
{
    // The child is told "display-gone" when this is 0, and the test then waits for its exit
    // instead of sending a signal.
    QTest::addColumn<int>("signal"); // 0: the display goes away instead
    QTest::addColumn<QString>("typed");
    // 0 queues no answer; only the untouched row uses it, where no box may appear.
    QTest::addColumn<int>("answer");
    // The tab must come back unchanged from the draft, since the draft text is compared whole.
    const QString typed = QStringLiteral("・牛乳を買う\t(2本)");
    QTest::newRow("SIGTERM, restored") << SIGTERM << typed << int(Prompts::IDYES);
    QTest::newRow("SIGHUP, discarded") << SIGHUP << typed << int(Prompts::IDNO);
    QTest::newRow("SIGINT, restored") << SIGINT << typed << int(Prompts::IDYES);
    QTest::newRow("display gone, restored") << 0 << typed << int(Prompts::IDYES);
    // Esc or the close box: the draft stays for the next start.
    QTest::newRow("SIGTERM, left unanswered") << SIGTERM << typed << int(Prompts::IDCANCEL);
    // Edit mode opened but nothing typed: nothing to keep, nothing offered.
    QTest::newRow("SIGTERM, untouched") << SIGTERM << QString() << 0;
}

void TestDrafts::draftAfterSignalIsOfferedAtNextStart()
{
    QFETCH(int, signal);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    // Written before the child starts; the child opens the same file from the shared folder.
    m_board.folder->writeFile(kBoard, kNote);

    QProcess child;
    StartTestChild(child, {typed, signal ? QStringLiteral("signal") : QStringLiteral("display-gone")});
    if (signal) {
        // Waits up to 30 s for the ready file, so the signal lands after the typing.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_board.folder->filePath(QStringLiteral("ready"))), 30000);
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    }
    const ChildOutcome outcome = WaitForTestChild(child);
    if (signal) {
        // After a signal the child leaves its event loop normally: exit code 0 and no box asked.
        QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.reply.constData());
        QCOMPARE(outcome.reply, QByteArray("closed 0 boxes"));
    } else {
        QVERIFY(outcome.exited);
        // The display-gone path ends through exit(1), so no reply is compared.
        QCOMPARE(outcome.exitCode, 1);
    }
    // In every row board.txt stays as it was: the close keeps the edit only in the draft.
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    // The parent's current folder is the child's, so CurrentFolder names the folder the child's
    // draft was written for.
    const QString folder = DraftFile::CurrentFolder();
    const DraftFile::Found draft = DraftFile::FindFor(folder);
    // The draft holds memo text with \n endings, note first and typed text after.
    const QString draftText = QStringLiteral("朝のメモ\n") + typed;
    if (typed.isEmpty()) {
        QCOMPARE(draft.status, DraftFile::Found::None);
        // Edit mode without a change writes nothing, and does not even need to leave an empty
        // drafts directory.
        QVERIFY(!QDir(DraftFile::Directory()).exists() || QDir(DraftFile::Directory()).isEmpty());
    } else {
        QCOMPARE(draft.status, DraftFile::Found::Draft);
        QCOMPARE(draft.content.text, draftText);
        QCOMPARE(draft.content.folder, folder);
        // Drafts lie in the drafts directory under the fixture folder's state path.
        QVERIFY(draft.path.startsWith(m_board.folder->filePath(QStringLiteral(".local/state/mivaro/Noteria/drafts/"))));
        // The note may be private: only its owner reads the draft.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // Both the draft and its directory must have no group or other bits set.
        QCOMPARE(QFile::permissions(draft.path) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(DraftFile::Directory()) & others, QFileDevice::Permissions());
    }

    // The next start in the same folder.
    WatchingPrompter watching(*m_board.prompter);
    if (answer)
        m_board.prompter->answer(answer);
    // Kept in the fixture so cleanup tears this form down.
    m_board.form = std::make_unique<TMainForm>();
    TMainForm &form = *m_board.form;
    DraftOffer::ShowBoardWindow(form);

    const auto &boxes = m_board.prompter->boxes();
    if (typed.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
        QVERIFY(!form.isEditMode());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, kRestoreCaption);
    // Yes/No with Esc allowed as a third way out, which answers IDCANCEL.
    QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_ESCAPECANCELS));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("下書き")), qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("「朝のメモ」")), qPrintable(boxes.first().text));
    // Asked before the window is on screen.
    QCOMPARE(watching.windowShown, QList<bool>{false});
    QVERIFY(form.isVisible());
    // Only いいえ removes the draft; restored, it stays until the text is
    // saved. board.txt is as it was.
    QCOMPARE(QFile::exists(draft.path), answer != Prompts::IDNO);
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    if (answer == Prompts::IDYES) {
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), draftText);
        // Restored text is changed text: closing asks, and No keeps it.
        m_board.prompter->answer(Prompts::IDNO);
        form.close();
        QCOMPARE(m_board.prompter->boxes().size(), 2);
        QCOMPARE(m_board.prompter->boxes().last().text, kCloseQuestion);
        QVERIFY(form.isVisible());
        // Saving writes the restored text with a CRLF note line and removes the draft.
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        QVERIFY(!form.isEditMode());
        QCOMPARE(m_board.folder->readFile(kBoard), (QStringLiteral("朝のメモ\r\n") + typed).toUtf8());
        QCOMPARE(DraftFile::FindFor(folder).status, DraftFile::Found::None);
    } else if (answer == Prompts::IDCANCEL) {
        QVERIFY(!form.isEditMode());
        // The first form goes first, then a fresh start with No queued must see the same restore
        // question a second time.
        m_board.form.reset();
        m_board.prompter->answer(Prompts::IDNO);
        TMainForm again;
        DraftOffer::ShowBoardWindow(again);
        QCOMPARE(m_board.prompter->boxes().size(), 2);
        QCOMPARE(m_board.prompter->boxes().last().caption, kRestoreCaption);
        QCOMPARE(DraftFile::FindFor(folder).status, DraftFile::Found::None);
    } else {
        QVERIFY(!form.isEditMode());
        // After いいえ the window shows the note as it is on disk.
        QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("朝のメモ\n"));
    }
}

void TestDrafts::draftOfAnotherFolderIsNotOffered_data()
{
    // false writes a valid draft for the other folder in its own place; true writes one naming the
    // other folder at this folder's draft path.
    QTest::addColumn<bool>("inThisFoldersPlace");
    // A draft written in another folder.
    QTest::newRow("another folder's draft") << false;
    // A file in this folder's place that names another folder: a moved
    // folder's draft, or two paths with one hash.
    QTest::newRow("another folder named inside") << true;
}

void TestDrafts::draftOfAnotherFolderIsNotOffered()
{
    QFETCH(bool, inThisFoldersPlace);
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::CurrentFolder();
    const QString other = m_board.folder->filePath(QStringLiteral("elsewhere"));
    // The other folder has to exist for its draft to be a draft of a real folder.
    QVERIFY(QDir().mkpath(other));
    QString path;
    if (inThisFoldersPlace) {
        path = DraftFile::Path(folder);
        QVERIFY(QDir().mkpath(DraftFile::Directory()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Encoded by hand at this folder's path but naming the other folder, so the folder check
        // inside the draft must reject it.
        file.write(DraftFile::Encode({other, QStringLiteral("よそのメモ"), {}}));
    } else {
        QString error;
        // Write returns the path it chose, or nothing with error filled in.
        const auto written = DraftFile::Write({other, QStringLiteral("よそのメモ"), {}}, QString(), &error);
        QVERIFY2(written, qPrintable(error));
        path = *written;
        QVERIFY(path != DraftFile::Path(folder));
    }
    // Bytes kept to prove the start neither changed nor removed the file.
    const QByteArray before = ReadWhole(path);

    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);

    // No box at all: neither an offer nor an error report.
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isEditMode());
    QCOMPARE(MemoText::Text(form.MainMemo), QStringLiteral("朝のメモ\n"));
    QCOMPARE(ReadWhole(path), before);
    // The file still reads as a good draft for the folder it names, so it was passed over for its
    // folder, not for damage.
    QCOMPARE(DraftFile::Read(path, other).status, DraftFile::Found::Draft);
}

void TestDrafts::unusableDraftIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("inItsPlace");
    QTest::addColumn<QString>("says");
    const QString damaged = QStringLiteral("壊れている");
    const QString unreadable = QStringLiteral("読み込めません");
    const QString file = QStringLiteral("file");
    // Filled in with this folder's path by the test.
    const QByteArray good = "Noteria draft 1\nfolder @\n";
    QTest::newRow("empty") << QByteArray() << file << damaged;
    QTest::newRow("not a draft") << QByteArray("just some text\n") << file << damaged;
    // The header says 40 bytes of text but fewer follow before the end of the file.
    QTest::newRow("cut short") << good + "text 40\n下書きの途中で" << file << damaged;
    // The header says 3 bytes, but 6 bytes and a newline follow.
    QTest::newRow("longer than it says") << good + "text 3\nabcdef\n" << file << damaged;
    QTest::newRow("text not UTF-8") << good + "text 4\n\x82\xa0\x82\xa2\n" << file << damaged;
    // A header with a different version number and a note field still gets the damaged wording.
    QTest::newRow("note not said right") << QByteArray("Noteria draft 2\nfolder @\nnote 3\nabc\ntext 1\nx\n") << file
                                         << damaged;
    // Content is unused here: a directory is made at the draft path instead of a file.
    QTest::newRow("a folder in its place") << QByteArray() << QStringLiteral("folder") << unreadable;
    // Opened without waiting for a writer that never comes.
    QTest::newRow("a FIFO in its place") << QByteArray() << QStringLiteral("FIFO") << unreadable;
}

void TestDrafts::unusableDraftIsReportedAndKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, inItsPlace);
    QFETCH(QString, says);
    // Set once, as the path check and the final checks below both depend on it.
    const bool folderInItsPlace = inItsPlace == u"folder";
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::CurrentFolder();
    const QString path = DraftFile::Path(folder);
    QVERIFY(QDir().mkpath(DraftFile::Directory()));
    const QByteArray folderBytes = QFile::encodeName(folder);
    // For a folder path of 20 bytes the line becomes "folder 20", a newline, then the path bytes;
    // encodeName gives bytes, so the count is in bytes, not characters.
    content.replace("folder @\n", "folder " + QByteArray::number(folderBytes.size()) + "\n" + folderBytes + "\n");
    if (folderInItsPlace) {
        QVERIFY(QDir().mkpath(path));
    } else if (inItsPlace == u"FIFO") {
        // A FIFO with owner-only permissions at the draft path.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Bounds the start in every row to 20 s, so an open that blocks on the FIFO fails the test
    // instead of hanging it.
    const Watchdog watchdog(QStringLiteral("the start with a FIFO at the draft"), 20000);

    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);

    const auto &boxes = m_board.prompter->boxes();
    // Exactly one box: the warning, with no restore question after it.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, kReportCaption);
    QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_OK | Prompts::MB_ICONWARNING));
    QVERIFY2(boxes.first().text.contains(says), qPrintable(boxes.first().text));
    // The warning names the path, so the user can find the file that was kept.
    QVERIFY2(boxes.first().text.contains(path), qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains(QStringLiteral("削除せずに残してあります")));
    // Left where it is, as it was; the window starts as always.
    if (folderInItsPlace)
        QVERIFY(QFileInfo(path).isDir());
    else if (inItsPlace == u"FIFO")
        QCOMPARE(QFileInfo(path).isFile(), false);
    else
        QCOMPARE(ReadWhole(path), content);
    // The unusable draft does not stop the window from opening in display mode.
    QVERIFY(form.isVisible());
    QVERIFY(!form.isEditMode());
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    // A signal in edit mode then keeps its draft beside the unusable one.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("追記"));
    // TypeText started at the memo's beginning, so the draft text is the typed text followed by
    // the note.
    form.closeFromSystem();
    QVERIFY(!form.isVisible());
    // A new draft is found while the unusable file still sits at this folder's draft path, so it
    // must be written under another name in the directory.
    const DraftFile::Found kept = DraftFile::FindFor(folder);
    QCOMPARE(kept.status, DraftFile::Found::Draft);
    QCOMPARE(kept.content.text, QStringLiteral("追記朝のメモ\n"));
    if (inItsPlace == u"file")
        QCOMPARE(ReadWhole(path), content);
}

void TestDrafts::sessionEnd_data()
{
    // editMode types before the session end; interaction is what the session manager allows.
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("draft");
    // Only the edit-mode row with interaction and answer No expects the log-out cancelled; a draft
    // is expected only where nobody may ask.
    QTest::newRow("edit mode, asked, Yes") << true << true << int(Prompts::IDYES) << false << false;
    QTest::newRow("edit mode, asked, No") << true << true << int(Prompts::IDNO) << true << false;
    QTest::newRow("edit mode, nobody may ask") << true << false << 0 << false << true;
    QTest::newRow("display mode") << false << true << 0 << false << false;
}

void TestDrafts::sessionEnd()
{
    QFETCH(bool, editMode);
    QFETCH(bool, interaction);
    QFETCH(int, answer);
    QFETCH(bool, cancelled);
    QFETCH(bool, draft);
    m_board.folder->writeFile(kBoard, kNote);
    // A settings file with SystemSet=T is written so the later close can be seen to save
    // FontSize=16 into it.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\n");
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    // Changed after the start, so only a settings write at the final close can put 16 into the
    // file.
    form.FontSize = QStringLiteral("16"); // changed during the run
    if (editMode) {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        form.MainMemo->moveCursor(QTextCursor::End);
        TypeText(form.MainMemo, QStringLiteral("ログアウト前"));
    }
    const QString text = MemoText::Text(form.MainMemo);
    if (answer)
        m_board.prompter->answer(answer);

    // The session manager asks the program to commit its data.
    FakeSessionEnd session(interaction);
    form.commitSessionData(session);

    // The close question appears only in edit mode when the manager allows interaction.
    const bool asked = editMode && interaction;
    QCOMPARE(m_board.prompter->texts(), asked ? QStringList{kCloseQuestion} : QStringList());
    // No cancels the log-out; Yes releases the manager; without a question neither is called.
    QCOMPARE(session.cancels, cancelled ? 1 : 0);
    QCOMPARE(session.releases, asked && !cancelled ? 1 : 0);
    // commitSessionData never closes the window; only the quit that follows does.
    QVERIFY(form.isVisible());
    QCOMPARE(form.isEditMode(), editMode);
    QCOMPARE(MemoText::Text(form.MainMemo), text);
    const DraftFile::Found found = DraftFile::FindFor(DraftFile::CurrentFolder());
    // A draft is written only when nobody could be asked.
    QCOMPARE(found.status, draft ? DraftFile::Found::Draft : DraftFile::Found::None);
    if (draft)
        QCOMPARE(found.content.text, text);

    // Then the quit that ends the session closes the window: asked once only.
    m_board.prompter->clear();
    if (cancelled)
        m_board.prompter->answer(Prompts::IDNO);
    // After Yes, or after a draft was written, the close asks nothing more; after No it asks
    // again.
    form.close();
    if (cancelled) {
        // The log-out was cancelled: a later close asks again, and No keeps all.
        QCOMPARE(m_board.prompter->texts(), QStringList{kCloseQuestion});
        QVERIFY(form.isVisible());
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText::Text(form.MainMemo), text);
        return;
    }
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isVisible());
    // The quit still writes the settings with the changed FontSize, but board.txt keeps the note
    // unsaved.
    QVERIFY(m_board.folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf")).contains("FontSize=16\n"));
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);
}

void TestDrafts::signalWhileTheSessionManagerMakesItWait()
{
    m_board.folder->writeFile(kBoard, kNote);
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("待っている間に"));
    FakeSessionEnd session(true);
    // The window is closed by a signal while the manager holds the program in allowsInteraction.
    session.whileWaiting = [&form] { form.closeFromSystem(); };

    form.commitSessionData(session);

    // The signal closed the window: no question over a closed window, the
    // text in a draft, the manager let go.
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isVisible());
    QCOMPARE(session.cancels, 0);
    QCOMPARE(session.releases, 1);
    const DraftFile::Found found = DraftFile::FindFor(DraftFile::CurrentFolder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    // Typed at the memo's beginning, so the draft is the typed text followed by the note.
    QCOMPARE(found.content.text, QStringLiteral("待っている間に朝のメモ\n"));
}

void TestDrafts::draftsOfTwoWindowsInOneFolder()
{
    // Two windows of one folder, both editing when the session ends: both
    // drafts are kept, and offered one start after the other.
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::CurrentFolder();
    {
        TMainForm first;
        DraftOffer::ShowBoardWindow(first);
        TMainForm second;
        DraftOffer::ShowBoardWindow(second);
        QTest::mouseClick(first.EditBtn, Qt::LeftButton);
        TypeText(first.MainMemo, QStringLiteral("一つ目"));
        QTest::mouseClick(second.EditBtn, Qt::LeftButton);
        TypeText(second.MainMemo, QStringLiteral("二つ目"));
        // Both windows write a draft for the same folder, and neither may replace the other.
        first.closeFromSystem();
        second.closeFromSystem();
        QVERIFY(!first.isVisible() && !second.isVisible());
    }
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QStringList restored;
    // Each start offers one draft; answering Yes restores it and Cancel discards it together with
    // its draft, so the next start offers the other.
    for (int start = 0; start < 2; ++start) {
        m_board.prompter->answer(Prompts::IDYES);
        TMainForm form;
        DraftOffer::ShowBoardWindow(form);
        QVERIFY(form.isEditMode());
        restored.append(MemoText::Text(form.MainMemo));
        // Discarded: its draft goes, the other one is next.
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    }
    // The drafts come back in the order the windows were closed.
    QCOMPARE(restored, (QStringList{QStringLiteral("一つ目朝のメモ\n"), QStringLiteral("二つ目朝のメモ\n")}));
    QCOMPARE(DraftFile::FindFor(folder).status, DraftFile::Found::None);
    // After both were discarded, nothing is left in the drafts directory.
    QVERIFY(QDir(DraftFile::Directory()).isEmpty());
}

// Types at the memo's beginning, so the draft text is the given text followed by the note.
void TestDrafts::leaveDraft(const QString &typed)
{
    TMainForm form;
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, typed);
    form.closeFromSystem();
    QVERIFY(!form.isVisible());
    // The helper itself checks that a draft now exists for the current folder.
    QCOMPARE(DraftFile::FindFor(DraftFile::CurrentFolder()).status, DraftFile::Found::Draft);
}

void TestDrafts::restoreQuestionWithTheRealBox_data()
{
    // how is passed to AnswerBox: a button text, "Esc" or "close" for the title bar's close box.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("draftKept");
    QTest::newRow("はい") << "はい" << true << true;
    QTest::newRow("いいえ") << "いいえ" << false << false;
    QTest::newRow("Esc") << "Esc" << false << true;
    QTest::newRow("close box") << "close" << false << true;
}

void TestDrafts::restoreQuestionWithTheRealBox()
{
    QFETCH(QString, how);
    QFETCH(bool, restored);
    QFETCH(bool, draftKept);
    m_board.folder->writeFile(kBoard, kNote);
    leaveDraft(QStringLiteral("下書き"));
    const QString folder = DraftFile::CurrentFolder();
    // Bytes kept to compare against the file after the answer.
    const QByteArray draft = ReadWhole(DraftFile::Path(folder));

    // The real QMessageBox, so Esc and the close box go through Qt's own handling rather than a
    // scripted answer.
    Prompts::MessageBoxPrompter boxes;
    Prompts::Prompter::install(&boxes);
    QString caption;
    // The callback runs once the message box is modal: it records the title and answers it as the
    // row says.
    WhenModal<QMessageBox>([&](QMessageBox *box) {
        caption = box->windowTitle();
        AnswerBox(box, how);
    });
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    // The scripted prompter goes back in place before the checks, so cleanup sees it installed.
    Prompts::Prompter::install(m_board.prompter.get());

    QCOMPARE(caption, kRestoreCaption);
    QVERIFY(form.isVisible());
    QCOMPARE(form.isEditMode(), restored);
    QCOMPARE(MemoText::Text(form.MainMemo),
             restored ? QStringLiteral("下書き朝のメモ\n") : QStringLiteral("朝のメモ\n"));
    // A kept draft must be byte for byte the same; when it is not kept, no bytes are expected.
    QCOMPARE(ReadWhole(DraftFile::Path(folder)), draftKept ? draft : QByteArray());
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);
}

void TestDrafts::restoredDraftOverAChangedNote_data()
{
    // An empty noteThen means no board.txt when the draft was left; an empty noteNow means
    // board.txt was removed since.
    QTest::addColumn<QByteArray>("noteThen"); // empty: no note
    QTest::addColumn<QByteArray>("noteNow");
    QTest::addColumn<QString>("question"); // empty: none
    QTest::addColumn<int>("answer");
    const QByteArray other = QStringLiteral("ほかのプログラムのメモ\r\n").toUtf8();
    const QString rewritten = QStringLiteral("書き換えられています");
    // Only the unchanged row saves without a question; answer 0 there counts as saved.
    QTest::newRow("unchanged") << kNote << kNote << QString() << 0;
    QTest::newRow("rewritten, No") << kNote << other << rewritten << int(Prompts::IDNO);
    QTest::newRow("rewritten, Yes") << kNote << other << rewritten << int(Prompts::IDYES);
    QTest::newRow("created, No") << QByteArray() << other << QStringLiteral("作られています") << int(Prompts::IDNO);
    QTest::newRow("removed, Yes") << kNote << QByteArray() << QStringLiteral("削除されています") << int(Prompts::IDYES);
}

void TestDrafts::restoredDraftOverAChangedNote()
{
    QFETCH(QByteArray, noteThen);
    QFETCH(QByteArray, noteNow);
    QFETCH(QString, question);
    QFETCH(int, answer);
    if (!noteThen.isEmpty())
        m_board.folder->writeFile(kBoard, noteThen);
    // The draft is left over noteThen, or over no note at all.
    leaveDraft(QStringLiteral("下書き"));
    // Another program writes the note while the program is not running.
    if (noteNow.isEmpty())
        m_board.folder->removeFile(kBoard);
    else
        m_board.folder->writeFile(kBoard, noteNow);

    // Yes restores the draft at the next start, so the save below writes the restored text.
    m_board.prompter->answer(Prompts::IDYES);
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    QVERIFY(form.isEditMode());
    // Cleared so the save's question is the only box counted.
    m_board.prompter->clear();
    if (answer)
        m_board.prompter->answer(answer);
    // The save compares board.txt with the note the draft was made over, and asks when it was
    // rewritten, created or removed.
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    const auto &boxes = m_board.prompter->boxes();
    const QString text = MemoText::Text(form.MainMemo);
    if (question.isEmpty()) {
        QCOMPARE(boxes.size(), 0);
    } else {
        // As any save over a changed note asks: default No.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().caption, QStringLiteral("上書き確認"));
        QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2));
        QVERIFY2(boxes.first().text.contains(question), qPrintable(boxes.first().text));
    }
    // Every answer other than No saves; the unchanged row has answer 0 and saves.
    const bool saved = answer != Prompts::IDNO;
    QCOMPARE(form.isEditMode(), !saved);
    // Saved text is the typed text followed by noteThen, with its CRLF; for the created row only
    // the typed text.
    const QByteArray restoredText = QStringLiteral("下書き").toUtf8() + noteThen;
    QCOMPARE(m_board.folder->readFile(kBoard), saved ? restoredText : noteNow);
    // Not saved: the draft stays, and the next save asks again.
    QCOMPARE(DraftFile::FindFor(DraftFile::CurrentFolder()).status,
             saved ? DraftFile::Found::None : DraftFile::Found::Draft);
    // Not saved: memo text is unchanged and a second save asks the same question again.
    if (!saved) {
        QCOMPARE(MemoText::Text(form.MainMemo), text);
        m_board.prompter->answer(Prompts::IDNO);
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last().caption, QStringLiteral("上書き確認"));
    }
}

void TestDrafts::draftOnlyOfTextThatDiffers_data()
{
    // Each letter is one action on the form, applied in order after the first click on the edit
    // button.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("draft");
    // t: type "x", b: erase it, s: save, c: discard, e: edit mode.
    QTest::newRow("typed") << "t" << true;
    QTest::newRow("typed then erased") << "tb" << false;
    // After a save, edit mode again shows the saved text, so there is nothing to keep.
    QTest::newRow("saved, edit mode again") << "tse" << false;
    QTest::newRow("discarded, edit mode again") << "tce" << false;
    // Typing after a save differs from the saved text, so a draft is kept.
    QTest::newRow("saved, typed again") << "tset" << true;
}

void TestDrafts::draftOnlyOfTextThatDiffers()
{
    QFETCH(QString, steps);
    QFETCH(bool, draft);
    m_board.folder->writeFile(kBoard, kNote);
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    for (const QChar step : steps) {
        switch (step.unicode()) {
        // The cursor starts at the memo's beginning, so x goes before the note and Backspace
        // removes it again.
        case 't': QTest::keyClick(form.MainMemo, Qt::Key_X); break;
        case 'b': QTest::keyClick(form.MainMemo, Qt::Key_Backspace); break;
        case 's': QTest::mouseClick(form.SaveBtn, Qt::LeftButton); break;
        case 'c': QTest::mouseClick(form.CancelBtn, Qt::LeftButton); break;
        case 'e': QTest::mouseClick(form.EditBtn, Qt::LeftButton); break;
        // QFAIL ends the row at once for an unknown letter.
        default: QFAIL("unknown step");
        }
    }
    // Each row's steps end in edit mode, so closeFromSystem has something to decide about.
    QVERIFY(form.isEditMode());
    const QString text = MemoText::Text(form.MainMemo);
    form.closeFromSystem();
    QVERIFY(!form.isVisible());
    const DraftFile::Found found = DraftFile::FindFor(DraftFile::CurrentFolder());
    QCOMPARE(found.status, draft ? DraftFile::Found::Draft : DraftFile::Found::None);
    if (draft)
        QCOMPARE(found.content.text, text);
    // A close by signal never asks, whether or not a draft is written.
    QCOMPARE(m_board.prompter->texts(), QStringList());
}

void TestDrafts::draftOfTheRunGoesWithItsText_data()
{
    // Runs every then-case once with a draft restored at start and once with one written at a
    // checkpoint.
    QTest::addColumn<bool>("restored"); // else written at a session checkpoint
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("kept");
    for (const bool restored : {false, true}) {
        const char *from = restored ? "restored" : "checkpoint";
        // A save, a discard or a close answered Yes removes the draft; a close answered No or a
        // signal keeps it.
        QTest::addRow("%s, saved", from) << restored << "save" << false;
        QTest::addRow("%s, discarded", from) << restored << "discard" << false;
        QTest::addRow("%s, typed, closed with Yes", from) << restored << "close yes" << false;
        QTest::addRow("%s, typed, closed with No", from) << restored << "close no" << true;
        QTest::addRow("%s, typed, then a signal", from) << restored << "signal" << true;
    }
}

void TestDrafts::draftOfTheRunGoesWithItsText()
{
    QFETCH(bool, restored);
    QFETCH(QString, then);
    QFETCH(bool, kept);
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::CurrentFolder();
    if (restored) {
        // The draft is left by a first window, and Yes is queued so this row's start restores it.
        leaveDraft(QStringLiteral("下書き"));
        m_board.prompter->answer(Prompts::IDYES);
    }
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    if (!restored) {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        TypeText(form.MainMemo, QStringLiteral("下書き"));
        // A checkpoint, or a log-out another program then cancelled.
        FakeSessionEnd checkpoint(false);
        form.commitSessionData(checkpoint);
    }
    QVERIFY(form.isEditMode());
    // Both paths have a draft in place before the then-step.
    QCOMPARE(DraftFile::FindFor(folder).status, DraftFile::Found::Draft);
    m_board.prompter->clear();

    QString typed;
    if (then == u"save") {
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        // The save writes the draft's text with a CRLF note line.
        QCOMPARE(m_board.folder->readFile(kBoard), QStringLiteral("下書き朝のメモ\r\n").toUtf8());
    } else if (then == u"discard") {
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    } else {
        TypeText(form.MainMemo, QStringLiteral("追記"));
        typed = MemoText::Text(form.MainMemo);
        if (then == u"signal") {
            form.closeFromSystem();
        } else {
            // Both close rows ask the close question once; only No keeps the window and the draft.
            m_board.prompter->answer(then == u"close yes" ? Prompts::IDYES : Prompts::IDNO);
            form.close();
            QCOMPARE(m_board.prompter->texts(), QStringList{kCloseQuestion});
        }
    }
    const DraftFile::Found found = DraftFile::FindFor(folder);
    QCOMPARE(found.status, kept ? DraftFile::Found::Draft : DraftFile::Found::None);
    // A signal writes the newer text over the same draft.
    if (then == u"signal")
        QCOMPARE(found.content.text, typed);
    // At most one file: the signal overwrote the run's own draft instead of adding a second one.
    QCOMPARE(QDir(DraftFile::Directory()).entryList(QDir::Files).size(), kept ? 1 : 0);
}

void TestDrafts::signalWhileAStartBoxIsOpen_data()
{
    // true puts an unusable file at the draft path, so the start's box is the read error instead.
    QTest::addColumn<bool>("damaged"); // else a good draft: the restore question
    QTest::newRow("restore question") << false;
    QTest::newRow("read error") << true;
}

void TestDrafts::signalWhileAStartBoxIsOpen()
{
    QFETCH(bool, damaged);
    m_board.folder->writeFile(kBoard, kNote);
    const QString path = DraftFile::Path(DraftFile::CurrentFolder());
    // Written at this folder's draft path so the child's start shows the read-error warning.
    if (damaged) {
        QVERIFY(QDir().mkpath(DraftFile::Directory()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a draft\n");
    } else {
        leaveDraft(QStringLiteral("下書き"));
    }
    // Compared after the child ends: a signal during the start box must leave the file as it was.
    const QByteArray before = ReadWhole(path);

    QProcess child;
    // The child starts with real boxes and writes ready only once its start box is open.
    StartTestChild(child, {QStringLiteral("box-open")});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_board.folder->filePath(QStringLiteral("ready"))), 30000);
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    // Up to 10 s for the child to end after SIGTERM.
    const ChildOutcome outcome = WaitForTestChild(child, 10000);
    QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.reply.constData());
    // "not shown": the window never appeared, and board.txt and the draft stay as they were.
    QCOMPARE(outcome.reply, QByteArray("not shown"));
    QCOMPARE(ReadWhole(path), before);
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);
}

void TestDrafts::folderRemovedWhileEditing()
{
    // A subfolder made the current folder, so CurrentFolder and the draft path follow it.
    const QString folder = m_board.folder->filePath(QStringLiteral("メモ"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    m_board.folder->writeFile(QStringLiteral("メモ/board.txt"), kNote);
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("消える前に"));
    // The note and then its folder are removed while editing, so the draft is written for a path
    // that no longer exists.
    m_board.folder->removeFile(QStringLiteral("メモ/board.txt"));
    QVERIFY(QDir().rmdir(folder));
    form.closeFromSystem();
    QVERIFY(!form.isVisible());

    // The folder comes back at the same path: its draft is offered there.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    m_board.prompter->answer(Prompts::IDYES);
    TMainForm again;
    DraftOffer::ShowBoardWindow(again);
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    QCOMPARE(m_board.prompter->boxes().first().caption, kRestoreCaption);
    QVERIFY(again.isEditMode());
    QCOMPARE(MemoText::Text(again.MainMemo), QStringLiteral("消える前に朝のメモ\n"));
    // Cancel discards the restored text and its draft.
    QTest::mouseClick(again.CancelBtn, Qt::LeftButton);
    // Back to the fixture folder for cleanup.
    QVERIFY(QDir::setCurrent(m_board.folder->path()));
}

void TestDrafts::draftThatCouldNotBeWrittenIsSaid()
{
    m_board.folder->writeFile(kBoard, kNote);
    {
        TMainForm form;
        DraftOffer::ShowBoardWindow(form);
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        // 2000 characters so the draft is larger than the 500-byte limit below.
        TypeText(form.MainMemo, QString(2000, QLatin1Char('x')));
        // As on a full disk: the write stops part way.
        const FileSizeLimit limit(500);
        // Checks that the limit took effect before relying on it.
        QVERIFY(limit.isActive());
        form.closeFromSystem();
        QVERIFY(!form.isVisible());
    }
    // The failed write is not said during the close; nothing may be asked there.
    QCOMPARE(m_board.prompter->texts(), QStringList());
    const QString folder = DraftFile::CurrentFolder();
    // No draft, not even an empty or a partial one.
    QCOMPARE(DraftFile::FindFor(folder).status, DraftFile::Found::None);

    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    // The next start says that the draft could not be saved.
    DraftOffer::ShowBoardWindow(form);
    const auto &boxes = m_board.prompter->boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, QStringLiteral("下書きの保存エラー"));
    QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_OK | Prompts::MB_ICONWARNING));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("下書きを保存できませんでした")),
             qPrintable(boxes.first().text));
    // The text includes the system's wording for the exceeded file size.
    QVERIFY2(boxes.first().text.contains(QStringLiteral("File too large")), qPrintable(boxes.first().text));
    QVERIFY(form.isVisible());
    QVERIFY(!form.isEditMode());
    // Said once.
    m_board.form.reset();
    TMainForm again;
    DraftOffer::ShowBoardWindow(again);
    QCOMPARE(boxes.size(), 1);
}

int main(int argc, char *argv[])
{
    // Runs the test rows, or, when started as a child, RunChild with its arguments, which returns
    // the reply the parent reads.
    return TestMainWithChildren<TestDrafts, QApplication>(argc, argv, RunChild);
}

#include "tst_drafts.moc"
