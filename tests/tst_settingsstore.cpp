// The seventeen settings in the per-user store: loading, defaults, saving, and
// what damaged stored values do.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "settings/RadioGroup.h"
#include "settings/SetUnit.h"
#include "settings/SettingFields.h"
#include "settings/SettingsStore.h"
#include "support/ChildProcess.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"
#include "support/UnknownRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests expect the default window size "515" by "220", which matches this size;
// windowAppliesStoredSize expects a stored 500 by 219 to open at 515 by 220.
const QSize kMinimum(515, 220);

/// The names and texts stored in the settings file, as QSettings reads them back.
QMap<QString, QString> storedValues(const QString &file)
{
    // Comparisons go through QSettings rather than raw bytes, so they see decoded values and are
    // not affected by line order, line endings or quoting.
    QSettings stored(file, QSettings::IniFormat);
    QMap<QString, QString> values;
    // allKeys covers every group; keys under [General] come back without a prefix, so the map is
    // keyed by the plain setting names.
    for (const QString &key : stored.allKeys())
        values.insert(key, stored.value(key).toString());
    return values;
}

// Load runs before FillDefaults, so defaults only replace what the file lacks or holds badly; the
// defaults() rows show stored values such as 60 minutes surviving.
Settings loadedAndDefaulted()
{
    Settings settings;
    SettingsStore::Load(settings);
    SettingsStore::FillDefaults(settings, kMinimum);
    return settings;
}

/// A complete, good settings file: SystemSet "F", DateStyle 1, FontSize 12.
const QByteArray kStoredFile =
    "[General]\nFontSize=12\nFontName=IPAPGothic\nFontColor=clWindowText\nBackColor=clBtnFace\n"
    "WindowWidth=515\nWindowHeight=220\nCloseLongTimeS=30\nCloseLongTimeM=0\nCloseShortTime=10\n"
    "DateStyle=1\nTimeStyle=1\nSystemSet=F\ndl1=0\ndl2=0\ndl3=0\ntl1=0\ntl2=0\n";

/// One value for every setting, set field by field: each differs from its
/// default and, as stored text, from every other.
Settings knownValues()
{
    // These values are also the stored form of kKnownFile. dl1 = -4 shows that a negative integer
    // survives the round trip.
    Settings s;
    s.FontSize = QStringLiteral("20");
    s.FontName = QStringLiteral("ＭＳ 明朝");
    s.FontColor = QStringLiteral("$00123456");
    s.BackColor = QStringLiteral("clInfoBk");
    s.WindowWidth = QStringLiteral("1024");
    s.WindowHeight = QStringLiteral("768");
    s.CloseLongTimeS = 45;
    s.CloseLongTimeM = 2;
    s.CloseShortTime = 15;
    s.DateStyle = 3;
    s.TimeStyle = 1;
    s.SystemSet = QStringLiteral("T");
    s.dl1 = -4;
    s.dl2 = 5;
    s.dl3 = 6;
    s.tl1 = 7;
    s.tl2 = 8;
    return s;
}

/// The settings file that saving knownValues() writes, byte for byte: each
/// value under its own name (the file sorts the names).
const QByteArray kKnownFile =
    "[General]\nBackColor=clInfoBk\nCloseLongTimeM=2\nCloseLongTimeS=45\n"
    "CloseShortTime=15\nDateStyle=3\nFontColor=$00123456\nFontName=ＭＳ 明朝\n"
    "FontSize=20\nSystemSet=T\nTimeStyle=1\nWindowHeight=768\nWindowWidth=1024\n"
    "dl1=-4\ndl2=5\ndl3=6\ntl1=7\ntl2=8\n";

/// Gives the field a value of its kind that knownValues() does not hold.
void changeField(Settings &s, const SettingField &field)
{
    // Each case writes through the member pointer of the type its kind implies. The values are
    // absent from knownValues(): "999" against "20", "1024" and "768"; "F" against "T"; 59 against
    // 45, 2 and 15; 42 against -4 through 8.
    switch (field.kind) {
    case SettingKind::Text: s.*std::get<QString Settings::*>(field.member) = QStringLiteral("Noto Sans CJK JP"); return;
    case SettingKind::IntegerText: s.*std::get<QString Settings::*>(field.member) = QStringLiteral("999"); return;
    case SettingKind::ColorText: s.*std::get<QString Settings::*>(field.member) = QStringLiteral("clTeal"); return;
    case SettingKind::ShortText: s.*std::get<QString Settings::*>(field.member) = QStringLiteral("F"); return;
    case SettingKind::Count: s.*std::get<quint16 Settings::*>(field.member) = 59; return;
    case SettingKind::Integer: s.*std::get<int Settings::*>(field.member) = 42; return;
    }
    // QFAIL only returns from this helper. The caller goes on, but the test is already recorded as
    // failed.
    QFAIL("a kind of setting this test does not know");
}

/// The stored texts of all seventeen settings, by name.
QMap<QString, QString> settingTexts(const Settings &s)
{
    // Keyed by name, so comparing two of these maps checks all seventeen fields at once, and a
    // failure shows the names that differ.
    QMap<QString, QString> texts;
    for (const SettingField &field : kSettingFields)
        texts.insert(QLatin1String(field.name), field.text(s));
    return texts;
}

/// What happens to the files of one folder, as inotify reports it.
class FolderWatch
{
public:
    // IN_NONBLOCK lets events() drain the queue and stop instead of blocking. A file written in
    // place is reported as IN_CREATE; a file renamed into the folder is reported as IN_MOVED_TO.
    explicit FolderWatch(const QString &folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // This only tells whether inotify_init1 succeeded; oneCloseReplacesTheFileOnce checks it
    // before relying on the events.
    bool isValid() const { return m_fd >= 0; }

    /// The events since the last call, as "created <name>" and "moved in <name>".
    QStringList events()
    {
        QStringList seen;
        // alignas makes the reinterpret_cast to inotify_event land on an aligned header. Reads
        // repeat until read returns 0 or -1, and on the non-blocking descriptor an empty queue
        // gives -1.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            // Records vary in length: a header followed by len bytes of name, NUL-padded. With a
            // 16-byte header, "Noteria.conf" (12 chars plus NUL, padded to 16) makes a 32-byte
            // record.
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // len is 0 for events about the watched folder itself, so those entries carry an
                // empty name.
                const QString name = QFile::decodeName(event->len ? event->name : "");
                seen << ((event->mask & IN_MOVED_TO) ? QStringLiteral("moved in ") : QStringLiteral("created ")) + name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

private:
    int m_fd;
};

/// Which file a path names; a file replaced by a rename is another one.
ino_t inodeOf(const QString &path)
{
    // Zero-initialised so a failed stat leaves nothing stray. A missing path gives 0, so on a
    // first run 'before' is 0 and any file written later has a different inode.
    struct stat status
    {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

/// Opens the settings dialog of `form` with its button, lets `drive` change
/// it, and confirms it with OK.
void changeInDialog(TMainForm &form, const std::function<void(TSetForm *)> &drive)
{
    // The handler is registered before SetBtn is clicked, so it is already waiting when the modal
    // dialog opens. It runs the changes, then clicks BitBtn1, which ends the dialog.
    WhenModal<TSetForm>([drive](TSetForm *settings) {
        drive(settings);
        QTest::mouseClick(settings->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(form.SetBtn, Qt::LeftButton);
}

/// The child process of twoInstancesInOneHome: a second instance that
/// unchecks "自動終了しない。(&T)" in its dialog, so SystemSet becomes "T",
/// and closes; replies with the boxes shown.
QByteArray SecondInstance()
{
    // The prompter records every box the child shows. The parent requires an empty reply, so any
    // box, or the error text below, fails twoInstancesInOneHome.
    ScriptedPrompter prompter;
    {
        // The scope destroys the form before its texts are read, so boxes shown while closing are
        // included in the reply.
        TMainForm form;
        form.show();
        ExitUnless(QTest::qWaitForWindowExposed(&form), "the board window was not shown");
        // The child starts from the kStoredFile the parent wrote, where SystemSet is "F". One
        // click on CheckBoxTimer is expected to turn it into "T".
        changeInDialog(form, [](TSetForm *dialog) { dialog->CheckBoxTimer->click(); });
        if (form.SystemSet != QLatin1String("T"))
            return "the dialog did not change SystemSet";
        form.close();
    }
    return prompter.texts().join(QLatin1Char('\n')).toUtf8();
}

QByteArray RunChild(const QStringList &arguments)
{
    // value(0) gives an empty string for an empty argument list, so an unknown or missing command
    // gets an empty reply.
    if (arguments.value(0) == QLatin1String("second instance"))
        return SecondInstance();
    return {};
}

} // namespace

// QtTest runs init before each slot and cleanup after it, so every test gets a fresh folder and
// prompter. Tests read the settings file path from that folder.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunWritesSeventeenDefaults();
    void roundTrip();
    void knownValuesWriteTheKnownFile();
    void everyFieldRoundTripsUnderItsName_data();
    void everyFieldRoundTripsUnderItsName();
    void fieldsInWriteOrder();
    void defaults_data();
    void defaults();
    void damagedValuesCountAsAbsent_data();
    void damagedValuesCountAsAbsent();
    void unreadableFileLoadsDefaults();
    void failedWriteIsReported();
    void windowAppliesStoredSize_data();
    void windowAppliesStoredSize();
    void windowAppliesFont();
    void closingFromEditModeKeepsTheSettings();
    void oneCloseReplacesTheFileOnce_data();
    void oneCloseReplacesTheFileOnce();
    void twoInstancesInOneHome_data();
    void twoInstancesInOneHome();
    void untouchedValuesKeepTheirBytes_data();
    void untouchedValuesKeepTheirBytes();
    void relativeConfigHomeIsIgnored_data();
    void relativeConfigHomeIsIgnored();
    void aSaveRightAfterTheLastIsReadBack();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestSettingsStore::init()
{
    // If the folder cannot be made, the check fails in init and the test body does not run.
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestSettingsStore::cleanup()
{
    // The prompter is released before the folder, the reverse of the order init creates them.
    m_prompter.reset();
    m_folder.reset();
}

// No settings file exists beforehand. Opening and closing the window alone must store all
// seventeen values, each at its default.
void TestSettingsStore::firstRunWritesSeventeenDefaults()
{
    {
        TMainForm form;
        form.show();
        form.close();
    }
    const QMap<QString, QString> expected{
        {"FontSize", "12"},
        {"FontName", "ＭＳ Ｐゴシック"},
        {"FontColor", "clWindowText"},
        {"BackColor", "clBtnFace"},
        {"WindowWidth", "515"},
        {"WindowHeight", "220"},
        {"CloseLongTimeS", "30"},
        {"CloseLongTimeM", "0"},
        {"CloseShortTime", "10"},
        {"DateStyle", "0"},
        {"TimeStyle", "0"},
        {"SystemSet", "F"},
        {"dl1", "0"},
        {"dl2", "0"},
        {"dl3", "0"},
        {"tl1", "0"},
        {"tl2", "0"},
    };
    QCOMPARE(storedValues(m_folder->settingsFile()), expected);
    // Writing the first file must not show any message box.
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::roundTrip()
{
    Settings written;
    // The comma, quotes, semicolon, equals sign and brackets all need quoting or escaping in the
    // INI format. Comparing after the reload shows they survive.
    written.FontName = QStringLiteral("IPAPGothic, Bold \"x\" ; = [y]");
    written.FontSize = QStringLiteral("20");
    written.FontColor = QStringLiteral("$00123456");
    written.BackColor = QStringLiteral("clInfoBk");
    written.WindowWidth = QStringLiteral("1024");
    written.WindowHeight = QStringLiteral("768");
    written.CloseLongTimeS = 45;
    written.CloseLongTimeM = 2;
    written.CloseShortTime = 15;
    written.DateStyle = 3;
    written.TimeStyle = 2;
    written.dl1 = 1;
    written.dl3 = -4;
    written.tl2 = 1;
    written.SystemSet = QStringLiteral("T");
    SettingsStore::Save(written);

    Settings read;
    SettingsStore::Load(read);
    QCOMPARE(read.FontName, written.FontName);
    QCOMPARE(read.FontSize, written.FontSize);
    QCOMPARE(read.FontColor, written.FontColor);
    QCOMPARE(read.BackColor, written.BackColor);
    QCOMPARE(read.WindowWidth, written.WindowWidth);
    QCOMPARE(read.WindowHeight, written.WindowHeight);
    QCOMPARE(read.CloseLongTimeS, written.CloseLongTimeS);
    QCOMPARE(read.CloseLongTimeM, written.CloseLongTimeM);
    QCOMPARE(read.CloseShortTime, written.CloseShortTime);
    QCOMPARE(read.DateStyle, 3);
    QCOMPARE(read.TimeStyle, 2);
    QCOMPARE(read.dl1, 1);
    // dl2 and tl1 are never set; they keep their default-constructed values, which the checks
    // expect to load as 0.
    QCOMPARE(read.dl2, 0);
    QCOMPARE(read.dl3, -4);
    QCOMPARE(read.tl1, 0);
    QCOMPARE(read.tl2, 1);
    QCOMPARE(read.SystemSet, QStringLiteral("T"));
}

void TestSettingsStore::knownValuesWriteTheKnownFile()
{
    SettingsStore::Save(knownValues());
    // The bytes are compared whole. Names come out sorted, so Save must write exactly these
    // seventeen lines, with no extra keys or quoting.
    QCOMPARE(m_folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf")), kKnownFile);
    QVERIFY(m_prompter->boxes().isEmpty());

    // ... and load back from it.
    Settings loaded;
    SettingsStore::Load(loaded);
    // Comparing the texts checks every field, including the integer ones, against the values that
    // were saved.
    QCOMPARE(settingTexts(loaded), settingTexts(knownValues()));
}

void TestSettingsStore::everyFieldRoundTripsUnderItsName_data()
{
    // Each row is named after its setting, so a failure report names the field.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < kSettingFields.size(); ++i)
        QTest::newRow(kSettingFields[i].name) << int(i);
}

void TestSettingsStore::everyFieldRoundTripsUnderItsName()
{
    QFETCH(int, index);
    const SettingField &field = kSettingFields[size_t(index)];
    const QString name = QLatin1String(field.name);

    // The field is the one the known file holds under its name, and loads from there.
    m_folder->writeSettingsFile(kKnownFile);
    const QMap<QString, QString> known = storedValues(m_folder->settingsFile());
    // This ties the field's name to its member: knownValues()' text for the field must be what the
    // file holds under that name.
    QCOMPARE(field.text(knownValues()), known.value(name));
    Settings loaded;
    SettingsStore::Load(loaded);
    QCOMPARE(field.text(loaded), known.value(name));

    // A change of this field alone is written under its name alone, and loads back.
    Settings changed = loaded;
    changeField(changed, field);
    // This guards against changeField leaving the value as it was, which would let the checks
    // below pass without testing anything. For SystemSet it turns "T" into "F".
    QVERIFY(field.text(changed) != field.text(loaded));
    // Save gets the loaded settings as a second argument. The expected map is the known file with
    // only this one name replaced, so the other sixteen must stay as they were.
    SettingsStore::Save(changed, loaded);
    QMap<QString, QString> expected = known;
    expected.insert(name, field.text(changed));
    QCOMPARE(storedValues(m_folder->settingsFile()), expected);
    Settings reloaded;
    SettingsStore::Load(reloaded);
    QCOMPARE(field.text(reloaded), field.text(changed));
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::fieldsInWriteOrder()
{
    // The settings file sorts the names, so the write order shows only in
    // the registry on Windows, which lists values in the order they were made.
    const QStringList writeOrder{"FontSize",
                                 "FontName",
                                 "FontColor",
                                 "BackColor",
                                 "WindowWidth",
                                 "WindowHeight",
                                 "CloseLongTimeS",
                                 "CloseLongTimeM",
                                 "CloseShortTime",
                                 "DateStyle",
                                 "TimeStyle",
                                 "SystemSet",
                                 "dl1",
                                 "dl2",
                                 "dl3",
                                 "tl1",
                                 "tl2"};
    QStringList names;
    for (const SettingField &field : kSettingFields)
        names << QLatin1String(field.name);
    // Whole lists are compared, so a swapped pair shows both positions in the failure.
    QCOMPARE(names, writeOrder);
}

void TestSettingsStore::defaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("longMinutes");
    QTest::addColumn<int>("longSeconds");
    QTest::addColumn<int>("shortSeconds");
    // A null file means no settings file is written. The rows separate a missing file (long
    // minutes 0) from a file that lacks the value (minutes 1).
    QTest::newRow("no key") << QByteArray() << 0 << 30 << 10;
    QTest::newRow("empty key") << QByteArray("[General]\n") << 1 << 30 << 10;
    // 61 minutes loads as 1 while 60 is kept, so 60 is the largest stored minute count the rows
    // accept.
    QTest::newRow("61 minutes become 1") << QByteArray("[General]\nCloseLongTimeM=61\n") << 1 << 30 << 10;
    QTest::newRow("60 minutes stay") << QByteArray("[General]\nCloseLongTimeM=60\n") << 60 << 30 << 10;
    // Zero seconds survive when minutes are 2 but become 30 when minutes are also 0. A short time
    // of 0 becomes 10.
    QTest::newRow("2 min 0 s stays") << QByteArray("[General]\nCloseLongTimeM=2\nCloseLongTimeS=0\n") << 2 << 0 << 10;
    QTest::newRow("0 min 0 s is 30 s") << QByteArray("[General]\nCloseLongTimeM=0\nCloseLongTimeS=0\n") << 0 << 30
                                       << 10;
    QTest::newRow("short 0 is 10") << QByteArray("[General]\nCloseShortTime=0\n") << 1 << 30 << 10;
    // Only the low 16 bits are kept. 65541 is 65536 + 5, giving 5. "$10014" is read as hex
    // 0x10014, whose low 16 bits are 0x14, giving 20.
    QTest::newRow("low 16 bits") << QByteArray("[General]\nCloseShortTime=65541\nCloseLongTimeS=$10014\n") << 1 << 20
                                 << 5;
    // "abc" and "1.5" must not stop the load. The row expects a short time of 10 and 1 minute.
    QTest::newRow("lenient junk") << QByteArray("[General]\nCloseShortTime=abc\nCloseLongTimeM=1.5\n") << 1 << 30 << 10;
}

void TestSettingsStore::defaults()
{
    QFETCH(QByteArray, file);
    QFETCH(int, longMinutes);
    QFETCH(int, longSeconds);
    QFETCH(int, shortSeconds);
    // isNull, not isEmpty, picks the no-file row. "[General]\n" still writes a file.
    if (!file.isNull())
        m_folder->writeSettingsFile(file);
    const Settings s = loadedAndDefaulted();
    QCOMPARE(int(s.CloseLongTimeM), longMinutes);
    QCOMPARE(int(s.CloseLongTimeS), longSeconds);
    QCOMPARE(int(s.CloseShortTime), shortSeconds);
    // None of the rows stores these fields, so they must always come out at their defaults.
    QCOMPARE(s.WindowWidth, QStringLiteral("515"));
    QCOMPARE(s.WindowHeight, QStringLiteral("220"));
    QCOMPARE(s.FontSize, QStringLiteral("12"));
    QCOMPARE(s.FontName, QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(s.SystemSet, QStringLiteral("F"));
    QCOMPARE(s.FontColor, QStringLiteral("clWindowText"));
    QCOMPARE(s.BackColor, QStringLiteral("clBtnFace"));
}

void TestSettingsStore::damagedValuesCountAsAbsent_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("loaded");
    // Despite the test's name, some rows keep an altered value rather than the default: "$10" is
    // read as hex 16, "clyellow" stays, and "TRUE" is cut to "TRU".
    QTest::newRow("font size not a number") << QByteArray("FontSize=big") << "FontSize"
                                            << "12";
    QTest::newRow("font size hex") << QByteArray("FontSize=$10") << "FontSize"
                                   << "16";
    QTest::newRow("width not a number") << QByteArray("WindowWidth=wide") << "WindowWidth"
                                        << "515";
    QTest::newRow("height empty") << QByteArray("WindowHeight=") << "WindowHeight"
                                  << "220";
    QTest::newRow("font name not text") << QByteArray("FontName=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)") << "FontName"
                                        << "ＭＳ Ｐゴシック";
    QTest::newRow("font name a list") << QByteArray("FontName=a, b") << "FontName"
                                      << "ＭＳ Ｐゴシック";
    QTest::newRow("unknown colour") << QByteArray("FontColor=clRainbow") << "FontColor"
                                    << "clWindowText";
    QTest::newRow("colour in lower case") << QByteArray("BackColor=clyellow") << "BackColor"
                                          << "clyellow";
    QTest::newRow("system set cut to three") << QByteArray("SystemSet=TRUE") << "SystemSet"
                                             << "TRU";
}

void TestSettingsStore::damagedValuesCountAsAbsent()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(QString, loaded);
    // The damaged line comes first, followed by three good values. The FontName row writes a file
    // without FontName=Serif, so the key does not appear twice.
    m_folder->writeSettingsFile("[General]\n" + line + "\nCloseShortTime=42\nFontName=Serif\nDateStyle=3\n");
    if (field == QLatin1String("FontName"))
        m_folder->writeSettingsFile("[General]\n" + line + "\nCloseShortTime=42\nDateStyle=3\n");

    Settings s = loadedAndDefaulted();
    const QMap<QString, QString> texts = settingTexts(s);
    // UnknownRow makes the failure text for a row naming a field that is not among the seventeen,
    // where texts.value would otherwise just return an empty string.
    if (!texts.contains(field))
        QFAIL(UnknownRow("field", field).constData());
    QCOMPARE(texts.value(field), loaded);
    // The rest of the key still loads ...
    QCOMPARE(int(s.CloseShortTime), 42);
    QCOMPARE(s.DateStyle, 3);
    // ... and the next save keeps every good value and mends the bad one.
    SettingsStore::Save(s);
    const QMap<QString, QString> stored = storedValues(m_folder->settingsFile());
    QCOMPARE(stored.value(QStringLiteral("CloseShortTime")), QStringLiteral("42"));
    QCOMPARE(stored.value(QStringLiteral("DateStyle")), QStringLiteral("3"));
    QCOMPARE(stored.value(field), loaded);
    // After the save the file holds exactly the seventeen settings: the damaged one is rewritten,
    // and nothing is added or lost.
    QCOMPARE(stored.size(), 17);
}

void TestSettingsStore::unreadableFileLoadsDefaults()
{
    // The length is given because the literal contains NUL bytes, which would otherwise end the
    // array early. Fifty bytes is the whole literal.
    m_folder->writeSettingsFile(QByteArray("\xff\xfe garbage = = [[[\n\0\0\x01\n[General\nCloseShortTime=33\n", 50));
    const Settings s = loadedAndDefaulted();
    QCOMPARE(s.FontSize, QStringLiteral("12"));
    // Either value is accepted, since whether the line after the broken header is read is up to
    // QSettings' parser. The load must still succeed and fill in the defaults.
    QVERIFY(s.CloseShortTime == 33 || s.CloseShortTime == 10);
}

void TestSettingsStore::failedWriteIsReported()
{
    // A plain file where the settings folder should be: nothing can be written.
    m_folder->writeFile(QStringLiteral(".config/mivaro"), "in the way");
    Settings s;
    SettingsStore::FillDefaults(s, kMinimum);
    SettingsStore::Save(s);
    // A failed save must show exactly one plain box carrying this text.
    QCOMPARE(m_prompter->boxes().size(), 1);
    QCOMPARE(m_prompter->boxes().first().kind, ScriptedPrompter::Box::Plain);
    QCOMPARE(m_prompter->boxes().first().text, QStringLiteral("レジストリに書き込めませんでした。"));
}

void TestSettingsStore::windowAppliesStoredSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 wide") << QByteArray("[General]\nWindowWidth=700\nWindowHeight=300\n") << QSize(700, 300);
    // A stored 500 by 219 is not applied, and neither are non-numeric sizes; both rows expect the
    // form at 515 by 220.
    QTest::newRow("500 wide is not applied")
        << QByteArray("[General]\nWindowWidth=500\nWindowHeight=219\n") << QSize(515, 220);
    QTest::newRow("not numbers") << QByteArray("[General]\nWindowWidth=x\nWindowHeight=\n") << QSize(515, 220);
}

void TestSettingsStore::windowAppliesStoredSize()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    m_folder->writeSettingsFile(file);
    TMainForm form;
    form.show();
    QCOMPARE(form.outerSize(), size);
}

void TestSettingsStore::windowAppliesFont()
{
    m_folder->writeSettingsFile("[General]\nFontName=IPAGothic\nFontSize=20\n");
    TMainForm form;
    form.show();
    // The stored font must reach both the form's FontName field and MainMemo's actual font.
    QCOMPARE(form.FontName, QStringLiteral("IPAGothic"));
    QCOMPARE(form.MainMemo->font().family(), QStringLiteral("IPAGothic"));
    QCOMPARE(form.MainMemo->font().pointSize(), 20);
}

void TestSettingsStore::closingFromEditModeKeepsTheSettings()
{
    TMainForm form;
    form.show();
    // The form is put in mode 'E', and IDYES is queued for any question the close asks. The checks
    // then require the window to close and the settings file to exist.
    form.SetBoardMode(QLatin1Char('E'));
    m_prompter->answer(Prompts::IDYES);
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(m_folder->settingsFile()));
}

using Values = QMap<QString, QString>;

void TestSettingsStore::oneCloseReplacesTheFileOnce_data()
{
    // A null file means the folder is empty at start. With "replacements" 0, the file must remain
    // byte for byte as written.
    QTest::addColumn<QByteArray>("file");  // null: no settings file yet
    QTest::addColumn<bool>("changeInRun"); // the run changes three settings
    QTest::addColumn<int>("replacements");
    QTest::addColumn<Values>("stored"); // values the file then holds

    QTest::newRow("first run") << QByteArray() << false << 1
                               << Values{{"FontSize", "12"}, {"SystemSet", "F"}, {"tl2", "0"}};
    // The missing and damaged values force a write. DateStyle "two" becomes 0, minutes 61 become
    // 1, and SystemSet "T" is kept.
    QTest::newRow("bad and missing values")
        << QByteArray("[General]\nFontSize=big\nDateStyle=two\nCloseLongTimeM=61\nSystemSet=T\n") << false << 1
        << Values{{"FontSize", "12"}, {"DateStyle", "0"}, {"CloseLongTimeM", "1"}, {"SystemSet", "T"}, {"tl2", "0"}};
    QTest::newRow("changes of the run") << kStoredFile << true << 1
                                        << Values{{"FontSize", "14"},
                                                  {"SystemSet", "T"},
                                                  {"DateStyle", "3"},
                                                  {"FontName", "IPAPGothic"}};
    // kStoredFile is complete and valid, and nothing changes during the run, so closing must not
    // touch the file.
    QTest::newRow("nothing to write") << kStoredFile << false << 0 << Values{{"SystemSet", "F"}};
}

void TestSettingsStore::oneCloseReplacesTheFileOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, changeInRun);
    QFETCH(int, replacements);
    QFETCH(Values, stored);
    const QString path = m_folder->settingsFile();
    const QString folder = QFileInfo(path).path();
    // The folder must exist before inotify_add_watch can watch it, including on a first run when
    // no file is there yet.
    QVERIFY(QDir().mkpath(folder));
    if (!file.isNull())
        m_folder->writeSettingsFile(file);
    // 0 when there is no file yet. Compared after close to tell whether the file was replaced.
    const ino_t before = inodeOf(path);

    TMainForm form;
    form.show();
    if (changeInRun) {
        form.FontSize = QStringLiteral("14");
        form.SystemSet = QStringLiteral("T");
        form.DateStyle = 3;
    }
    // The watch starts after show, so only what close() does to the folder is counted.
    FolderWatch watch(folder);
    QVERIFY(watch.isValid());
    form.close();
    QVERIFY(!form.isVisible());

    // One close writes the settings in one go: one lock, one file written;
    // or, with nothing to write, leaves the file alone.
    const QStringList events = watch.events();
    // A first write makes the file in place; later ones move a new one in.
    QCOMPARE(events.count(QStringLiteral("created Noteria.conf"))
                 + events.count(QStringLiteral("moved in Noteria.conf")),
             replacements);
    // One lock file is created per replacement, so two separate writes during one close would
    // count 2.
    QCOMPARE(events.count(QStringLiteral("created Noteria.conf.lock")), replacements);
    // A replaced file gets a new inode. An untouched file keeps its inode, and on a first run 0
    // turns into a real inode.
    QCOMPARE(inodeOf(path) != before, replacements > 0);
    if (replacements == 0)
        QCOMPARE(m_folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf")), file);
    // No lock or temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("Noteria.conf")});

    const Values values = storedValues(path);
    // In every row, including the untouched one, the file ends up holding exactly the seventeen
    // settings.
    QCOMPARE(values.size(), 17);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(values.value(it.key()), it.value());
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::twoInstancesInOneHome_data()
{
    QTest::addColumn<bool>("byHand");
    QTest::newRow("another instance") << false;
    QTest::newRow("a hand edit") << true;
}

void TestSettingsStore::twoInstancesInOneHome()
{
    QFETCH(bool, byHand);
    // Both instances start from SystemSet "F" and DateStyle 1.
    m_folder->writeSettingsFile(kStoredFile);

    // Instance A starts, and changes the date style in its dialog.
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    changeInDialog(form, [](TSetForm *dialog) {
        dialog->PageControl1->setCurrentWidget(dialog->TabSheet3);
        // The third radio button in RGDate; the check after confirms that confirming the dialog
        // leaves DateStyle at 3.
        dialog->RGDate->findChildren<QRadioButton *>().at(2)->click();
    });
    QCOMPARE(form.DateStyle, 3);

    // Meanwhile SystemSet becomes "T" in the store: instance B changes it in
    // its dialog and closes, or the user edits the file.
    if (byHand) {
        // The QSettings object writes its change when it goes out of scope at the end of this
        // block, before the check below reads the file.
        QSettings edit(m_folder->settingsFile(), QSettings::IniFormat);
        edit.setValue(QStringLiteral("SystemSet"), QStringLiteral("T"));
    } else {
        // Waits at most 30 s for the child. A signal number is printed if it did not exit with 0,
        // and its reply, which should be empty, is printed if it is not.
        const ChildOutcome outcome = RunTestChild({QStringLiteral("second instance")}, 30000);
        QVERIFY(!outcome.timedOut);
        QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
        QVERIFY2(outcome.reply.isEmpty(), outcome.reply.constData());
    }
    QCOMPARE(storedValues(m_folder->settingsFile()).value(QStringLiteral("SystemSet")), QStringLiteral("T"));

    // A closes: its own change is written, the other one survives.
    QCOMPARE(form.SystemSet, QStringLiteral("F"));
    form.close();
    const QMap<QString, QString> values = storedValues(m_folder->settingsFile());
    QCOMPARE(values.value(QStringLiteral("SystemSet")), QStringLiteral("T"));
    QCOMPARE(values.value(QStringLiteral("DateStyle")), QStringLiteral("3"));
    QCOMPARE(values.size(), 17);
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::untouchedValuesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // the file once FontSize 14 and DateStyle 3 are saved

    // Shared tail of both files. Only the FontSize and DateStyle lines may differ between "before"
    // and "after".
    const QByteArray rest =
        "FontColor=clWindowText\nBackColor=clBtnFace\nWindowWidth=515\nWindowHeight=220\n"
        "CloseLongTimeS=30\nCloseLongTimeM=0\nCloseShortTime=10\nTimeStyle=1\nSystemSet=F\n"
        "dl1=0\ndl2=0\ndl3=0\ntl1=0\ntl2=0\n";
    // Not UTF-8 (a name written by another program in Shift_JIS): read as
    // U+FFFD, but the bytes stay while nobody changes the value.
    QTest::newRow("value not UTF-8")
        << "[General]\nFontSize=12\nFontName=\x82\x6c\x82\x72 \x96\xbe\x92\xa9\nDateStyle=1\n" + rest
        << "[General]\nFontSize=14\nFontName=\x82\x6c\x82\x72 \x96\xbe\x92\xa9\nDateStyle=3\n" + rest;
    // The comment, the CR LF endings and the [Other] section must survive. The DateStyle that was
    // missing is added with a plain LF at the end of [General].
    QTest::newRow("comments, other sections, CR LF")
        << "; kept by hand\r\n[General]\r\nFontSize=12\r\nFontName=IPAGothic\r\n" + rest + "[Other]\r\nKey=\xff\r\n"
        << "; kept by hand\r\n[General]\r\nFontSize=14\r\nFontName=IPAGothic\r\n" + rest
            + "DateStyle=3\n[Other]\r\nKey=\xff\r\n";
}

void TestSettingsStore::untouchedValuesKeepTheirBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    m_folder->writeSettingsFile(before);
    {
        TMainForm form;
        form.show();
        form.FontSize = QStringLiteral("14");
        form.DateStyle = 3;
        form.close();
    }
    // Compared byte for byte, so any change to an untouched value, comment or line ending fails
    // the test.
    QCOMPARE(m_folder->readFile(QStringLiteral(".config/mivaro/Noteria.conf")), after);
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::relativeConfigHomeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::newRow("a name") << QByteArray("config");
    QTest::newRow("dot folder") << QByteArray("./.config");
    QTest::newRow("up and down") << QByteArray("../settings");
}

void TestSettingsStore::relativeConfigHomeIsIgnored()
{
    QFETCH(QByteArray, configHome);
    // The note's folder is the current one; home is elsewhere.
    const QString home = m_folder->filePath(QStringLiteral("home"));
    const QString notes = m_folder->filePath(QStringLiteral("notes"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(notes));
    // The current folder becomes "notes", so a relative config home would resolve inside it, or
    // next to it for "../settings".
    QVERIFY(QDir::setCurrent(notes));
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    // Each row sets XDG_CONFIG_HOME to a relative path. The XDG base directory spec says such a
    // value is ignored, leaving home/.config.
    qputenv("XDG_CONFIG_HOME", configHome);
    const QString config = home + QStringLiteral("/.config/mivaro");
    QDir().mkpath(config);
    QFile companion(config + QStringLiteral("/Hibikore.conf"));
    QVERIFY(companion.open(QIODevice::WriteOnly));
    // The check below expects this InstallPath, read from the companion file, to end up in the
    // form's DiaryPath.
    companion.write("[General]\nInstallPath=/usr/bin/env\n");
    companion.close();
    QString diaryPath;
    {
        TMainForm form;
        form.show();
        diaryPath = form.DiaryPath;
        form.close();
    }
    // The environment and current folder are restored before any check, so a failing QCOMPARE,
    // which returns at once, cannot leave them changed.
    qputenv("HOME", previousHome);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    QVERIFY(QDir::setCurrent(m_folder->path()));

    // Both keys are where the default puts them, nothing in the note's folder.
    QCOMPARE(diaryPath, QStringLiteral("/usr/bin/env"));
    QCOMPARE(storedValues(config + QStringLiteral("/Noteria.conf")).size(), 17);
    QCOMPARE(QDir(notes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // "../settings" from notes would be the test folder's own "settings", so nothing may appear
    // there.
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("settings"))));
}

void TestSettingsStore::aSaveRightAfterTheLastIsReadBack()
{
    // QSettings takes a file of the old size and modification time for the
    // one it read. A save rewritten whole by QSettings (a value with a comma)
    // within the file time's step of the last write once matched both. On a
    // disk the syncs of a save take longer than that step: memory where there is some.
    QTemporaryDir memory(QStringLiteral("/dev/shm/noteria-test-XXXXXX"));
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&previousConfig] { qputenv("XDG_CONFIG_HOME", previousConfig); });
    if (memory.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(memory.path()));
    const QString file = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/mivaro/Noteria.conf");
    for (int round = 0; round < 40; ++round) {
        // "Aa, N" and "Bb, N" are both five characters, so the rewritten file keeps the old size.
        // The comma makes QSettings rewrite the file whole, which is the case the comment above
        // describes.
        const QString before = QStringLiteral("Aa, %1").arg(round % 10);
        const QString after = QStringLiteral("Bb, %1").arg(round % 10);
        // Removed so each round starts from a newly written file.
        QFile::remove(file);
        {
            QSettings written(file, QSettings::IniFormat);
            for (const QByteArray &line : kStoredFile.split('\n')) {
                const qsizetype equals = line.indexOf('=');
                // The "[General]" line has no '=' and the empty piece after the final newline has
                // none either, so only key=value lines are stored.
                if (equals > 0)
                    written.setValue(QString::fromLatin1(line.left(equals)), QString::fromLatin1(line.mid(equals + 1)));
            }
            written.setValue(QStringLiteral("FontName"), before);
            written.sync();
            // The file must really be on disk before Load reads it.
            QCOMPARE(written.status(), QSettings::NoError);
        }
        const Settings loaded = loadedAndDefaulted();
        QCOMPARE(loaded.FontName, before);
        Settings changed = loaded;
        changed.FontName = after;
        // Only FontName differs from the loaded baseline. A fresh load right after must already
        // see the new name.
        SettingsStore::Save(changed, loaded);
        QCOMPARE(loadedAndDefaulted().FontName, after);
    }
    QVERIFY(m_prompter->boxes().isEmpty());
}

int main(int argc, char *argv[])
{
    // The same executable also serves as the child process; RunChild handles those runs.
    return TestMainWithChildren<TestSettingsStore, QApplication>(argc, argv, RunChild);
}
#include "tst_settingsstore.moc"
