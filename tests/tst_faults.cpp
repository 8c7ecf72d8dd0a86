// The note under faults: the program killed while saving, a full disk, a
// folder that cannot be written, and things in the place of board.txt that are
// not a note. Real files in a temporary folder; the window is the real one.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "note/BoardFile.h"
#include "note/InPlaceWriter.h"
#include "platform/NoteriaError.h"
#include "support/BoardWindowFixture.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/TypeText.h"
#include "support/UnknownRow.h"
#include "support/Watchdog.h"
#include "support/WindowSave.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using BoardFile::Encoding;

namespace {

const QString kBoard = QStringLiteral("board.txt");

// お知らせ\r\n表示 in Shift_JIS, written out by hand (表 carries 0x5C).
const QByteArray kShiftJisNote = QByteArray::fromHex("82a8926d82e782b90d0a955c8ea6");

enum class DiskFault { FileSizeLimit, FileSizeLimitSignal, ReadOnlyFolder };
enum class Hostile {
    Fifo,
    Sparse1GB,
    NoEncoding,
    NulOnly,
    NulThenNoEncoding,
    DanglingLink,
    LinkLoop,
    Directory,
    LinkToNote
};

bool HasJapanese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

QStringList FolderEntries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

/// What a window in a child process reports back to the test.
struct WindowState
{
    bool editMode = false;
    QString memoText;
    QStringList reports; // the standard exception reports shown
    QByteArray boardAfterFailure;
    bool retried = false;
    bool editModeAfterRetry = true;
    bool unshareFailed = false;
};

QByteArray Serialize(const WindowState &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << s.editMode << s.memoText << s.reports << s.boardAfterFailure << s.retried << s.editModeAfterRetry
        << s.unshareFailed;
    return bytes;
}

WindowState Deserialize(const QByteArray &bytes)
{
    WindowState s;
    QDataStream in(bytes);
    in >> s.editMode >> s.memoText >> s.reports >> s.boardAfterFailure >> s.retried >> s.editModeAfterRetry
        >> s.unshareFailed;
    return s;
}

QStringList ExceptionReports(const ScriptedPrompter &prompter)
{
    QStringList reports;
    for (const ScriptedPrompter::Box &box : prompter.boxes()) {
        if (box.kind == ScriptedPrompter::Box::Exception)
            reports.append(box.text);
    }
    return reports;
}

/// Types `text` as the user would: its line breaks as presses of Enter.
void TypeNote(QWidget *memo, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        TypeText(memo, lines[i]);
    }
}

struct stat StatOf(const QString &path)
{
    struct stat st
    {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

const QString kTyped = QStringLiteral("新しいメモ、ディスクに入りきらない\n").repeated(40);

/// The child process of failedDiskKeepsNoteAndText: the window, its note typed
/// over, saved under the fault; arguments: the fault, the file size limit.
QByteArray FailedDiskChild(const QStringList &arguments)
{
    const auto fault = DiskFault(arguments.value(0).toInt());
    const rlim_t fileLimit = arguments.value(1).toULongLong();
    ScriptedPrompter prompter;
    WindowState state;
    if (fault == DiskFault::ReadOnlyFolder && ::unshare(CLONE_NEWUSER) != 0) {
        // Without a user namespace, root writes into any folder.
        state.unshareFailed = true;
        return Serialize(state);
    }
    TMainForm form;
    form.show();
    ExitUnless(QTest::qWaitForWindowExposed(&form), "the board window was not shown");
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->selectAll();
    TypeNote(form.MainMemo, kTyped);

    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    if (fault != DiskFault::ReadOnlyFolder) {
        if (fault == DiskFault::FileSizeLimit)
            std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        lowered.rlim_cur = fileLimit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    state.editMode = form.isEditMode();
    state.memoText = form.MainMemo->toPlainText();
    state.reports = ExceptionReports(prompter);
    state.boardAfterFailure = ReadBoard();

    // Room again: the same text saves.
    if (fault == DiskFault::FileSizeLimit) {
        setrlimit(RLIMIT_FSIZE, &previous);
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        state.retried = true;
        state.editModeAfterRetry = form.isEditMode();
    }
    form.SetBoardMode(QLatin1Char('M'));
    return Serialize(state);
}

QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("failed-disk"))
        return FailedDiskChild(arguments.mid(1));
    return {};
}

} // namespace

Q_DECLARE_METATYPE(DiskFault)
Q_DECLARE_METATYPE(Hostile)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedWhileSavingLeavesOldOrNewNote_data();
    void killedWhileSavingLeavesOldOrNewNote();
    void failedDiskKeepsNoteAndText_data();
    void failedDiskKeepsNoteAndText();
    void hostileBoardAtStart_data();
    void hostileBoardAtStart();
    void savingOverHostileBoard_data();
    void savingOverHostileBoard();
    void savingIntoRemovedFolder();
    void savingOverHardLinkedNote();
    void noteSwappedForFifoIsNotWaitedOn_data();
    void noteSwappedForFifoIsNotWaitedOn();

private:
    void makeBoard(Hostile kind);

    BoardWindowFixture m_board;
};

void TestFaults::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestFaults::cleanup()
{
    // Whatever a test left in the way of removing the folder.
    ::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0700);
    m_board.tearDown();
}

void TestFaults::killedWhileSavingLeavesOldOrNewNote_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced") << false;
    // Another user's note is written in place: the copy of the old bytes is
    // the whole note while the file is being written.
    QTest::newRow("written in place") << true;
}

void TestFaults::killedWhileSavingLeavesOldOrNewNote()
{
    QFETCH(bool, inPlace);
    // Large enough that a save takes a while, so that kills land inside it.
    const QString first = QStringLiteral("古いメモ：今日は燃えるゴミの日\n").repeated(10000);
    const QString second = QStringLiteral("新しいメモ、こちらは長めに書いてあります。\n").repeated(15000);
    SaveAsTheWindow(first);
    if (inPlace)
        QVERIFY(::chown("board.txt", 4321, 4321) == 0);
    const QByteArray firstBytes = ReadBoard();
    // What the window holds once the first note is saved and read again.
    const BoardFile::Content loaded = BoardFile::Load();
    const QByteArray secondBytes = BoardFile::Encode(second, Encoding::Utf8);

    constexpr int kRounds = 200;
    int killedMidSave = 0;
    int putBackFromCopy = 0; // kills that left a torn note and its copy
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        ForkedChild saver([&](const std::function<void()> &ready) {
            for (int i = 0;; ++i) {
                BoardFile::Save(i % 2 == 0 ? second : first, loaded);
                if (i == 0)
                    ready();
            }
        });
        QVERIFY(saver.isRunning());
        QVERIFY2(saver.waitUntilReady(10000), "the saving child never started");
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(40000)));
        // Frozen first, so that what it holds open shows where the kill lands.
        const QStringList open = saver.stopAndListOpenFiles();
        if (!open.filter(m_board.folder->path()).isEmpty())
            ++killedMidSave;
        const ChildOutcome end = saver.kill();
        QVERIFY2(
            end.signal == SIGKILL,
            qPrintable(QStringLiteral("round %1: the saver ended by itself (code %2)").arg(round).arg(end.exitCode)));

        QByteArray onDisk = ReadBoard();
        const QDir copies(InPlaceWriter::BackupFolder());
        const QStringList copyNames = copies.entryList(QDir::Files);
        if (inPlace && onDisk != firstBytes && onDisk != secondBytes) {
            // Killed while the file was written: the copy holds the old note
            // whole, and is what the user puts back.
            QCOMPARE(copyNames.size(), 1);
            const QByteArray copy = ReadWhole(copies.filePath(copyNames.first()));
            QVERIFY2(copy == firstBytes || copy == secondBytes,
                     qPrintable(QStringLiteral("round %1: the copy holds %2 bytes that are neither note")
                                    .arg(round)
                                    .arg(copy.size())));
            m_board.folder->writeFile(kBoard, copy);
            onDisk = copy;
            ++putBackFromCopy;
        }
        for (const QString &name : copyNames)
            QFile::remove(copies.filePath(name));
        QVERIFY2(onDisk == firstBytes || onDisk == secondBytes,
                 qPrintable(QStringLiteral("round %1: board.txt holds %2 bytes that are neither note")
                                .arg(round)
                                .arg(onDisk.size())));
        if (inPlace)
            QCOMPARE(StatOf(kBoard).st_uid, uid_t(4321));
        const QString loaded = BoardFile::Load().text;
        QVERIFY(loaded == first || loaded == second);
        // A kill between naming the new file and renaming it leaves that name
        // behind; it is not the note and does not stop the next save.
        for (const QString &name : FolderEntries().filter(QRegularExpression(QStringLiteral("^board\\.txt."))))
            QFile::remove(name);
    }
    qInfo("%d of %d kills landed inside a save, %d left a torn note and its copy, %lld ms", killedMidSave, kRounds,
          putBackFromCopy, qint64(clock.elapsed()));
    // About one kill in five lands there; a handful is plenty to show that
    // the test reached the write itself.
    QVERIFY2(killedMidSave >= 5, "hardly any kill landed inside a save: the test tested little");
}

void TestFaults::failedDiskKeepsNoteAndText_data()
{
    QTest::addColumn<DiskFault>("fault");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("limit");    // bytes a file may hold; -1: one byte short of the new note
    QTest::addColumn<bool>("inPlace"); // another user's note, written in place

    const QByteArray utf8Note = QStringLiteral("今日は燃えるゴミの日\r\n8時まで").toUtf8();
    QTest::newRow("full disk, nothing written") << DiskFault::FileSizeLimit << utf8Note << 0 << false;
    QTest::newRow("full disk, one byte short") << DiskFault::FileSizeLimit << utf8Note << -1 << false;
    QTest::newRow("full disk, Shift_JIS note") << DiskFault::FileSizeLimit << kShiftJisNote << 100 << false;
    QTest::newRow("killed by SIGXFSZ") << DiskFault::FileSizeLimitSignal << utf8Note << 100 << false;
    QTest::newRow("full disk, in place, nothing written") << DiskFault::FileSizeLimit << utf8Note << 0 << true;
    QTest::newRow("full disk, in place, one byte short") << DiskFault::FileSizeLimit << utf8Note << -1 << true;
    // The folder takes no new file, and the note is read-only too.
    QTest::newRow("read-only folder and note") << DiskFault::ReadOnlyFolder << utf8Note << 0 << false;
}

void TestFaults::failedDiskKeepsNoteAndText()
{
    QFETCH(DiskFault, fault);
    QFETCH(QByteArray, old);
    QFETCH(int, limit);
    QFETCH(bool, inPlace);
    if (fault != DiskFault::FileSizeLimit && fault != DiskFault::FileSizeLimitSignal
        && fault != DiskFault::ReadOnlyFolder)
        QFAIL(UnknownRow("fault", QString::number(int(fault))).constData());
    m_board.folder->writeFile(kBoard, old);
    const qsizetype newSize = BoardFile::Encode(kTyped, Encoding::Utf8).size();
    const qulonglong fileLimit = limit < 0 ? qulonglong(newSize - 1) : qulonglong(limit);
    if (fault == DiskFault::ReadOnlyFolder) {
        QVERIFY(::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0555) == 0);
        QVERIFY(::chmod("board.txt", 0444) == 0);
    }
    if (inPlace)
        QVERIFY(::chown("board.txt", 4321, 4321) == 0);

    // The window lives in a child process, so that the limit, the signal and
    // the namespace stay there.
    const ChildOutcome outcome = RunTestChild(
        {QStringLiteral("failed-disk"), QString::number(int(fault)), QString::number(fileLimit)});
    QVERIFY2(!outcome.timedOut, "the window's save hung");

    if (fault == DiskFault::FileSizeLimitSignal) {
        // A process that does not ignore SIGXFSZ dies at the first byte too many.
        QCOMPARE(outcome.signal, SIGXFSZ);
        QCOMPARE(m_board.folder->readFile(kBoard), old);
        return;
    }
    QVERIFY2(
        outcome.exited && outcome.exitCode == 0,
        qPrintable(QStringLiteral("child ended with code %1, signal %2").arg(outcome.exitCode).arg(outcome.signal)));
    const WindowState state = Deserialize(outcome.reply);
    if (state.unshareFailed)
        QSKIP("no user namespace here: a read-only folder cannot stop root");

    QCOMPARE(state.boardAfterFailure, old);
    QVERIFY(state.editMode);
    QCOMPARE(state.memoText, kTyped);
    QCOMPARE(state.reports.size(), 1);
    QVERIFY2(state.reports.first().contains(kBoard) && HasJapanese(state.reports.first()),
             qPrintable(state.reports.first()));
    if (state.retried) {
        QVERIFY(!state.editModeAfterRetry);
        // Saved in the encoding the note was read in.
        QCOMPARE(m_board.folder->readFile(kBoard), BoardFile::Encode(kTyped, BoardFile::Decode(old).encoding));
    } else {
        QCOMPARE(m_board.folder->readFile(kBoard), old);
    }
    // No half-written temporary file is left behind, nor a copy of the old note.
    QCOMPARE(FolderEntries(), QStringList{kBoard});
    QCOMPARE(QDir(InPlaceWriter::BackupFolder()).entryList(QDir::Files), QStringList());
    if (inPlace)
        QCOMPARE(StatOf(kBoard).st_uid, uid_t(4321));
}

void TestFaults::makeBoard(Hostile kind)
{
    const QByteArray name = QFile::encodeName(kBoard);
    switch (kind) {
    case Hostile::Fifo: QVERIFY(::mkfifo(name.constData(), 0600) == 0); break;
    case Hostile::Sparse1GB: {
        QFile file(kBoard);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("note");
        QVERIFY(file.resize(qint64(1) << 30));
        break;
    }
    case Hostile::NoEncoding: m_board.folder->writeFile(kBoard, "ok \xFF\xFE\xFD\x80 end\n\xC0\xAF"); break;
    case Hostile::NulOnly: m_board.folder->writeFile(kBoard, QByteArray(64, '\0')); break;
    case Hostile::NulThenNoEncoding:
        m_board.folder->writeFile(kBoard, QStringLiteral("メモ").toUtf8() + QByteArray("\0\xFF\xFE\x81", 4));
        break;
    case Hostile::DanglingLink: QVERIFY(::symlink("nowhere/board.txt", name.constData()) == 0); break;
    case Hostile::LinkLoop: QVERIFY(::symlink("board.txt", name.constData()) == 0); break;
    case Hostile::Directory:
        QVERIFY(QDir().mkdir(kBoard));
        m_board.folder->writeFile(kBoard + QStringLiteral("/inside.txt"), "kept");
        break;
    case Hostile::LinkToNote:
        m_board.folder->writeFile(QStringLiteral("notes/real.txt"), QStringLiteral("本物のメモ").toUtf8());
        QVERIFY(::symlink("notes/real.txt", name.constData()) == 0);
        break;
    default: QFAIL(UnknownRow("kind", QString::number(int(kind))).constData());
    }
}

void TestFaults::hostileBoardAtStart_data()
{
    QTest::addColumn<Hostile>("kind");
    QTest::addColumn<QString>("shown"); // the memo's text when nothing is reported
    QTest::addColumn<bool>("reported");
    QTest::addColumn<bool>("told"); // that part of the file is not shown

    QTest::newRow("FIFO") << Hostile::Fifo << QString() << true << false;
    QTest::newRow("1 GB sparse file") << Hostile::Sparse1GB << QString() << true << false;
    QTest::newRow("bytes valid in no encoding")
        << Hostile::NoEncoding << QStringLiteral("ok \uFFFD\uFFFD\uFFFD\uFFFD end\n\uFFFD\uFFFD") << false << true;
    QTest::newRow("NUL bytes only") << Hostile::NulOnly << QString() << false << true;
    QTest::newRow("NUL, then bytes valid in no encoding")
        << Hostile::NulThenNoEncoding << QStringLiteral("メモ") << false << true;
    QTest::newRow("dangling symbolic link") << Hostile::DanglingLink << QString() << true << false;
    QTest::newRow("symbolic link loop") << Hostile::LinkLoop << QString() << true << false;
    QTest::newRow("symbolic link to a note") << Hostile::LinkToNote << QStringLiteral("本物のメモ") << false << false;
}

void TestFaults::hostileBoardAtStart()
{
    QFETCH(Hostile, kind);
    QFETCH(QString, shown);
    QFETCH(bool, reported);
    QFETCH(bool, told);
    makeBoard(kind);
    struct stat before
    {};
    QCOMPARE(::lstat(QFile::encodeName(kBoard).constData(), &before), 0);

    QElapsedTimer clock;
    clock.start();
    {
        Watchdog watchdog(QStringLiteral("showing the window over %1").arg(QTest::currentDataTag()), 15000);
        m_board.showExposed();
    }
    TMainForm &form = *m_board.form;
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms to show the window").arg(clock.elapsed())));
    QVERIFY(form.isVisible());
    QVERIFY(!form.isEditMode());

    const QStringList reports = ExceptionReports(*m_board.prompter);
    if (reported) {
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(kBoard) && HasJapanese(reports.first()), qPrintable(reports.first()));
        QVERIFY(form.MainMemo->toPlainText().isEmpty());
    } else {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
        QCOMPARE(form.MainMemo->toPlainText(), shown);
    }
    // Once, in Japanese, naming the file.
    QStringList notices;
    for (const ScriptedPrompter::Box &box : m_board.prompter->boxes()) {
        if (box.caption == QStringLiteral("掲示板表示注意"))
            notices.append(box.text);
    }
    QCOMPARE(notices.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(notices.first().contains(kBoard) && HasJapanese(notices.first()), qPrintable(notices.first()));
    // Something is there, so it is not "no message".
    QVERIFY(!form.PanelNoFile->isVisible());

    // Whatever it was, it is still there as it was.
    struct stat after
    {};
    QCOMPARE(::lstat(QFile::encodeName(kBoard).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_ino, before.st_ino);

    // The window goes on working: edit mode opens and is left again.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
}

void TestFaults::savingOverHostileBoard_data()
{
    QTest::addColumn<Hostile>("kind");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("asked"); // part of the file was not shown

    QTest::newRow("FIFO") << Hostile::Fifo << true << false;
    QTest::newRow("directory") << Hostile::Directory << true << false;
    QTest::newRow("bytes valid in no encoding") << Hostile::NoEncoding << false << true;
    QTest::newRow("symbolic link to a note") << Hostile::LinkToNote << false << false;
}

void TestFaults::savingOverHostileBoard()
{
    QFETCH(Hostile, kind);
    QFETCH(bool, refused);
    QFETCH(bool, asked);
    makeBoard(kind);
    struct stat before
    {};
    QCOMPARE(::lstat(QFile::encodeName(kBoard).constData(), &before), 0);

    Watchdog watchdog(QStringLiteral("saving over %1").arg(QTest::currentDataTag()), 15000);
    TMainForm &form = m_board.showExposed();
    m_board.prompter->clear();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->selectAll();
    const QString typed = QStringLiteral("書き直したメモ\n二行目");
    TypeNote(form.MainMemo, typed);
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    struct stat after
    {};
    QCOMPARE(::lstat(QFile::encodeName(kBoard).constData(), &after), 0);
    if (refused) {
        const QStringList reports = ExceptionReports(*m_board.prompter);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(kBoard) && HasJapanese(reports.first()), qPrintable(reports.first()));
        QVERIFY(form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), typed);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (kind == Hostile::Directory)
            QCOMPARE(m_board.folder->readFile(kBoard + QStringLiteral("/inside.txt")), QByteArray("kept"));
    } else {
        // Overwriting what was not shown is asked first, No the default.
        QCOMPARE(m_board.prompter->boxes().size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(m_board.prompter->boxes().first().flags,
                     unsigned(Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_DEFBUTTON2));
        QVERIFY(!form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), typed);
        QCOMPARE(ReadBoard(), QStringLiteral("書き直したメモ\r\n二行目").toUtf8());
        // A link stays a link: the note it points to is the one rewritten.
        QCOMPARE(S_ISLNK(after.st_mode), S_ISLNK(before.st_mode));
    }
    QCOMPARE(FolderEntries().filter(QRegularExpression(QStringLiteral("^board\\.txt."))), QStringList());
}

void TestFaults::savingIntoRemovedFolder()
{
    const QString folder = m_board.folder->filePath(QStringLiteral("メモ置き場"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QDir::setCurrent(folder));
    m_board.folder->writeFile(QStringLiteral("メモ置き場/board.txt"),
                              QStringLiteral("消えるフォルダーのメモ").toUtf8());
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeNote(form.MainMemo, QStringLiteral("追記"));

    // Another program removes the folder the window runs in.
    QVERIFY(QFile::remove(folder + QStringLiteral("/board.txt")));
    QVERIFY(QDir().rmdir(folder));
    m_board.prompter->answer(Prompts::IDYES); // the note was deleted behind the window
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    const QStringList reports = ExceptionReports(*m_board.prompter);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral("フォルダー")) && reports.first().contains(folder)
                 && reports.first().contains(QStringLiteral("削除されています")) && reports.first().contains(kBoard),
             qPrintable(reports.first()));
    QVERIFY(form.isEditMode());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("追記消えるフォルダーのメモ"));
    QVERIFY(QDir::setCurrent(m_board.folder->path()));
}

void TestFaults::savingOverHardLinkedNote()
{
    // A note under two names stays one note: written in place, both names
    // hold the new text.
    m_board.folder->writeFile(kBoard, QStringLiteral("二つの名前のメモ").toUtf8());
    QVERIFY(::link("board.txt", "other-name.txt") == 0);
    const struct stat before = StatOf(kBoard);
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeNote(form.MainMemo, QStringLiteral("新しい"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(ReadBoard(), QStringLiteral("新しい二つの名前のメモ").toUtf8());
    QCOMPARE(m_board.folder->readFile(QStringLiteral("other-name.txt")), ReadBoard());
    const struct stat after = StatOf(kBoard);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(FolderEntries(), (QStringList{kBoard, QStringLiteral("other-name.txt")}));
}

void TestFaults::noteSwappedForFifoIsNotWaitedOn_data()
{
    QTest::addColumn<bool>("snapshot"); // the save's look at the file, else the load
    QTest::newRow("load") << false;
    QTest::newRow("the save's look") << true;
}

void TestFaults::noteSwappedForFifoIsNotWaitedOn()
{
    QFETCH(bool, snapshot);
    m_board.folder->writeFile(kBoard, QStringLiteral("入れ替わるメモ").toUtf8());
    QVERIFY(::mkfifo("other", 0600) == 0);
    // Another program swaps a FIFO and the note in board.txt's place, each
    // time at once (one exchange of names), as fast as it can.
    ForkedChild swapper([](const std::function<void()> &ready) {
        ready();
        for (;;)
            ::renameat2(AT_FDCWD, "other", AT_FDCWD, "board.txt", RENAME_EXCHANGE);
    });
    QVERIFY(swapper.waitUntilReady(10000));
    int read = 0;
    int refused = 0;
    {
        // A read that waits for a writer never comes back.
        Watchdog watchdog(QStringLiteral("reading a note swapped for a FIFO"), 20000);
        for (int i = 0; i < 20000; ++i) {
            if (snapshot) {
                (BoardFile::TakeSnapshot().kind == BoardFile::Snapshot::Bytes ? read : refused)++;
                continue;
            }
            try {
                BoardFile::Load();
                ++read;
            } catch (const NoteriaError &) {
                ++refused;
            }
        }
    }
    swapper.kill();
    qInfo("%d reads, %d refused", read, refused);
    QVERIFY(read > 0);
    QVERIFY(refused > 0);
}

int main(int argc, char *argv[])
{
    return TestMainWithChildren<TestFaults, QApplication>(argc, argv, RunChild);
}
#include "tst_faults.moc"
