// The draft's life without a window: what note a draft was made from, when
// one is written and when it goes, and the draft file's own faults.
#include "board/DraftFile.h"
#include "board/DraftKeeper.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

using BoardFile::Snapshot;
using Change = DraftKeeper::Change;

Snapshot NoteOf(const QByteArray &bytes)
{
    // A note read as these bytes; the third member is left empty.
    return {Snapshot::Bytes, bytes, {}};
}
// Snapshots for a missing note and for a note that could not be read, both with no bytes.
const Snapshot kNoNote{Snapshot::Absent, {}, {}};
const Snapshot kUnreadableNote{Snapshot::Unreadable, {}, {}};

/// How many drafts (and notes of unwritten ones) lie in the drafts' folder.
QStringList DraftFiles()
{
    // System and hidden entries are listed too, so a FIFO or a dot file among the drafts is
    // counted.
    return QDir(DraftFile::Directory()).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

} // namespace

class TestDraftKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void originIsKeptInTheDraft_data();
    void originIsKeptInTheDraft();
    void noteChangedSinceDraft_data();
    void noteChangedSinceDraft();
    void keepsOnlyTextThatDiffers_data();
    void keepsOnlyTextThatDiffers();
    void ownedDraftGoesWhenSettled_data();
    void ownedDraftGoesWhenSettled();
    void folderRemovedWhileEditing();
    void failedWriteKeepsTheOldDraftAndIsNoted();
    void notAPlainFileIsNotWaitedOn_data();
    void notAPlainFileIsNotWaitedOn();

private:
    std::unique_ptr<TestFolder> m_folder;
};

void TestDraftKeeper::init()
{
    m_folder = std::make_unique<TestFolder>();
    // A folder that could not be made fails the test here rather than in a later step.
    QVERIFY(m_folder->isValid());
}

void TestDraftKeeper::cleanup()
{
    m_folder.reset();
}

void TestDraftKeeper::originIsKeptInTheDraft_data()
{
    QTest::addColumn<Snapshot>("note");
    QTest::newRow("no note") << kNoNote;
    QTest::newRow("a note that could not be read") << kUnreadableNote;
    QTest::newRow("a note") << NoteOf("朝のメモ\r\n");
    // An empty note is still a note: its origin holds size 0 and the hash of no bytes, not the
    // absent kind.
    QTest::newRow("an empty note") << NoteOf("");
}

void TestDraftKeeper::originIsKeptInTheDraft()
{
    QFETCH(Snapshot, note);
    DraftKeeper keeper;
    QCOMPARE(keeper.keep(QStringLiteral("下書き"), QString(), note), DraftKeeper::Kept::Written);
    const DraftFile::Found found = DraftFile::FindFor(keeper.folder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    // Reading the draft back must give the origin DraftFile::Origin::of builds from the same
    // snapshot.
    QCOMPARE(found.content.origin, DraftFile::Origin::of(note));
    if (note.kind == Snapshot::Bytes) {
        QCOMPARE(found.content.origin.size, note.bytes.size());
        // For a note with bytes, the origin holds the byte count and the raw SHA-256 of those
        // bytes.
        QCOMPARE(found.content.origin.sha256, QCryptographicHash::hash(note.bytes, QCryptographicHash::Sha256));
    }
}

void TestDraftKeeper::noteChangedSinceDraft_data()
{
    QTest::addColumn<QByteArray>("draft"); // the draft file's head, before its text
    QTest::addColumn<Snapshot>("now");
    QTest::addColumn<Change>("change");
    const QByteArray a = "朝のメモ\r\n";
    const auto origin = [](const QByteArray &bytes) {
        // The note field's value is the byte count, a blank and 64 hex digits. For a (12 bytes of
        // Japanese text plus CRLF = 14), the value is "14 " plus the hex, 67 characters, so the
        // line reads "note 67".
        const QByteArray value = QByteArray::number(bytes.size()) + ' '
            + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        return "Noteria draft 2\nfolder @\nnote " + QByteArray::number(value.size()) + '\n' + value + '\n';
    };
    // Each field is its name and byte length, then the value: 6 is the length of "absent" and 10
    // of "unreadable".
    const QByteArray fromNone = "Noteria draft 2\nfolder @\nnote 6\nabsent\n";
    const QByteArray fromUnreadable = "Noteria draft 2\nfolder @\nnote 10\nunreadable\n";
    // An earlier version wrote no word of the note.
    const QByteArray fromUnknown = "Noteria draft 1\nfolder @\n";
    QTest::newRow("same note") << origin(a) << NoteOf(a) << Change::None;
    QTest::newRow("rewritten") << origin(a) << NoteOf("夕方のメモ\r\n") << Change::Rewritten;
    // The new text is also 14 bytes, so only the hash tells it from a.
    QTest::newRow("same size, other bytes") << origin(a) << NoteOf("朝のメモ\n\n") << Change::Rewritten;
    QTest::newRow("removed") << origin(a) << kNoNote << Change::Removed;
    // A note that can't be read now counts as rewritten, not removed.
    QTest::newRow("unreadable now") << origin(a) << kUnreadableNote << Change::Rewritten;
    QTest::newRow("no note then, none now") << fromNone << kNoNote << Change::None;
    QTest::newRow("created") << fromNone << NoteOf(a) << Change::Created;
    QTest::newRow("unreadable then, readable now") << fromUnreadable << NoteOf(a) << Change::Rewritten;
    QTest::newRow("earlier version, a note now") << fromUnknown << NoteOf(a) << Change::Unknown;
    // With no origin recorded, the draft can only be called unknown while a note exists. With none
    // now, there is nothing to replace.
    QTest::newRow("earlier version, no note now") << fromUnknown << kNoNote << Change::None;
}

void TestDraftKeeper::noteChangedSinceDraft()
{
    QFETCH(QByteArray, draft);
    QFETCH(Snapshot, now);
    QFETCH(Change, change);
    DraftKeeper keeper;
    const QByteArray folder = QFile::encodeName(keeper.folder());
    // The "folder @" placeholder is swapped for the keeper's folder, encoded and given its byte
    // length like every other field.
    draft.replace("folder @\n", "folder " + QByteArray::number(folder.size()) + '\n' + folder + '\n');
    // 9 is the UTF-8 length of the 3-character text that follows.
    draft += "text 9\n下書き\n";
    QVERIFY(QDir().mkpath(DraftFile::Directory()));
    // The head is written straight to the path where FindFor will look for this folder's draft.
    QFile file(DraftFile::Path(keeper.folder()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(draft);
    file.close();
    const DraftFile::Found found = DraftFile::FindFor(keeper.folder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    QCOMPARE(found.content.text, QStringLiteral("下書き"));

    // Adopting makes the read draft the keeper's own, with its recorded origin as the base for the
    // comparison.
    keeper.adopt(found);
    QCOMPARE(keeper.noteChangedSinceDraft(now), change);
    // Asked once: agreed, the note now is the one the text replaces, also in
    // a later draft of it.
    keeper.agreeToReplace(now);
    QCOMPARE(keeper.noteChangedSinceDraft(now), Change::None);
    // The origin kept is the agreed note, not the kNoNote passed in, and the write goes to the
    // adopted draft's path.
    QCOMPARE(keeper.keep(QStringLiteral("下書きの続き"), QString(), kNoNote), DraftKeeper::Kept::Written);
    QCOMPARE(keeper.path(), found.path);
    QCOMPARE(DraftFile::FindFor(keeper.folder()).content.origin, DraftFile::Origin::of(now));
    // Nothing restored, nothing to compare.
    QCOMPARE(DraftKeeper().noteChangedSinceDraft(NoteOf("x")), Change::None);
}

void TestDraftKeeper::keepsOnlyTextThatDiffers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("noteText");
    QTest::addColumn<bool>("written");
    QTest::newRow("changed") << "朝のメモ\n牛乳"
                             << "朝のメモ\n"
                             << true;
    QTest::newRow("as the note") << "朝のメモ\n"
                                 << "朝のメモ\n"
                                 << false;
    QTest::newRow("no note, text typed") << "新しいメモ"
                                         << "" << true;
    // An empty note cannot be saved: nothing to keep.
    QTest::newRow("emptied") << ""
                             << "朝のメモ\n"
                             << false;
    // The comparison is exact: one more line break already differs.
    QTest::newRow("only a line break more") << "朝のメモ\n\n"
                                            << "朝のメモ\n"
                                            << true;
}

void TestDraftKeeper::keepsOnlyTextThatDiffers()
{
    QFETCH(QString, text);
    QFETCH(QString, noteText);
    QFETCH(bool, written);
    DraftKeeper keeper;
    const Snapshot note = NoteOf(noteText.toUtf8());
    QCOMPARE(keeper.keep(text, noteText, note), written ? DraftKeeper::Kept::Written : DraftKeeper::Kept::Nothing);
    const DraftFile::Found found = DraftFile::FindFor(keeper.folder());
    QCOMPARE(found.status, written ? DraftFile::Found::Draft : DraftFile::Found::None);
    // The keeper's path must match what FindFor reports, whether or not a draft was written.
    QCOMPARE(keeper.path(), found.path);
    if (!written)
        return;
    QCOMPARE(found.content.text, text);
    // Kept again: the same file, the newer text.
    QCOMPARE(keeper.keep(text + QStringLiteral("!"), noteText, note), DraftKeeper::Kept::Written);
    // Writing again replaces the draft, so there is still one file.
    QCOMPARE(DraftFiles().size(), 1);
    QCOMPARE(DraftFile::FindFor(keeper.folder()).content.text, text + QStringLiteral("!"));
    // Back to the note's text: the draft written stays, nothing is removed by keeping.
    QCOMPARE(keeper.keep(noteText, noteText, note), DraftKeeper::Kept::Nothing);
    QCOMPARE(DraftFile::FindFor(keeper.folder()).content.text, text + QStringLiteral("!"));
}

void TestDraftKeeper::ownedDraftGoesWhenSettled_data()
{
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("keptAgain");
    QTest::newRow("written by this run") << false << false;
    QTest::newRow("restored") << true << false;
    QTest::newRow("restored, then a newer draft") << true << true;
}

void TestDraftKeeper::ownedDraftGoesWhenSettled()
{
    QFETCH(bool, restored);
    QFETCH(bool, keptAgain);
    const QString folder = DraftFile::CurrentFolder();
    // Another window's draft of the same folder is left alone.
    QString error;
    // This draft is written first, outside the keeper, so the keeper's own draft is expected at
    // Path(folder, 1).
    const auto other = DraftFile::Write({folder, QStringLiteral("よその下書き"), {}}, QString(), &error);
    QVERIFY2(other, qPrintable(error));
    DraftKeeper keeper;
    if (restored) {
        QVERIFY(DraftFile::Write({folder, QStringLiteral("前回の下書き"), DraftFile::Origin::of(kNoNote)}, QString(),
                                 &error));
        // The restored draft is read back from the second path and adopted, so the keeper owns it
        // without writing.
        DraftFile::Found found = DraftFile::Read(DraftFile::Path(folder, 1), folder);
        QCOMPARE(found.status, DraftFile::Found::Draft);
        keeper.adopt(found);
    }
    if (!restored || keptAgain)
        QCOMPARE(keeper.keep(QStringLiteral("今回の下書き"), QString(), kNoNote), DraftKeeper::Kept::Written);
    // In every row there are two drafts: the other one and the keeper's, whether restored,
    // written, or both.
    QCOMPARE(DraftFiles().size(), 2);
    QCOMPARE(keeper.path(), DraftFile::Path(folder, 1));

    keeper.settle();
    QVERIFY(keeper.path().isEmpty());
    // Settling removes only the keeper's own draft. The other draft is what FindFor still finds.
    QCOMPARE(DraftFiles().size(), 1);
    const DraftFile::Found left = DraftFile::FindFor(folder);
    QCOMPARE(left.content.text, QStringLiteral("よその下書き"));
    // Settled twice: nothing more goes.
    keeper.settle();
    QCOMPARE(DraftFiles().size(), 1);
}

void TestDraftKeeper::folderRemovedWhileEditing()
{
    const QString folder = m_folder->filePath(QStringLiteral("メモ"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    DraftKeeper keeper;
    // The keeper takes the current folder when it is made, before the folder is removed.
    QCOMPARE(keeper.folder(), folder);
    QVERIFY(QDir().rmdir(folder));

    // The draft still gets written with the folder gone, since drafts live in
    // DraftFile::Directory(), not in the note's folder.
    QCOMPARE(keeper.keep(QStringLiteral("消えたフォルダーで"), QString(), kNoNote), DraftKeeper::Kept::Written);
    // Offered once the folder is back at the same path.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    // The draft is found by the folder's path once that folder is current again.
    const DraftFile::Found found = DraftFile::FindFor(DraftFile::CurrentFolder());
    QCOMPARE(found.status, DraftFile::Found::Draft);
    QCOMPARE(found.content.folder, folder);
    QCOMPARE(found.content.text, QStringLiteral("消えたフォルダーで"));
}

void TestDraftKeeper::failedWriteKeepsTheOldDraftAndIsNoted()
{
    DraftKeeper keeper;
    QCOMPARE(keeper.keep(QStringLiteral("書けた下書き"), QString(), kNoNote), DraftKeeper::Kept::Written);
    const QByteArray before = [] {
        QFile file(DraftFile::Path(DraftFile::CurrentFolder()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!before.isEmpty());
    // After a good write there is no word of a failed one.
    QVERIFY(!DraftFile::Unwritten(keeper.folder()));

    QString error;
    {
        // As on a full disk: the write stops part way.
        const FileSizeLimit limit(200);
        // The limit is held only inside this block, so the write after it is not capped; 1000
        // characters can't fit under 200 bytes.
        QVERIFY(limit.isActive());
        QCOMPARE(keeper.keep(QString(1000, QLatin1Char('x')), QString(), kNoNote, &error), DraftKeeper::Kept::Failed);
    }
    QVERIFY(!error.isEmpty());
    // The earlier draft as it was, no part of the new one anywhere.
    QFile file(keeper.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old draft's bytes are unchanged, so the failed write left the existing file as it was.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(DraftFiles().size(), 2); // the draft and the word of the failure
    // value_or tells a missing word apart from one with empty text: the stored reason must be the
    // returned error.
    QCOMPARE(DraftFile::Unwritten(keeper.folder()).value_or(QStringLiteral("(none)")), error);

    // The text kept at last: the word of the failure is out of date.
    QCOMPARE(keeper.keep(QStringLiteral("書けた"), QString(), kNoNote), DraftKeeper::Kept::Written);
    // A good write removes the failure word, leaving one file.
    QVERIFY(!DraftFile::Unwritten(keeper.folder()));
    QCOMPARE(DraftFiles().size(), 1);
}

void TestDraftKeeper::notAPlainFileIsNotWaitedOn_data()
{
    QTest::addColumn<bool>("atTheDraft"); // else at the word of an unwritten draft
    QTest::newRow("FIFO at the draft") << true;
    QTest::newRow("FIFO at the word of an unwritten draft") << false;
}

void TestDraftKeeper::notAPlainFileIsNotWaitedOn()
{
    QFETCH(bool, atTheDraft);
    const QString folder = DraftFile::CurrentFolder();
    QVERIFY(QDir().mkpath(DraftFile::Directory()));
    const QString path = atTheDraft
        ? DraftFile::Path(folder)
        : DraftFile::Path(folder).replace(QStringLiteral(".draft"), QStringLiteral(".unwritten"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    // Opening a FIFO for reading waits for a writer, so the checks run while this 10,000 ms
    // watchdog is held.
    const Watchdog watchdog(QStringLiteral("a FIFO among the drafts"), 10000);
    if (atTheDraft) {
        const DraftFile::Found found = DraftFile::FindFor(folder);
        QCOMPARE(found.status, DraftFile::Found::Unreadable);
        // The draft is reported unreadable with an error text, instead of being read.
        QCOMPARE(found.error, QStringLiteral("通常のファイルではありません。"));
    } else {
        // Said, without a reason.
        QCOMPARE(DraftFile::Unwritten(folder).value_or(QStringLiteral("(none)")), QString());
        // Noting a failure over it neither waits nor writes into it.
        DraftFile::NoteUnwritten(folder, QStringLiteral("理由"));
        // The word still has no reason, so nothing was written into the FIFO.
        QCOMPARE(DraftFile::Unwritten(folder).value_or(QStringLiteral("(none)")), QString());
    }
}

QTEST_GUILESS_MAIN(TestDraftKeeper)
#include "tst_draftkeeper.moc"
