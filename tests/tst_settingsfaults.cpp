// The settings file under faults: damaged content, something that is not a
// file in its place, and two instances saving at the same moment. The board
// window is the real one; the file is real, in a temporary folder.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/SystemCloseSignals.h"
#include "settings/SettingFields.h"
#include "settings/SettingsStore.h"
#include "support/ChildProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Values = QMap<QString, QString>;

/// The values stored in `file` as text; a value that is not text is left out.
Values StoredTexts(const QString &file)
{
    QSettings stored(file, QSettings::IniFormat);
    Values values;
    for (const QString &key : stored.allKeys()) {
        const QVariant value = stored.value(key);
        if (value.typeId() == QMetaType::QString)
            values.insert(key, value.toString());
    }
    return values;
}

/// One complete set of settings that differs from `Variant(1 - n)` in every value.
Settings Variant(int n)
{
    Settings s;
    s.FontName = n == 0 ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic");
    s.FontSize = n == 0 ? QStringLiteral("14") : QStringLiteral("20");
    s.FontColor = n == 0 ? QStringLiteral("clRed") : QStringLiteral("$00123456");
    s.BackColor = n == 0 ? QStringLiteral("clYellow") : QStringLiteral("clInfoBk");
    s.WindowHeight = n == 0 ? QStringLiteral("300") : QStringLiteral("400");
    s.WindowWidth = n == 0 ? QStringLiteral("600") : QStringLiteral("800");
    s.CloseLongTimeS = n == 0 ? 15 : 45;
    s.CloseLongTimeM = n == 0 ? 2 : 3;
    s.CloseShortTime = n == 0 ? 5 : 7;
    s.DateStyle = n == 0 ? 2 : 3;
    s.TimeStyle = n == 0 ? 1 : 2;
    s.dl1 = n == 0 ? 0 : 1;
    s.dl2 = n == 0 ? 1 : 0;
    s.dl3 = n == 0 ? 0 : 1;
    s.tl1 = n == 0 ? 1 : 0;
    s.tl2 = n == 0 ? 0 : 1;
    s.SystemSet = n == 0 ? QStringLiteral("T") : QStringLiteral("F");
    return s;
}

/// The settings as they are stored, by name.
Values TextsOf(const Settings &s)
{
    Values values;
    for (const SettingField &field : kSettingFields)
        values.insert(QLatin1String(field.name), field.text(s));
    return values;
}

/// The child process of somethingElseInPlaceOfTheFile: the window started and
/// closed; replies with its settings as it started, whether it closed, with
/// `companion` whether it found the companion program, and the texts of the
/// boxes shown.
QByteArray WindowChild(bool companion = false)
{
    ScriptedPrompter prompter;
    QStringList seen;
    {
        TMainForm form;
        form.show();
        ExitUnless(QTest::qWaitForWindowExposed(&form), "the board window was not shown");
        seen << form.FontSize << form.SystemSet << QString::number(form.CloseShortTime);
        form.close();
        seen << (form.isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
        if (companion)
            seen << (form.DiaryPath.isEmpty() ? QString() : QStringLiteral("diary"));
    }
    seen += prompter.texts();
    return seen.join(QLatin1Char('\n')).toUtf8();
}

/// The child process of signalEndsTheStart: the program's start, its signals
/// wired as the program wires them; says it is up with a file "ready" and
/// ends when the window closes. Replies "closed".
QByteArray SignalledWindowChild()
{
    ScriptedPrompter prompter;
    TMainForm form;
    const SystemCloseSignals closeSignals([&form] { form.closeFromSystem(); });
    form.show();
    QFile ready(QStringLiteral("ready"));
    (void)ready.open(QIODevice::WriteOnly);
    QApplication::exec();
    return form.isVisible() ? "still open" : "closed";
}

/// The child process of twoInstancesSavingAtOnce: says "ready", waits for a
/// line on its standard input, saves Variant(n); replies with the boxes shown.
QByteArray SavingChild(int n)
{
    ScriptedPrompter prompter;
    WriteReply("ready\n");
    QFile input;
    if (input.open(stdin, QIODevice::ReadOnly))
        input.readLine();
    SettingsStore::Save(Variant(n));
    return prompter.texts().join(QLatin1Char('\n')).toUtf8();
}

/// The child process of unwritableSettings: WindowChild as a user who obeys
/// the modes of files and folders; "no namespace" when that user cannot be had.
QByteArray ReadOnlyWindowChild()
{
    // Without a user namespace, root writes into any folder.
    if (::unshare(CLONE_NEWUSER) != 0)
        return "no namespace";
    return WindowChild();
}

/// The child process of fullDiskKeepsSettingsFile: a small file system of
/// its own mounted on the settings folder, the settings file in it, the rest
/// filled but for `room` pages; then a close of the window that changes
/// every value. Replies with the boxes shown, the file's bytes and the
/// folder's files; "no mount" when no file system can be mounted here.
QByteArray FullDiskChild(const QStringList &arguments)
{
    const QByteArray content = QByteArray::fromBase64(arguments.value(1).toLatin1());
    const int room = arguments.value(2).toInt();
    const QString file = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/mivaro/Noteria.conf");
    const QString folder = QFileInfo(file).path();
    QDir().mkpath(folder);
    // A mount namespace of its own: the mount goes with the process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        return "no mount";
    {
        QFile settings(file);
        if (!settings.open(QIODevice::WriteOnly) || settings.write(content) != content.size() || !settings.flush())
            return "cannot write the settings file";
    }
    // Page by page until the file system is full, then `room` pages freed.
    QStringList filler;
    for (int n = 0;; ++n) {
        QFile page(folder + QStringLiteral("/filler%1").arg(n));
        if (!page.open(QIODevice::WriteOnly) || page.write(QByteArray(4096, 'x')) != 4096 || !page.flush()) {
            page.remove();
            break;
        }
        filler << page.fileName();
    }
    for (int n = 0; n < room && !filler.isEmpty(); ++n)
        QFile::remove(filler.takeLast());

    ScriptedPrompter prompter;
    {
        TMainForm form;
        form.show();
        ExitUnless(QTest::qWaitForWindowExposed(&form), "the board window was not shown");
        static_cast<Settings &>(form) = Variant(0);
        // A name QSettings itself has to write (quoted): its own writing is checked too.
        form.FontName = arguments.value(0);
        form.close();
    }
    QFile settings(file);
    settings.open(QIODevice::ReadOnly);
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    out << prompter.texts() << settings.readAll()
        << QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral("Noteria"));
    return reply;
}

/// Something that is not a settings file.
enum class PlaceKind { Fifo, Folder, Socket, DeviceLink };

/// Puts `kind` at `path`, its folder made first.
bool PutInPlace(PlaceKind kind, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case PlaceKind::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case PlaceKind::Folder: {
        QFile inside(path + QStringLiteral("/inside"));
        return QDir().mkdir(path) && inside.open(QIODevice::WriteOnly) && inside.write("kept") == 4;
    }
    case PlaceKind::Socket: {
        // Bound and left: nothing listens on it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    case PlaceKind::DeviceLink:
        // A read of it never ends.
        return ::symlink("/dev/zero", name.constData()) == 0;
    }
    return false;
}

/// The type bits of what is at `path` itself (a link as a link); 0 for nothing.
mode_t TypeAt(const QString &path)
{
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("full disk"))
        return FullDiskChild(arguments.mid(1));
    if (arguments.value(0) == QLatin1String("window"))
        return WindowChild();
    if (arguments.value(0) == QLatin1String("signalled window"))
        return SignalledWindowChild();
    if (arguments.value(0) == QLatin1String("window and companion"))
        return WindowChild(true);
    if (arguments.value(0) == QLatin1String("read-only window"))
        return ReadOnlyWindowChild();
    if (arguments.value(0) == QLatin1String("save"))
        return SavingChild(arguments.value(1).toInt());
    return {};
}

} // namespace

Q_DECLARE_METATYPE(PlaceKind)

class TestSettingsFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void damagedFileKeepsGoodValues_data();
    void damagedFileKeepsGoodValues();
    void somethingElseInPlaceOfTheFile_data();
    void somethingElseInPlaceOfTheFile();
    void signalEndsTheStart_data();
    void signalEndsTheStart();
    void unwritableSettings_data();
    void unwritableSettings();
    void twoInstancesSavingAtOnce();
    void fullDiskKeepsSettingsFile_data();
    void fullDiskKeepsSettingsFile();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestSettingsFaults::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestSettingsFaults::cleanup()
{
    m_prompter.reset();
    m_folder.reset();
}

void TestSettingsFaults::damagedFileKeepsGoodValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Values>("mended"); // the damaged values as the next save writes them

    // The same three good values stand in every file, among the damage.
    const QByteArray good = "FontSize=20\nCloseShortTime=33\nBackColor=clYellow\n";
    QTest::newRow("garbage lines") << QByteArray("[General]\nthis line is not a setting\n" + good
                                                 + "===\n[General\n\x01\x02\x03 junk\nFontColor=clRainbow\n=no name\n")
                                   << Values{{"FontColor", "clWindowText"}};
    QTest::newRow("a section header cut off")
        << QByteArray("[General]\n" + good + "[Noteria\nsome words\nFontColor=clRainbow\n")
        << Values{{"FontColor", "clWindowText"}};
    QTest::newRow("values of the wrong type")
        << QByteArray("[General]\n" + good
                      + "FontName=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nWindowWidth=1024, 768\n"
                        "FontColor=@ByteArray(clRed)\nSystemSet=@Rect(1 2 3 4)\nCloseLongTimeM=@Invalid()\n")
        << Values{{"FontName", "ＭＳ Ｐゴシック"}, {"WindowWidth", "515"}, {"FontColor", "clWindowText"},
                  {"SystemSet", "F"}, {"CloseLongTimeM", "1"}};
    QTest::newRow("binary junk with NUL bytes") << QByteArray("\xFF\xFE\0\0garbage\0[[[\n", 16) + "[General]\n" + good
            + QByteArray("WindowHeight=\0\0\n\xC0\xAF=\xFF\n", 19)
                                                << Values{{"WindowHeight", "220"}};
    QTest::newRow("byte-order mark and CR LF")
        << QByteArray("\xEF\xBB\xBF[General]\r\n") + QByteArray(good).replace("\n", "\r\n") + "DateStyle=two\r\n"
        << Values{{"DateStyle", "0"}};
    QTest::newRow("a very long line") << QByteArray(
        "[General]\n" + good + "FontName=" + QByteArray(1 << 20, 'x') + "\nWindowWidth=" + QByteArray(100000, '9')
        + "\n") << Values{{"FontName", QString(1 << 20, QLatin1Char('x'))}, {"WindowWidth", "515"}};
}

void TestSettingsFaults::damagedFileKeepsGoodValues()
{
    QFETCH(QByteArray, content);
    QFETCH(Values, mended);
    m_folder->writeSettingsFile(content);

    {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The good values are in effect.
        QCOMPARE(form.MainMemo->font().pointSize(), 20);
        QCOMPARE(form.MainMemo->color(), TColor(0x0000FFFF));
        QCOMPARE(int(form.CloseShortTime), 33);
        form.close();
        QVERIFY(!form.isVisible());
    }
    QVERIFY2(m_prompter->boxes().isEmpty(), qPrintable(m_prompter->texts().join(QLatin1Char('\n'))));

    // The next save keeps every good value, mends the damaged ones, and leaves
    // a file that holds each of the seventeen values as text.
    const Values stored = StoredTexts(m_folder->settingsFile());
    for (const SettingField &field : kSettingFields) {
        const QString name = QLatin1String(field.name);
        QVERIFY2(stored.contains(name), qPrintable(name + QStringLiteral(" is missing or not text")));
    }
    QCOMPARE(stored.value(QStringLiteral("FontSize")), QStringLiteral("20"));
    QCOMPARE(stored.value(QStringLiteral("CloseShortTime")), QStringLiteral("33"));
    QCOMPARE(stored.value(QStringLiteral("BackColor")), QStringLiteral("clYellow"));
    for (auto it = mended.cbegin(); it != mended.cend(); ++it)
        QCOMPARE(stored.value(it.key()), it.value());
}

void TestSettingsFaults::somethingElseInPlaceOfTheFile_data()
{
    QTest::addColumn<QString>("slot"); // under the configuration folder
    QTest::addColumn<PlaceKind>("kind");
    QTest::addColumn<bool>("told");  // the close says the write failed
    QTest::addColumn<bool>("diary"); // the companion counts as installed

    const QString own = QStringLiteral("mivaro/Noteria.conf");
    const QString companion = QStringLiteral("mivaro/Hibikore.conf");
    // Every file a read or a save of either key could open.
    QTest::newRow("FIFO as the settings file") << own << PlaceKind::Fifo << true << true;
    QTest::newRow("folder as the settings file") << own << PlaceKind::Folder << true << true;
    QTest::newRow("socket as the settings file") << own << PlaceKind::Socket << true << true;
    QTest::newRow("link to a device as the settings file") << own << PlaceKind::DeviceLink << true << true;
    QTest::newRow("FIFO as the organisation's file")
        << QStringLiteral("mivaro.conf") << PlaceKind::Fifo << false << true;
    QTest::newRow("link to a device as the organisation's file")
        << QStringLiteral("mivaro.conf") << PlaceKind::DeviceLink << false << true;
    QTest::newRow("FIFO as the settings lock") << own + QStringLiteral(".lock") << PlaceKind::Fifo << true << true;
    QTest::newRow("folder as the settings lock") << own + QStringLiteral(".lock") << PlaceKind::Folder << true << true;
    QTest::newRow("FIFO as the companion's file") << companion << PlaceKind::Fifo << false << false;
    QTest::newRow("link to a device as the companion's file") << companion << PlaceKind::DeviceLink << false << false;
    QTest::newRow("FIFO as the companion's lock")
        << companion + QStringLiteral(".lock") << PlaceKind::Fifo << false << true;
}

void TestSettingsFaults::somethingElseInPlaceOfTheFile()
{
    QFETCH(QString, slot);
    QFETCH(PlaceKind, kind);
    QFETCH(bool, told);
    QFETCH(bool, diary);
    // The companion is installed unless its own file is what is in the way.
    if (!slot.startsWith(QLatin1String("mivaro/Hibikore.conf")) || slot.endsWith(QLatin1String(".lock")))
        m_folder->writeCompanionSettingsFile("[General]\nInstallPath=/usr/bin/env\n");
    const QString path = m_folder->filePath(QStringLiteral(".config/") + slot);
    QVERIFY(PutInPlace(kind, path));
    const mode_t type = TypeAt(path);

    // The window runs in a child process: reading a FIFO would wait for a
    // writer that never comes, and a hang must fail this test, not stop the run.
    const ChildOutcome outcome = RunTestChild({QStringLiteral("window and companion")}, 15000);
    QVERIFY2(!outcome.timedOut, "the window hung over the settings file");
    QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
    const QStringList seen = QString::fromUtf8(outcome.reply).split(QLatin1Char('\n'));
    // The program starts with its defaults, and closes.
    QCOMPARE(seen.mid(0, 5),
             (QStringList{QStringLiteral("12"), QStringLiteral("F"), QStringLiteral("10"), QStringLiteral("closed"),
                          diary ? QStringLiteral("diary") : QString()}));
    // Nothing can be written in the way of the settings file or its lock:
    // the user is told. Elsewhere the close writes the settings as always.
    const QStringList failed{QStringLiteral("レジストリに書き込めませんでした。")};
    QCOMPARE(seen.mid(5), told ? failed : QStringList());
    if (!told)
        QCOMPARE(StoredTexts(m_folder->settingsFile()).size(), 17);

    // Whatever was in the way is still there, as it was.
    QCOMPARE(TypeAt(path), type);
    if (kind == PlaceKind::Folder)
        QCOMPARE(m_folder->readFile(QStringLiteral(".config/") + slot + QStringLiteral("/inside")), QByteArray("kept"));
}

void TestSettingsFaults::signalEndsTheStart_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("atOnce"); // the signal as the process starts, not once the window is up
    for (const QString &slot : {QStringLiteral("mivaro.conf"), QStringLiteral("mivaro/Noteria.conf"),
                                QStringLiteral("mivaro/Noteria.conf.lock"), QStringLiteral("mivaro/Hibikore.conf")}) {
        QTest::addRow("FIFO as %s, window up", qPrintable(slot)) << slot << false;
        QTest::addRow("FIFO as %s, starting", qPrintable(slot)) << slot << true;
    }
}

void TestSettingsFaults::signalEndsTheStart()
{
    QFETCH(QString, slot);
    QFETCH(bool, atOnce);
    const QString path = m_folder->filePath(QStringLiteral(".config/") + slot);
    QVERIFY(PutInPlace(PlaceKind::Fifo, path));

    QProcess child;
    StartTestChild(child, {QStringLiteral("signalled window")});
    QVERIFY(child.waitForStarted(10000));
    if (!atOnce)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_folder->filePath(QStringLiteral("ready"))), 15000);
    QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
    const ChildOutcome outcome = WaitForTestChild(child, 10000);
    QVERIFY2(!outcome.timedOut, "SIGTERM did not end the program");
    // Once the window is up, a signal closes it as the program closes; before
    // that it may simply end the process.
    if (!atOnce) {
        QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
        QCOMPARE(outcome.reply, QByteArray("closed"));
    }
    QCOMPARE(TypeAt(path), mode_t(S_IFIFO));
}

void TestSettingsFaults::unwritableSettings_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no settings file
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QStringList>("seen"); // FontSize, SystemSet, CloseShortTime, the close, the boxes

    const QByteArray intact("[General]\nFontSize=20\nSystemSet=T\n");
    // A key that may be read but not written counts as absent: the defaults
    // are in effect, and the close writes nothing and says nothing (an
    // automatic close must not wait for someone to press OK).
    const QStringList silent{"12", "F", "10", "closed"};
    QTest::newRow("read-only file and folder") << intact << 0444 << 0555 << silent;
    // Damage found while reading must not turn this into a failed write.
    QTest::newRow("read-only damaged file")
        << QByteArray("[General]\nFontSize=20\nthis line is not a setting\nSystemSet=T\n[Noteria\n") << 0444 << 0555
        << silent;
    QTest::newRow("read-only file, writable folder") << intact << 0444 << 0755 << silent;
    QTest::newRow("no file, read-only folder") << QByteArray() << 0 << 0555 << silent;
    // The file may be written, but its folder cannot take the new file that
    // replaces it: the write fails once under way, and the user is told.
    const QStringList told{"20", "T", "10", "closed", "レジストリに書き込めませんでした。"};
    QTest::newRow("writable file, read-only folder") << intact << 0644 << 0555 << told;
    // Damage found while reading must not hide that failure either.
    QTest::newRow("writable damaged file, read-only folder")
        << QByteArray("[General]\nFontSize=20\nthis line is not a setting\nSystemSet=T\n") << 0644 << 0555 << told;
}

void TestSettingsFaults::unwritableSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QStringList, seen);
    const QString file = m_folder->settingsFile();
    const QString folder = QFileInfo(file).path();
    QVERIFY(QDir().mkpath(folder));
    if (!content.isNull()) {
        m_folder->writeSettingsFile(content);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(fileMode)) == 0);
    }
    // In the child's user namespace root keeps its own user but loses the
    // right to override the modes.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);

    const ChildOutcome outcome = RunTestChild({QStringLiteral("read-only window")}, 15000);
    QVERIFY2(!outcome.timedOut, "the window hung over the settings file");
    QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
    if (outcome.reply == "no namespace")
        QSKIP("no user namespace here: file modes cannot stop root");
    QCOMPARE(QString::fromUtf8(outcome.reply).split(QLatin1Char('\n')), seen);

    // Nothing changed in the folder: the file as it was, no lock or temporary file.
    const QStringList expected = content.isNull() ? QStringList() : QStringList{QStringLiteral("Noteria.conf")};
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), expected);
    if (!content.isNull()) {
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), content);
    }
}

void TestSettingsFaults::twoInstancesSavingAtOnce()
{
    const Values first = TextsOf(Variant(0));
    const Values second = TextsOf(Variant(1));
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        // Every other round races to create the file, the others to rewrite it.
        if (round % 2 == 0)
            QFile::remove(m_folder->settingsFile());

        QProcess instances[2];
        for (int n = 0; n < 2; ++n) {
            StartTestChild(instances[n], {QStringLiteral("save"), QString::number(n)});
            QVERIFY(instances[n].waitForReadyRead(20000));
            QCOMPARE(instances[n].readLine(), QByteArray("ready\n"));
        }
        // Both are waiting for their line: they save at the same moment.
        for (QProcess &instance : instances)
            instance.write("go\n");
        for (QProcess &instance : instances)
            instance.waitForBytesWritten(5000);
        for (QProcess &instance : instances) {
            const ChildOutcome outcome = WaitForTestChild(instance, 20000);
            QVERIFY(!outcome.timedOut);
            QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
            QVERIFY2(outcome.reply.isEmpty(), outcome.reply.constData());
        }
        const Values stored = StoredTexts(m_folder->settingsFile());
        QCOMPARE(stored.keys(), first.keys());
        for (const SettingField &field : kSettingFields) {
            const QString name = QLatin1String(field.name);
            QVERIFY2(stored.value(name) == first.value(name) || stored.value(name) == second.value(name),
                     qPrintable(QStringLiteral("round %1: %2=%3").arg(round).arg(name, stored.value(name))));
        }
        QVERIFY(!QFile::exists(m_folder->settingsFile() + QStringLiteral(".lock")));
    }
}

void TestSettingsFaults::fullDiskKeepsSettingsFile_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("room"); // free pages of 4 KiB

    // Larger than a page, so that part of a new file fits in the room left.
    const QByteArray large = "[General]\nFontSize=20\nFontName=" + QByteArray(6000, 'F') + "\nSystemSet=T\n";
    const QByteArray small = "[General]\nFontSize=20\nFontName=IPAGothic\nSystemSet=T\n";
    QTest::newRow("no room at all") << QStringLiteral("IPAPGothic") << small << 0;
    QTest::newRow("room for part of the file") << QStringLiteral("IPAPGothic") << large << 1;
    QTest::newRow("no room, QSettings writes") << QStringLiteral("Font, Inc.") << small << 0;
    QTest::newRow("part, QSettings writes") << QStringLiteral("Font, Inc.") << large << 1;
}

void TestSettingsFaults::fullDiskKeepsSettingsFile()
{
    QFETCH(QString, fontName);
    QFETCH(QByteArray, content);
    QFETCH(int, room);
    const ChildOutcome outcome = RunTestChild(
        {QStringLiteral("full disk"), fontName, QString::fromLatin1(content.toBase64()), QString::number(room)}, 30000);
    QVERIFY2(!outcome.timedOut, "the close hung");
    QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
    if (outcome.reply == "no mount")
        QSKIP("no file system can be mounted here (needs root or a user namespace)");
    QStringList boxes;
    QByteArray stored;
    QStringList files;
    QDataStream in(outcome.reply);
    in >> boxes >> stored >> files;
    // Told, and the old file as it was: nothing of a new one in its place.
    QCOMPARE(boxes, QStringList{QStringLiteral("レジストリに書き込めませんでした。")});
    QCOMPARE(stored, content);
    QCOMPARE(files, QStringList{QStringLiteral("Noteria.conf")});
}

int main(int argc, char *argv[])
{
    return TestMainWithChildren<TestSettingsFaults, QApplication>(argc, argv, RunChild);
}
#include "tst_settingsfaults.moc"
