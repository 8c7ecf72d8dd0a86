// The watch on board.txt: on a local file system the system's change notices
// alone follow the note, with no timer waking the program while it waits;
// where the path is looked at (NFS, SMB, FUSE), a look whose file system keeps
// whole seconds reads the file while its time cannot tell.
#include "board/BoardMemo.h"
#include "board/BoardWatcher.h"
#include "board/MainUnit.h"
#include "board/MemoText.h"
#include "platform/ChangeNotices.h"
#include "support/BoardWindowFixture.h"

#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

BoardFile::Stamp StampAt(qint64 modifiedNs, qint64 size = 10, bool settled = false)
{
    BoardFile::Stamp stamp;
    stamp.exists = true;
    stamp.device = 1;
    stamp.inode = 2;
    stamp.size = size;
    stamp.modifiedNs = modifiedNs;
    stamp.changedNs = modifiedNs;
    stamp.settled = settled;
    return stamp;
}

} // namespace

Q_DECLARE_METATYPE(BoardFile::Stamp)

class TestBoardWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_board.setUp(QDateTime(QDate(2026, 12, 15), QTime(8, 0))); }
    void cleanup() { m_board.tearDown(); }

    void mayHaveChanged_data();
    void mayHaveChanged();
    void localFolderTellsOfChanges();
    void followedWithoutLooks();

private:
    BoardWindowFixture m_board;
};

void TestBoardWatcher::mayHaveChanged_data()
{
    QTest::addColumn<BoardFile::Stamp>("last");
    QTest::addColumn<BoardFile::Stamp>("now");
    QTest::addColumn<bool>("read");
    constexpr qint64 second = 1'000'000'000;
    QTest::newRow("written since") << StampAt(5 * second) << StampAt(6 * second) << true;
    QTest::newRow("grown in the same second") << StampAt(5 * second) << StampAt(5 * second, 11) << true;
    QTest::newRow("whole seconds, same entry, recent") << StampAt(5 * second) << StampAt(5 * second) << true;
    QTest::newRow("whole seconds, same entry, settled")
        << StampAt(5 * second, 10, true) << StampAt(5 * second, 10, true) << false;
    QTest::newRow("nanoseconds, same entry, recent") << StampAt(5 * second + 123) << StampAt(5 * second + 123) << false;
    QTest::newRow("still absent") << BoardFile::Stamp() << BoardFile::Stamp() << false;
}

void TestBoardWatcher::mayHaveChanged()
{
    QFETCH(BoardFile::Stamp, last);
    QFETCH(BoardFile::Stamp, now);
    QFETCH(bool, read);
    QCOMPARE(BoardWatcher::MayHaveChanged(last, now), read);
}

void TestBoardWatcher::localFolderTellsOfChanges()
{
    QVERIFY(ChangeNotices::ToldFor(QDir::currentPath()));
    // Nothing to say about a folder that is not there: no looks for it.
    QVERIFY(ChangeNotices::ToldFor(m_board.folder->filePath(QStringLiteral("missing"))));
}

void TestBoardWatcher::followedWithoutLooks()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "first");
    TMainForm &form = m_board.showExposed();
    // The watch begins once the first frame is up.
    BoardWatcher *watcher = nullptr;
    QTRY_VERIFY((watcher = form.findChild<BoardWatcher *>()));
    QVERIFY(!watcher->isLooking());

    // Written in place, then replaced by a rename: both told by the system.
    QTest::qWait(200);
    m_board.folder->writeFile(QStringLiteral("board.txt"), "second");
    QTRY_COMPARE_WITH_TIMEOUT(MemoText::Text(form.MainMemo), QStringLiteral("second"), 2000);
    m_board.folder->writeFile(QStringLiteral("board.txt.new"), "third");
    QVERIFY(std::rename("board.txt.new", "board.txt") == 0);
    QTRY_COMPARE_WITH_TIMEOUT(MemoText::Text(form.MainMemo), QStringLiteral("third"), 2000);
    QVERIFY(!watcher->isLooking());
}

QTEST_MAIN(TestBoardWatcher)
#include "tst_boardwatcher.moc"
