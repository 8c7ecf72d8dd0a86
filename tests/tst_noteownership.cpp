// A save leaves board.txt the user's file as it was: a note the user may not
// write is refused, and where a new file in its place would lose its owner,
// group, ACL, extended attributes or a second link, or the folder takes no new
// file, the note is written in place. The note-on-disk part without a window,
// then the window's save; real files in a temporary folder.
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

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <sched.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QString kBoard = QStringLiteral("board.txt");
const QByteArray kOld = QStringLiteral("元のメモ\r\n二行目").toUtf8();
const QString kNewText = QStringLiteral("書き直したメモ\n二行目\n三行目");

enum class Setup {
    Plain,
    ReadOnly,
    SecondLink,
    OtherOwner,
    OtherGroup,
    ExtendedAttribute,
    AclEntry,
    ReadOnlyFolder,
    NotWritableByUser
};

// Someone else: no user or group of this machine needs to be it.
constexpr uid_t kOtherUser = 4321;
constexpr gid_t kOtherGroup = 4322;

/// An access ACL as the kernel stores it: owner rw, user kOtherUser r, group
/// r, mask r, others r.
QByteArray AclWithOneUser()
{
    QByteArray acl;
    const auto add = [&acl](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        acl.append(reinterpret_cast<const char *>(&id), 4);
    };
    const quint32 version = 2;
    acl.append(reinterpret_cast<const char *>(&version), 4);
    add(0x01, 6, quint32(-1)); // owner
    add(0x02, 4, kOtherUser);  // one more user
    add(0x04, 4, quint32(-1)); // group
    add(0x10, 4, quint32(-1)); // mask
    add(0x20, 4, quint32(-1)); // others
    return acl;
}

QByteArray Attribute(const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::getxattr("board.txt", name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}

struct stat StatOf(const char *path)
{
    struct stat st
    {};
    ::stat(path, &st);
    return st;
}

/// What one save through BoardFile left, as the test checks it.
struct SaveResult
{
    bool unshareFailed = false;
    bool saved = false;
    QString error;
    QByteArray board;
    bool sameFile = false; // written in place
    QByteArray secondLink;
};

QByteArray Serialize(const SaveResult &r)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << r.unshareFailed << r.saved << r.error << r.board << r.sameFile << r.secondLink;
    return bytes;
}

SaveResult Deserialize(const QByteArray &bytes)
{
    SaveResult r;
    QDataStream in(bytes);
    in >> r.unshareFailed >> r.saved >> r.error >> r.board >> r.sameFile >> r.secondLink;
    return r;
}

/// Loads the note and saves kNewText over it, as the window would.
SaveResult SaveOverNote()
{
    SaveResult result;
    const struct stat before = StatOf("board.txt");
    try {
        BoardFile::Save(kNewText, BoardFile::Load());
        result.saved = true;
    } catch (const NoteriaError &error) {
        result.error = error.message();
    }
    const struct stat after = StatOf("board.txt");
    result.board = ReadBoard();
    result.sameFile = before.st_ino == after.st_ino && before.st_dev == after.st_dev;
    QFile link(QStringLiteral("second-name.txt"));
    if (link.open(QIODevice::ReadOnly))
        result.secondLink = link.readAll();
    return result;
}

/// The child process of the rows that need a user the file modes stop: root
/// in a user namespace of its own keeps its user but loses the right to
/// override them.
QByteArray UnprivilegedSaveChild()
{
    if (::unshare(CLONE_NEWUSER) != 0) {
        SaveResult result;
        result.unshareFailed = true;
        return Serialize(result);
    }
    return Serialize(SaveOverNote());
}

QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("unprivileged save"))
        return UnprivilegedSaveChild();
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestNoteOwnership : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveKeepsTheFileTheUsers_data();
    void saveKeepsTheFileTheUsers();
    void refusedSaveKeepsEditMode();
    void inPlaceSaveLeavesNoCopy();

private:
    BoardWindowFixture m_board;
};

void TestNoteOwnership::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
}

void TestNoteOwnership::cleanup()
{
    ::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0700);
    m_board.tearDown();
}

void TestNoteOwnership::saveKeepsTheFileTheUsers_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("refusal"); // a part of the message of a refused save

    QTest::newRow("plain note: replaced") << Setup::Plain << true << false << QString();
    QTest::newRow("read-only note (0444): refused")
        << Setup::ReadOnly << false << false << QStringLiteral("読み取り専用");
    QTest::newRow("second hard link: in place") << Setup::SecondLink << true << true << QString();
    QTest::newRow("another user's note (0640): in place") << Setup::OtherOwner << true << true << QString();
    QTest::newRow("another group: replaced, group kept") << Setup::OtherGroup << true << false << QString();
    QTest::newRow("extended attribute: in place") << Setup::ExtendedAttribute << true << true << QString();
    QTest::newRow("ACL entry: in place") << Setup::AclEntry << true << true << QString();
    QTest::newRow("read-only folder, writable note: in place") << Setup::ReadOnlyFolder << true << true << QString();
    QTest::newRow("note only its group may write (0464): refused")
        << Setup::NotWritableByUser << false << false << QStringLiteral("権限がありません");
}

void TestNoteOwnership::saveKeepsTheFileTheUsers()
{
    QFETCH(Setup, setup);
    QFETCH(bool, saved);
    QFETCH(bool, inPlace);
    QFETCH(QString, refusal);
    m_board.folder->writeFile(kBoard, kOld);
    const QByteArray note = QFile::encodeName(m_board.folder->filePath(kBoard));
    bool unprivileged = false;
    switch (setup) {
    case Setup::Plain: break;
    case Setup::ReadOnly: QVERIFY(::chmod(note.constData(), 0444) == 0); break;
    case Setup::NotWritableByUser:
        QVERIFY(::chmod(note.constData(), 0464) == 0);
        unprivileged = true;
        break;
    case Setup::SecondLink: QVERIFY(::link("board.txt", "second-name.txt") == 0); break;
    case Setup::OtherOwner:
        QVERIFY(::chown(note.constData(), kOtherUser, kOtherGroup) == 0);
        QVERIFY(::chmod(note.constData(), 0640) == 0);
        break;
    case Setup::OtherGroup: QVERIFY(::chown(note.constData(), ::geteuid(), kOtherGroup) == 0); break;
    case Setup::ExtendedAttribute:
        if (::setxattr(note.constData(), "user.noteria.test", "kept", 4, 0) != 0)
            QSKIP("this file system keeps no user extended attributes");
        break;
    case Setup::AclEntry: {
        const QByteArray acl = AclWithOneUser();
        if (::setxattr(note.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            QSKIP("this file system keeps no ACL");
        break;
    }
    case Setup::ReadOnlyFolder:
        // The state folder, where the copy of the old note goes, lies elsewhere as a rule.
        QVERIFY(QDir().mkpath(InPlaceWriter::BackupFolder()));
        QVERIFY(::chmod(QFile::encodeName(m_board.folder->path()).constData(), 0555) == 0);
        unprivileged = true;
        break;
    default: QFAIL(UnknownRow("setup", QString::number(int(setup))).constData());
    }
    const struct stat before = StatOf("board.txt");
    const QByteArray attribute = Attribute("user.noteria.test");
    const QByteArray acl = Attribute("system.posix_acl_access");

    SaveResult result;
    if (unprivileged) {
        const ChildOutcome outcome = RunTestChild({QStringLiteral("unprivileged save")}, 20000);
        QVERIFY2(outcome.exited && outcome.exitCode == 0, "the saving child failed");
        result = Deserialize(outcome.reply);
        if (result.unshareFailed)
            QSKIP("no user namespace here: file modes cannot stop root");
    } else {
        result = SaveOverNote();
    }

    QVERIFY2(result.saved == saved, qPrintable(result.error));
    if (!saved) {
        QVERIFY2(result.error.contains(kBoard) && result.error.contains(refusal), qPrintable(result.error));
        QCOMPARE(result.board, kOld);
        QCOMPARE(StatOf("board.txt").st_mode, before.st_mode);
        return;
    }
    QCOMPARE(result.board, BoardFile::Encode(kNewText, BoardFile::Encoding::Utf8));
    QCOMPARE(result.sameFile, inPlace);
    // Whichever way it was written, the file is as it was to its users.
    const struct stat after = StatOf("board.txt");
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(Attribute("user.noteria.test"), attribute);
    QCOMPARE(Attribute("system.posix_acl_access"), acl);
    if (setup == Setup::SecondLink)
        QCOMPARE(result.secondLink, result.board);
    // Nothing is left beside the note, nor a copy of the old one.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral("board.txt.")),
             QStringList());
    QCOMPARE(QDir(InPlaceWriter::BackupFolder()).entryList(QDir::Files), QStringList());
}

void TestNoteOwnership::refusedSaveKeepsEditMode()
{
    m_board.folder->writeFile(kBoard, kOld);
    QVERIFY(::chmod("board.txt", 0444) == 0);
    TMainForm &form = m_board.showExposed();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    TypeText(form.MainMemo, QStringLiteral("追記"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);

    // Said once, in words naming the note and why; the text stays in the editor.
    const QStringList texts = m_board.prompter->texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(kBoard) && texts.first().contains(QStringLiteral("読み取り専用")),
             qPrintable(texts.first()));
    QVERIFY(form.isEditMode());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("追記元のメモ\n二行目"));
    QCOMPARE(ReadBoard(), kOld);

    // Made writable again, the same text saves.
    QVERIFY(::chmod("board.txt", 0644) == 0);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(ReadBoard(), QStringLiteral("追記元のメモ\r\n二行目").toUtf8());
}

void TestNoteOwnership::inPlaceSaveLeavesNoCopy()
{
    // A save that asks before the write and is told No has made a copy of the
    // old note for nothing: it goes.
    m_board.folder->writeFile(kBoard, kOld);
    QVERIFY(::link("board.txt", "second-name.txt") == 0);
    const BoardFile::Content loaded = BoardFile::Load();
    const std::optional<BoardFile::Encoding> written = BoardFile::Save(kNewText, loaded, BoardFile::AllowSwitch(), [] {
        // At the last look the copy of the old note is there, whole.
        const QDir backups(InPlaceWriter::BackupFolder());
        const QStringList copies = backups.entryList(QDir::Files);
        if (copies.size() != 1)
            return true;
        QFile copy(backups.filePath(copies.first()));
        return !(copy.open(QIODevice::ReadOnly) && copy.readAll() == kOld);
    });
    QVERIFY2(!written, "the copy of the old note was not there before the write");
    QCOMPARE(ReadBoard(), kOld);
    QCOMPARE(QDir(InPlaceWriter::BackupFolder()).entryList(QDir::Files), QStringList());
}

int main(int argc, char *argv[])
{
    return TestMainWithChildren<TestNoteOwnership, QApplication>(argc, argv, RunChild);
}
#include "tst_noteownership.moc"
