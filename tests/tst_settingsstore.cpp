// The seventeen settings in the per-user store: loading, defaults, saving, and
// what damaged stored values do.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

const QSize kMinimum(515, 220);

/// The names and texts stored in the settings file, as QSettings reads them back.
QMap<QString, QString> storedValues(const QString &file)
{
    QSettings stored(file, QSettings::IniFormat);
    QMap<QString, QString> values;
    for (const QString &key : stored.allKeys())
        values.insert(key, stored.value(key).toString());
    return values;
}

Settings loadedAndDefaulted()
{
    Settings settings;
    LoadSettings(settings);
    FillDefaultSettings(settings, kMinimum);
    return settings;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunWritesSeventeenDefaults();
    void roundTrip();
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

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestSettingsStore::init()
{
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(m_folder->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestSettingsStore::cleanup()
{
    m_prompter.reset();
    m_folder.reset();
}

void TestSettingsStore::firstRunWritesSeventeenDefaults()
{
    {
        TMainForm form;
        form.show();
        form.close();
    }
    const QMap<QString, QString> expected{
        {"FontSize", "12"}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontColor", "clWindowText"},
        {"BackColor", "clBtnFace"}, {"WindowWidth", "515"}, {"WindowHeight", "220"},
        {"CloseLongTimeS", "30"}, {"CloseLongTimeM", "0"}, {"CloseShortTime", "10"},
        {"DateStyle", "0"}, {"TimeStyle", "0"}, {"SystemSet", "F"},
        {"dl1", "0"}, {"dl2", "0"}, {"dl3", "0"}, {"tl1", "0"}, {"tl2", "0"},
    };
    QCOMPARE(storedValues(m_folder->settingsFile()), expected);
    QVERIFY(m_prompter->boxes().isEmpty());
}

void TestSettingsStore::roundTrip()
{
    Settings written;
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
    SaveSettings(written);

    Settings read;
    LoadSettings(read);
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
    QCOMPARE(read.dl2, 0);
    QCOMPARE(read.dl3, -4);
    QCOMPARE(read.tl1, 0);
    QCOMPARE(read.tl2, 1);
    QCOMPARE(read.SystemSet, QStringLiteral("T"));
}

void TestSettingsStore::defaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("longMinutes");
    QTest::addColumn<int>("longSeconds");
    QTest::addColumn<int>("shortSeconds");
    QTest::newRow("no key") << QByteArray() << 0 << 30 << 10;
    QTest::newRow("empty key") << QByteArray("[General]\n") << 1 << 30 << 10;
    QTest::newRow("61 minutes become 1") << QByteArray("[General]\nCloseLongTimeM=61\n") << 1 << 30 << 10;
    QTest::newRow("60 minutes stay") << QByteArray("[General]\nCloseLongTimeM=60\n") << 60 << 30 << 10;
    QTest::newRow("2 min 0 s stays") << QByteArray("[General]\nCloseLongTimeM=2\nCloseLongTimeS=0\n") << 2 << 0 << 10;
    QTest::newRow("0 min 0 s is 30 s") << QByteArray("[General]\nCloseLongTimeM=0\nCloseLongTimeS=0\n") << 0 << 30 << 10;
    QTest::newRow("short 0 is 10") << QByteArray("[General]\nCloseShortTime=0\n") << 1 << 30 << 10;
    QTest::newRow("low 16 bits") << QByteArray("[General]\nCloseShortTime=65541\nCloseLongTimeS=$10014\n") << 1 << 20 << 5;
    QTest::newRow("lenient junk") << QByteArray("[General]\nCloseShortTime=abc\nCloseLongTimeM=1.5\n") << 1 << 30 << 10;
}

void TestSettingsStore::defaults()
{
    QFETCH(QByteArray, file);
    QFETCH(int, longMinutes);
    QFETCH(int, longSeconds);
    QFETCH(int, shortSeconds);
    if (!file.isNull())
        m_folder->writeSettingsFile(file);
    const Settings s = loadedAndDefaulted();
    QCOMPARE(int(s.CloseLongTimeM), longMinutes);
    QCOMPARE(int(s.CloseLongTimeS), longSeconds);
    QCOMPARE(int(s.CloseShortTime), shortSeconds);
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
    QTest::newRow("font size not a number") << QByteArray("FontSize=big") << "FontSize" << "12";
    QTest::newRow("font size hex") << QByteArray("FontSize=$10") << "FontSize" << "16";
    QTest::newRow("width not a number") << QByteArray("WindowWidth=wide") << "WindowWidth" << "515";
    QTest::newRow("height empty") << QByteArray("WindowHeight=") << "WindowHeight" << "220";
    QTest::newRow("font name not text") << QByteArray("FontName=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)") << "FontName" << "ＭＳ Ｐゴシック";
    QTest::newRow("font name a list") << QByteArray("FontName=a, b") << "FontName" << "ＭＳ Ｐゴシック";
    QTest::newRow("unknown colour") << QByteArray("FontColor=clRainbow") << "FontColor" << "clWindowText";
    QTest::newRow("colour in lower case") << QByteArray("BackColor=clyellow") << "BackColor" << "clyellow";
    QTest::newRow("system set cut to three") << QByteArray("SystemSet=TRUE") << "SystemSet" << "TRU";
}

void TestSettingsStore::damagedValuesCountAsAbsent()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, field);
    QFETCH(QString, loaded);
    m_folder->writeSettingsFile("[General]\n" + line + "\nCloseShortTime=42\nFontName=Serif\nDateStyle=3\n");
    if (field == QLatin1String("FontName"))
        m_folder->writeSettingsFile("[General]\n" + line + "\nCloseShortTime=42\nDateStyle=3\n");

    Settings s = loadedAndDefaulted();
    const QMap<QString, QString> texts{{"FontSize", s.FontSize}, {"WindowWidth", s.WindowWidth},
                                       {"WindowHeight", s.WindowHeight}, {"FontName", s.FontName},
                                       {"FontColor", s.FontColor}, {"BackColor", s.BackColor},
                                       {"SystemSet", s.SystemSet}};
    QCOMPARE(texts.value(field), loaded);
    // The rest of the key still loads ...
    QCOMPARE(int(s.CloseShortTime), 42);
    QCOMPARE(s.DateStyle, 3);
    // ... and the next save keeps every good value and mends the bad one.
    SaveSettings(s);
    const QMap<QString, QString> stored = storedValues(m_folder->settingsFile());
    QCOMPARE(stored.value(QStringLiteral("CloseShortTime")), QStringLiteral("42"));
    QCOMPARE(stored.value(QStringLiteral("DateStyle")), QStringLiteral("3"));
    QCOMPARE(stored.value(field), loaded);
    QCOMPARE(stored.size(), 17);
}

void TestSettingsStore::unreadableFileLoadsDefaults()
{
    m_folder->writeSettingsFile(QByteArray("\xff\xfe garbage = = [[[\n\0\0\x01\n[General\nCloseShortTime=33\n", 50));
    const Settings s = loadedAndDefaulted();
    QCOMPARE(s.FontSize, QStringLiteral("12"));
    QVERIFY(s.CloseShortTime == 33 || s.CloseShortTime == 10);
}

void TestSettingsStore::failedWriteIsReported()
{
    // A plain file where the settings folder should be: nothing can be written.
    m_folder->writeFile(QStringLiteral(".config/mivaro"), "in the way");
    Settings s;
    FillDefaultSettings(s, kMinimum);
    SaveSettings(s);
    QCOMPARE(m_prompter->boxes().size(), 1);
    QCOMPARE(m_prompter->boxes().first().kind, ScriptedPrompter::Box::Plain);
    QCOMPARE(m_prompter->boxes().first().text, QStringLiteral("レジストリに書き込めませんでした。"));
}

void TestSettingsStore::windowAppliesStoredSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("700 wide") << QByteArray("[General]\nWindowWidth=700\nWindowHeight=300\n") << QSize(700, 300);
    QTest::newRow("500 wide is not applied") << QByteArray("[General]\nWindowWidth=500\nWindowHeight=219\n") << QSize(515, 220);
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
    QCOMPARE(form.FontName, QStringLiteral("IPAGothic"));
    QCOMPARE(form.MainMemo->font().family(), QStringLiteral("IPAGothic"));
    QCOMPARE(form.MainMemo->font().pointSize(), 20);
}

void TestSettingsStore::closingFromEditModeKeepsTheSettings()
{
    TMainForm form;
    form.show();
    form.SetBoardMode(QLatin1Char('E'));
    m_prompter->answer(IDYES);
    form.close();
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(m_folder->settingsFile()));
}

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
