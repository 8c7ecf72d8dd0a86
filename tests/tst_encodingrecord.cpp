// The record of the encodings the program wrote or the user chose: a file of
// its own in a temporary folder, read and written as the window does.
#include "note/EncodingRecord.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using BoardFile::Encoding;

namespace {

// Each number gives other bytes: "note 0" to "note 9" are all six bytes long, so entries of the
// same size still differ in content.
QByteArray Note(int number)
{
    return QByteArray("note ") + QByteArray::number(number);
}

} // namespace

class TestEncodingRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newestKeptOldestDropped();
    void sameSizeOtherBytesNotTaken();
    void damagedRecordIsNoRecord_data();
    void damagedRecordIsNoRecord();
    void relativeStateHomeMeansTheDefault();

private:
    QString recordPath() const;
    // Made new in init and removed in cleanup, so each test starts with no record on disk.
    std::unique_ptr<TestFolder> m_folder;
};

void TestEncodingRecord::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
}

void TestEncodingRecord::cleanup()
{
    m_folder.reset();
}

QString TestEncodingRecord::recordPath() const
{
    // The tests read and write this file directly to see what the record keeps on disk.
    return EncodingRecord::defaultPath();
}

void TestEncodingRecord::newestKeptOldestDropped()
{
    const EncodingRecord record;
    QVERIFY(!record.find(Note(0)));
    // The state folder does not exist yet: the first entry makes it.
    QVERIFY(record.remember(Note(0), Encoding::ShiftJis));
    QCOMPARE(record.find(Note(0)), Encoding::ShiftJis);
    // Note(0) plus kEntries more is one more than the record holds, so the oldest entry, Note(0),
    // is the one that must drop out.
    for (int i = 1; i <= EncodingRecord::kEntries; ++i)
        QVERIFY(record.remember(Note(i), i % 2 ? Encoding::EucJp : Encoding::Utf16LEBare));
    QVERIFY(!record.find(Note(0)));
    QCOMPARE(record.find(Note(1)), Encoding::EucJp);
    QCOMPARE(record.find(Note(EncodingRecord::kEntries)), Encoding::Utf16LEBare);
    // The same bytes again: one entry, the newest answer.
    QVERIFY(record.remember(Note(1), Encoding::ShiftJis));
    QCOMPARE(record.find(Note(1)), Encoding::ShiftJis);
    // Remembering Note(1) again took no second slot, so Note(2), now the oldest, is still kept.
    QCOMPARE(record.find(Note(2)), Encoding::Utf16LEBare);
    QFile file(recordPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One header line plus one line for each of the kEntries entries.
    QCOMPARE(file.readAll().count('\n'), EncodingRecord::kEntries + 1);
}

void TestEncodingRecord::sameSizeOtherBytesNotTaken()
{
    const EncodingRecord record;
    QVERIFY(record.remember("abcd", Encoding::Utf16LEBare));
    // An entry matches only on both its size and its bytes: "abce" has the same size with other
    // bytes, and "abc" has another size.
    QVERIFY(!record.find("abce"));
    QVERIFY(!record.find("abc"));
    QCOMPARE(record.find("abcd"), Encoding::Utf16LEBare);
}

void TestEncodingRecord::damagedRecordIsNoRecord_data()
{
    QTest::addColumn<QByteArray>("content");
    // A good entry line is the size, the 40 lowercase hex digits of the hash and the encoding
    // name; each row below breaks one part of that, or the header.
    const QByteArray hash = "81fe8bfe87576c3ecb22426f8e57847382917acf"; // SHA-1 of "abcd"
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another header") << "Noteria encodings 9\n4 " + hash + " shift_jis\n";
    QTest::newRow("no header") << "4 " + hash + " shift_jis\n";
    QTest::newRow("unknown encoding") << "Noteria encodings 1\n4 " + hash + " klingon\n";
    QTest::newRow("short hash") << "Noteria encodings 1\n4 " + hash.left(32) + " shift_jis\n";
    QTest::newRow("hash in capitals") << "Noteria encodings 1\n4 " + hash.toUpper() + " shift_jis\n";
    QTest::newRow("other size") << "Noteria encodings 1\n5 " + hash + " shift_jis\n";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    // A 20000-byte line stands before an otherwise valid entry.
    QTest::newRow("too large") << "Noteria encodings 1\n" + QByteArray(20000, 'x') + "\n4 " + hash + " shift_jis\n";
}

void TestEncodingRecord::damagedRecordIsNoRecord()
{
    QFETCH(QByteArray, content);
    // The state folder may not exist yet; the file is written before the record is made.
    QVERIFY(QDir().mkpath(QFileInfo(recordPath()).absolutePath()));
    {
        QFile file(recordPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    const EncodingRecord record;
    QVERIFY(!record.find("abcd"));
    // A new entry replaces what could not be read.
    QVERIFY(record.remember("abcd", Encoding::EucJp));
    QCOMPARE(record.find("abcd"), Encoding::EucJp);
}

void TestEncodingRecord::relativeStateHomeMeansTheDefault()
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "relative/state");
    const QString path = EncodingRecord::defaultPath();
    // Restored at once, so that recordPath and later tests see the environment as it was.
    qputenv("XDG_STATE_HOME", saved);
    // A relative XDG_STATE_HOME is not used; the path falls back to the home folder.
    QCOMPARE(path, QDir::homePath() + QStringLiteral("/.local/state/mivaro/Noteria/encodings"));
    QCOMPARE(recordPath(), QString::fromLocal8Bit(saved) + QStringLiteral("/mivaro/Noteria/encodings"));
}

QTEST_GUILESS_MAIN(TestEncodingRecord)
#include "tst_encodingrecord.moc"
