// Edited text that a close could not ask about: a signal (log-out, shutdown,
// Ctrl+C) keeps it as a draft, the next start in the same folder offers it
// back; a session manager that lets the program ask gets the close question.
#include "board/BoardMemo.h"
#include "board/DraftFile.h"
#include "board/DraftOffer.h"
#include "board/MainUnit.h"
#include "board/MemoText.h"
#include "platform/SessionEnd.h"
#include "platform/SystemCloseSignals.h"
#include "support/BoardWindowFixture.h"
#include "support/ChildProcess.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

const QString kBoard = QStringLiteral("board.txt");
const QByteArray kNote = QStringLiteral("朝のメモ\r\n").toUtf8();
const QString kCloseQuestion = QStringLiteral("編集作業中ですが、強制終了しますか？（変更内容は破棄されます）");
const QString kRestoreCaption = QStringLiteral("下書きの復元");
const QString kReportCaption = QStringLiteral("下書きの読み込みエラー");

/// Answers through the scripted prompter and notes, for each box, whether the
/// board window was already on screen.
class WatchingPrompter final : public Prompts::Prompter
{
public:
    explicit WatchingPrompter(ScriptedPrompter &inner)
        : m_inner(inner)
    {
        Prompts::Prompter::install(this);
    }
    ~WatchingPrompter() override { Prompts::Prompter::install(&m_inner); }

    int messageBox(const QString &text, const QString &caption, unsigned flags) override
    {
        windowShown.append(MainForm && MainForm->isVisible());
        return m_inner.messageBox(text, caption, flags);
    }
    void showMessage(const QString &text) override { m_inner.showMessage(text); }
    void showException(const QString &text) override { m_inner.showException(text); }

    QList<bool> windowShown;

private:
    ScriptedPrompter &m_inner;
};

/// The session manager's side of a log-out, as the program sees it.
struct FakeSessionEnd final : SessionEndRequest
{
    explicit FakeSessionEnd(bool interaction)
        : interaction(interaction)
    {}
    bool allowsInteraction() override
    {
        // The manager makes the program wait for its turn; events go on.
        if (whileWaiting)
            whileWaiting();
        return interaction;
    }
    void cancel() override { ++cancels; }
    void release() override { ++releases; }

    bool interaction;
    std::function<void()> whileWaiting;
    int cancels = 0;
    int releases = 0;
};

/// The program's start in a child process: the window with the signals wired
/// as the program wires them, then edit mode with `typed` added at the end.
/// Tells the parent it is ready with a file; ends when the window closes.
QByteArray RunChild(const QStringList &arguments)
{
    ScriptedPrompter prompter;
    TMainForm form;
    const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
    DraftOffer::KeepDraftWhenTheDisplayGoes();
    DraftOffer::ShowBoardWindow(form);
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, arguments.value(0));
    // What Qt does when the connection to the X server or the Wayland
    // compositor breaks: exit(1) from inside the event loop.
    if (arguments.value(1) == u"display-gone")
        QTimer::singleShot(0, [] { std::exit(1); });
    QFile ready(QStringLiteral("ready"));
    (void)ready.open(QIODevice::WriteOnly);
    ready.close();
    QApplication::exec();
    return QStringLiteral("closed %1 boxes").arg(prompter.boxes().size()).toUtf8();
}

QByteArray ReadWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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

private:
    BoardWindowFixture m_board;
};

void TestDrafts::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestDrafts::cleanup()
{
    m_board.tearDown();
}

void TestDrafts::draftAfterSignalIsOfferedAtNextStart_data()
{
    QTest::addColumn<int>("signal"); // 0: the display goes away instead
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    const QString typed = QStringLiteral("・牛乳を買う\t(2本)");
    QTest::newRow("SIGTERM, restored") << SIGTERM << typed << int(Prompts::IDYES);
    QTest::newRow("SIGHUP, discarded") << SIGHUP << typed << int(Prompts::IDNO);
    QTest::newRow("SIGINT, restored") << SIGINT << typed << int(Prompts::IDYES);
    QTest::newRow("display gone, restored") << 0 << typed << int(Prompts::IDYES);
    // Edit mode opened but nothing typed: nothing to keep, nothing offered.
    QTest::newRow("SIGTERM, untouched") << SIGTERM << QString() << 0;
}

void TestDrafts::draftAfterSignalIsOfferedAtNextStart()
{
    QFETCH(int, signal);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    m_board.folder->writeFile(kBoard, kNote);

    QProcess child;
    StartTestChild(child, {typed, signal ? QStringLiteral("signal") : QStringLiteral("display-gone")});
    if (signal) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_board.folder->filePath(QStringLiteral("ready"))), 30000);
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    }
    const ChildOutcome outcome = WaitForTestChild(child);
    if (signal) {
        QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.reply.constData());
        QCOMPARE(outcome.reply, QByteArray("closed 0 boxes"));
    } else {
        QVERIFY(outcome.exited);
        QCOMPARE(outcome.exitCode, 1);
    }
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    const QString folder = DraftFile::currentFolder();
    const DraftFile::Found draft = DraftFile::findFor(folder);
    const QString draftText = QStringLiteral("朝のメモ\n") + typed;
    if (typed.isEmpty()) {
        QCOMPARE(draft.status, DraftFile::Found::None);
        QVERIFY(!QDir(DraftFile::directory()).exists() || QDir(DraftFile::directory()).isEmpty());
    } else {
        QCOMPARE(draft.status, DraftFile::Found::Draft);
        QCOMPARE(draft.content.text, draftText);
        QCOMPARE(draft.content.folder, folder);
        QVERIFY(draft.path.startsWith(m_board.folder->filePath(QStringLiteral(".local/state/mivaro/Noteria/drafts/"))));
        // The note may be private: only its owner reads the draft.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(draft.path) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(DraftFile::directory()) & others, QFileDevice::Permissions());
    }

    // The next start in the same folder.
    WatchingPrompter watching(*m_board.prompter);
    if (answer)
        m_board.prompter->answer(answer);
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
    QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("下書き")), qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(QStringLiteral("「朝のメモ」")), qPrintable(boxes.first().text));
    // Asked before the window is on screen.
    QCOMPARE(watching.windowShown, QList<bool>{false});
    QVERIFY(form.isVisible());
    // Either way the draft is gone once answered, and board.txt is as it was.
    QVERIFY(!QFile::exists(draft.path));
    QCOMPARE(DraftFile::findFor(folder).status, DraftFile::Found::None);
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    if (answer == Prompts::IDYES) {
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText(form.MainMemo), draftText);
        // Restored text is changed text: closing asks, and No keeps it.
        form.close();
        QCOMPARE(m_board.prompter->boxes().size(), 2);
        QCOMPARE(m_board.prompter->boxes().last().text, kCloseQuestion);
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        QVERIFY(!form.isEditMode());
        QCOMPARE(m_board.folder->readFile(kBoard), (QStringLiteral("朝のメモ\r\n") + typed).toUtf8());
    } else {
        QVERIFY(!form.isEditMode());
        QCOMPARE(MemoText(form.MainMemo), QStringLiteral("朝のメモ\n"));
    }
}

void TestDrafts::draftOfAnotherFolderIsNotOffered_data()
{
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
    const QString folder = DraftFile::currentFolder();
    const QString other = m_board.folder->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(other));
    QString path;
    if (inThisFoldersPlace) {
        path = DraftFile::path(folder);
        QVERIFY(QDir().mkpath(DraftFile::directory()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DraftFile::encode({other, QStringLiteral("よそのメモ")}));
    } else {
        QString error;
        const auto written = DraftFile::write(other, QStringLiteral("よそのメモ"), QString(), &error);
        QVERIFY2(written, qPrintable(error));
        path = *written;
        QVERIFY(path != DraftFile::path(folder));
    }
    const QByteArray before = ReadWhole(path);

    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);

    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isEditMode());
    QCOMPARE(MemoText(form.MainMemo), QStringLiteral("朝のメモ\n"));
    QCOMPARE(ReadWhole(path), before);
    QCOMPARE(DraftFile::read(path, other).status, DraftFile::Found::Draft);
}

void TestDrafts::unusableDraftIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::addColumn<QString>("says");
    const QString damaged = QStringLiteral("壊れている");
    const QString unreadable = QStringLiteral("読み込めません");
    // Filled in with this folder's path by the test.
    const QByteArray good = "Noteria draft 1\nfolder @\n";
    QTest::newRow("empty") << QByteArray() << false << damaged;
    QTest::newRow("not a draft") << QByteArray("just some text\n") << false << damaged;
    QTest::newRow("cut short") << good + "text 40\n下書きの途中で" << false << damaged;
    QTest::newRow("longer than it says") << good + "text 3\nabcdef\n" << false << damaged;
    QTest::newRow("text not UTF-8") << good + "text 4\n\x82\xa0\x82\xa2\n" << false << damaged;
    QTest::newRow("a folder in its place") << QByteArray() << true << unreadable;
}

void TestDrafts::unusableDraftIsReportedAndKept()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, says);
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::currentFolder();
    const QString path = DraftFile::path(folder);
    QVERIFY(QDir().mkpath(DraftFile::directory()));
    const QByteArray folderBytes = QFile::encodeName(folder);
    content.replace("folder @\n", "folder " + QByteArray::number(folderBytes.size()) + "\n" + folderBytes + "\n");
    if (folderInItsPlace) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);

    const auto &boxes = m_board.prompter->boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().caption, kReportCaption);
    QCOMPARE(boxes.first().flags, unsigned(Prompts::MB_OK | Prompts::MB_ICONWARNING));
    QVERIFY2(boxes.first().text.contains(says), qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(path), qPrintable(boxes.first().text));
    QVERIFY(boxes.first().text.contains(QStringLiteral("削除せずに残してあります")));
    // Left where it is, as it was; the window starts as always.
    if (folderInItsPlace)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(ReadWhole(path), content);
    QVERIFY(form.isVisible());
    QVERIFY(!form.isEditMode());
    QCOMPARE(m_board.folder->readFile(kBoard), kNote);

    // A signal in edit mode then keeps its draft beside the unusable one.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("追記"));
    form.closeFromSystem();
    QVERIFY(!form.isVisible());
    const DraftFile::Found kept = DraftFile::findFor(folder);
    QCOMPARE(kept.status, DraftFile::Found::Draft);
    QCOMPARE(kept.content.text, QStringLiteral("追記朝のメモ\n"));
    if (!folderInItsPlace)
        QCOMPARE(ReadWhole(path), content);
}

void TestDrafts::sessionEnd_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("draft");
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
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\n");
    TMainForm &form = *(m_board.form = std::make_unique<TMainForm>());
    DraftOffer::ShowBoardWindow(form);
    form.FontSize = QStringLiteral("16"); // changed during the run
    if (editMode) {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        form.MainMemo->moveCursor(QTextCursor::End);
        TypeText(form.MainMemo, QStringLiteral("ログアウト前"));
    }
    const QString text = MemoText(form.MainMemo);
    if (answer)
        m_board.prompter->answer(answer);

    // The session manager asks the program to commit its data.
    FakeSessionEnd session(interaction);
    form.commitSessionData(session);

    const bool asked = editMode && interaction;
    QCOMPARE(m_board.prompter->texts(), asked ? QStringList{kCloseQuestion} : QStringList());
    QCOMPARE(session.cancels, cancelled ? 1 : 0);
    QCOMPARE(session.releases, asked && !cancelled ? 1 : 0);
    QVERIFY(form.isVisible());
    QCOMPARE(form.isEditMode(), editMode);
    QCOMPARE(MemoText(form.MainMemo), text);
    const DraftFile::Found found = DraftFile::findFor(DraftFile::currentFolder());
    QCOMPARE(found.status, draft ? DraftFile::Found::Draft : DraftFile::Found::None);
    if (draft)
        QCOMPARE(found.content.text, text);

    // Then the quit that ends the session closes the window: asked once only.
    m_board.prompter->clear();
    form.close();
    if (cancelled) {
        // The log-out was cancelled: a later close asks again, and No keeps all.
        QCOMPARE(m_board.prompter->texts(), QStringList{kCloseQuestion});
        QVERIFY(form.isVisible());
        QVERIFY(form.isEditMode());
        QCOMPARE(MemoText(form.MainMemo), text);
        return;
    }
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isVisible());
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
    session.whileWaiting = [&form] { form.closeFromSystem(); };

    form.commitSessionData(session);

    // The signal closed the window: no question over a closed window, the
    // text in a draft, the manager let go.
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QVERIFY(!form.isVisible());
    QCOMPARE(session.cancels, 0);
    QCOMPARE(session.releases, 1);
    const DraftFile::Found found = DraftFile::findFor(DraftFile::currentFolder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    QCOMPARE(found.content.text, QStringLiteral("待っている間に朝のメモ\n"));
}

void TestDrafts::draftsOfTwoWindowsInOneFolder()
{
    // Two windows of one folder, both editing when the session ends: both
    // drafts are kept, and offered one start after the other.
    m_board.folder->writeFile(kBoard, kNote);
    const QString folder = DraftFile::currentFolder();
    {
        TMainForm first;
        DraftOffer::ShowBoardWindow(first);
        TMainForm second;
        DraftOffer::ShowBoardWindow(second);
        QTest::mouseClick(first.EditBtn, Qt::LeftButton);
        TypeText(first.MainMemo, QStringLiteral("一つ目"));
        QTest::mouseClick(second.EditBtn, Qt::LeftButton);
        TypeText(second.MainMemo, QStringLiteral("二つ目"));
        first.closeFromSystem();
        second.closeFromSystem();
        QVERIFY(!first.isVisible() && !second.isVisible());
    }
    QCOMPARE(m_board.prompter->texts(), QStringList());
    QStringList restored;
    for (int start = 0; start < 2; ++start) {
        m_board.prompter->answer(Prompts::IDYES);
        TMainForm form;
        DraftOffer::ShowBoardWindow(form);
        QVERIFY(form.isEditMode());
        restored.append(MemoText(form.MainMemo));
        form.SetBoardMode(QLatin1Char('M'));
    }
    QCOMPARE(restored, (QStringList{QStringLiteral("一つ目朝のメモ\n"), QStringLiteral("二つ目朝のメモ\n")}));
    QCOMPARE(DraftFile::findFor(folder).status, DraftFile::Found::None);
    QVERIFY(QDir(DraftFile::directory()).isEmpty());
}

int main(int argc, char *argv[])
{
    return TestMainWithChildren<TestDrafts, QApplication>(argc, argv, RunChild);
}

#include "tst_drafts.moc"
