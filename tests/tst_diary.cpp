// The button that starts the companion diary program: found through the
// companion's key at show time, hidden when there is nothing to start.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/ProgramLauncher.h"
#include "support/BoardWindowFixture.h"
#include "support/RecordingLauncher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

/// `text` as a quoted value of the key file: backslashes and quotes escaped,
/// so blanks, ';', ',' and '=' stay part of it.
QByteArray quoted(const QString &text)
{
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash added before each quote. Example: a\b"c becomes "a\\b\"c".
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\");
    bytes.replace('"', "\\\"");
    return '"' + bytes + '"';
}

// The value goes in exactly as given, so callers choose its form: quoted text, a bare word, a
// comma list, or a QSettings typed form such as @ByteArray(...) or @Point(...).
QByteArray companionKey(const QByteArray &installPathValue)
{
    return "[General]\nInstallPath=" + installPathValue + "\n";
}

/// An executable shell script at `path`, its folders created.
bool writeScript(const QString &path, const QByteArray &body)
{
    // The parent folders are made first so names such as "bin/true" or "Hibikore Soft/..." can be
    // written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // Truncate makes a rewrite replace any earlier script at the same path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Execute rights are added for owner, group and others on top of the current rights, since the
    // real start runs the file itself.
    return file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

/// Where the display-mode buttons sit in the window.
QList<QRect> buttonPlaces(const TMainForm &form)
{
    QList<QRect> places;
    // Positions are mapped to the form's own coordinates, so places taken from two separately
    // built forms can be compared.
    for (const QToolButton *button : {form.HelpBtn, form.SetBtn, form.EditBtn, form.ExitBtn})
        places.append(QRect(button->mapTo(&form, QPoint(0, 0)), button->size()));
    return places;
}

} // namespace

class TestDiary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsTheCompanionByItsWholePath_data();
    void startsTheCompanionByItsWholePath();
    void nothingToStartHidesTheButton_data();
    void nothingToStartHidesTheButton();
    void hiddenButtonLeavesItsPlaceEmpty();
    void folderKeepsTheButtonButStartsNothing();
    void startingKeepsTheCountdownRunning();
    void realStartPassesThePathToNoShell();
    void relativePathStartsTheFileThatWasChecked_data();
    void relativePathStartsTheFileThatWasChecked();

private:
    BoardWindowFixture m_board;
    std::unique_ptr<RecordingLauncher> m_launcher;
};

void TestDiary::init()
{
    // Each test starts a board with a fixed clock time and the Japanese regional settings.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
    // A new launcher per test means its started list begins empty and records only this test's
    // clicks.
    m_launcher = std::make_unique<RecordingLauncher>();
}

void TestDiary::cleanup()
{
    m_board.tearDown();
    m_launcher.reset();
    // nothingToStartHidesTheButton sets this variable, so it is cleared here to keep it out of
    // later tests.
    qunsetenv("NOTERIA_DIARY_DIR");
}

void TestDiary::startsTheCompanionByItsWholePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << "Hibikore Soft/Tsuzurin Diary.sh";
    // Quotes, ';', '$(...)', backticks, '%HOME%', '=', ',' and a backslash would each be cut off
    // or acted on if the path went through a shell or were read unquoted from the key file.
    QTest::newRow("quotes and shell characters") << "日記 \"つづりん\" 'x'; $(touch pwned) & `id` %HOME% a=b, c\\d.sh";
    // QSettings trims blanks around an unquoted value, so only the quoting in quoted() keeps these
    // end blanks.
    QTest::newRow("blanks at both ends") << " Tsuzurin .sh ";
}

void TestDiary::startsTheCompanionByItsWholePath()
{
    QFETCH(QString, name);
    const QString path = m_board.folder->filePath(name);
    QVERIFY(writeScript(path, "exit 0\n"));
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(path)));
    TMainForm &form = m_board.show();

    QCOMPARE(form.DiaryPath, path);
    QVERIFY(form.DiaryBtn->isVisible());
    QTest::mouseClick(form.DiaryBtn, Qt::LeftButton);

    // Exactly one start, with the path exactly as written in the key.
    QCOMPARE(m_launcher->started, QStringList{path});
    // The click must not switch to edit mode, close the window or raise any message box.
    QVERIFY(!form.isEditMode());
    QVERIFY(form.isVisible());
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestDiary::nothingToStartHidesTheButton_data()
{
    // {dir} stands for the test folder, where "diary.sh" exists.
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("diaryPath");
    // The list, bytes and number pair rows are read by QSettings as a string list, a byte array
    // and a point, so none gives a single text and DiaryPath stays empty.
    QTest::newRow("no key") << false << QByteArray() << "";
    QTest::newRow("key without value") << true << QByteArray("[General]\nOtherPath=\"{dir}/diary.sh\"\n") << "";
    QTest::newRow("empty value") << true << companionKey("") << "";
    QTest::newRow("empty quoted value") << true << companionKey("\"\"") << "";
    QTest::newRow("list") << true << companionKey("\"{dir}/diary.sh\", \"{dir}/diary.sh\"") << "";
    QTest::newRow("bytes") << true << companionKey("@ByteArray({dir}/diary.sh)") << "";
    QTest::newRow("number pair") << true << companionKey("@Point(1 2)") << "";
    // Here the value is taken as the path, but the file is missing, so the button is still hidden.
    QTest::newRow("no such file") << true << companionKey("\"{dir}/missing.sh\"") << "{dir}/missing.sh";
    QTest::newRow("relative, no such file") << true << companionKey("missing.sh") << "missing.sh";
    QTest::newRow("%VAR% not expanded") << true << companionKey("\"%NOTERIA_DIARY_DIR%/diary.sh\"")
                                        << "%NOTERIA_DIARY_DIR%/diary.sh";
    QTest::newRow("$VAR not expanded") << true << companionKey("\"$NOTERIA_DIARY_DIR/diary.sh\"")
                                       << "$NOTERIA_DIARY_DIR/diary.sh";
}

void TestDiary::nothingToStartHidesTheButton()
{
    QFETCH(bool, keyExists);
    QFETCH(QByteArray, key);
    QFETCH(QString, diaryPath);
    const QString dir = m_board.folder->path();
    // diary.sh exists, so in each row only the key's form decides whether the button shows.
    QVERIFY(writeScript(m_board.folder->filePath(QStringLiteral("diary.sh")), "exit 0\n"));
    // Expanded, the environment references would name the script.
    qputenv("NOTERIA_DIARY_DIR", QFile::encodeName(dir));
    if (keyExists)
        m_board.folder->writeCompanionSettingsFile(key.replace("{dir}", dir.toUtf8()));
    TMainForm &form = m_board.show();

    // DiaryPath is compared with the substituted expected text; a percent or dollar reference that
    // stays unexpanded shows that no environment lookup was done.
    QCOMPARE(form.DiaryPath, QString(diaryPath).replace(QStringLiteral("{dir}"), dir));
    QVERIFY(form.DiaryBtn->isHidden());
    QVERIFY(m_board.prompter->boxes().isEmpty());
    // The rest of the showing went on: no note, so the short countdown runs.
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.PanelNoFile->isVisible());
    // The companion's key is only read, never created or written.
    QCOMPARE(QFile::exists(m_board.folder->companionSettingsFile()), keyExists);
    if (keyExists)
        QCOMPARE(QFile(m_board.folder->companionSettingsFile()).size(), qint64(key.size()));
    QVERIFY(m_launcher->started.isEmpty());
}

void TestDiary::hiddenButtonLeavesItsPlaceEmpty()
{
    const QString path = m_board.folder->filePath(QStringLiteral("diary.sh"));
    QVERIFY(writeScript(path, "exit 0\n"));
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(path)));
    QVERIFY(m_board.show().DiaryBtn->isVisible());
    // Places are taken while the button is visible, to compare with the layout once it is hidden.
    const QList<QRect> withButton = buttonPlaces(*m_board.form);
    const QRect diaryPlace(m_board.form->DiaryBtn->mapTo(m_board.form.get(), QPoint(0, 0)),
                           m_board.form->DiaryBtn->size());
    // The first form is destroyed so the second show builds a fresh window that reads the key
    // again.
    m_board.form.reset();

    QVERIFY(QFile::remove(m_board.folder->companionSettingsFile()));
    TMainForm &form = m_board.show();
    QVERIFY(form.DiaryBtn->isHidden());
    // The other buttons stay where they were, so hiding does not close the gap.
    QCOMPARE(buttonPlaces(form), withButton);
    // At the middle of the old diary place, only the button's parent is found, so nothing else has
    // moved in there.
    QCOMPARE(form.childAt(diaryPlace.center()), form.DiaryBtn->parentWidget());
}

void TestDiary::folderKeepsTheButtonButStartsNothing()
{
    const QString folder = m_board.folder->filePath(QStringLiteral("Tsuzurin Folder"));
    QVERIFY(QDir().mkpath(folder));
    // A folder exists at the path, so the button is shown; the click then must start nothing and
    // show no box.
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(folder)));
    TMainForm &form = m_board.show();

    QVERIFY(form.DiaryBtn->isVisible());
    QTest::mouseClick(form.DiaryBtn, Qt::LeftButton);
    QVERIFY(m_launcher->started.isEmpty());
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QVERIFY(!form.isEditMode());
    QVERIFY(form.DiaryBtn->isVisible());
}

void TestDiary::startingKeepsTheCountdownRunning()
{
    const QString path = m_board.folder->filePath(QStringLiteral("Tsuzurin Diary.sh"));
    QVERIFY(writeScript(path, "exit 0\n"));
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(path)));
    // The long closing time is 1 min 30 s, which is 90,000 ms. With a note present, this is the
    // countdown the click must not stop.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "日記を書く");
    TMainForm &form = m_board.show();
    QVERIFY(form.Timer1->isActive());

    QTest::mouseClick(form.DiaryBtn, Qt::LeftButton);

    QCOMPARE(m_launcher->started, QStringList{path});
    QVERIFY(form.Timer1->isActive());
    QVERIFY(form.TimerMsg->isVisible());
    QCOMPARE(form.CountdownStopped, QLatin1Char('0'));
    // At its end the board window closes as usual.
    m_board.clock->advanceMs(90'000);
    form.Timer1Timer();
    QVERIFY(!form.isVisible());
}

void TestDiary::realStartPassesThePathToNoShell()
{
    m_launcher.reset();
    // With no recording launcher installed, the click goes through the real start.
    ProgramLauncher::install(nullptr);
    const QString marker = m_board.folder->filePath(QStringLiteral("started.txt"));
    const QString path = m_board.folder->filePath(
        QStringLiteral("日記 \"Tsuzurin\" 'x'; $(touch pwned) `touch pwned`.sh"));
    // The test folder's path holds no quote, so it can stand in single quotes.
    QVERIFY(!marker.contains(u'\''));
    QVERIFY(writeScript(path, "echo started > '" + marker.toUtf8() + "'\n"));
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(path)));
    TMainForm &form = m_board.show();
    QVERIFY(form.DiaryBtn->isVisible());

    QTest::mouseClick(form.DiaryBtn, Qt::LeftButton);

    // The real start runs apart from the test, so both the marker file and then its content are
    // waited for, each for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(m_board.folder->readFile(QStringLiteral("started.txt")), QByteArray("started\n"), 10'000);
    // A file named pwned would appear only if a shell had run the $(...) or backtick parts of the
    // name. Both the test folder and the current folder are checked.
    QVERIFY(!QFile::exists(m_board.folder->filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestDiary::relativePathStartsTheFileThatWasChecked_data()
{
    QTest::addColumn<QString>("installPath");
    // Each name is tried twice, once with the recorded start and once with the real start.
    QTest::addColumn<bool>("recorded"); // else the real start, which the script confirms
    // "sh" and "true" are also programs on the search path, which must not run instead.
    for (const bool recorded : {true, false}) {
        const char *how = recorded ? "recorded" : "real start";
        QTest::addRow("bare name, %s", how) << "sh" << recorded;
        QTest::addRow("name with blanks, %s", how) << "true diary" << recorded;
        QTest::addRow("in a subfolder, %s", how) << "bin/true" << recorded;
        QTest::addRow("dot slash, %s", how) << "./sh" << recorded;
    }
}

void TestDiary::relativePathStartsTheFileThatWasChecked()
{
    QFETCH(QString, installPath);
    QFETCH(bool, recorded);
    if (!recorded) {
        m_launcher.reset();
        ProgramLauncher::install(nullptr);
    }
    // The test folder is the current folder: the relative path names a file there.
    const QString marker = m_board.folder->filePath(QStringLiteral("started.txt"));
    QVERIFY(!marker.contains(u'\''));
    // The script is written where the relative path points from the current folder. For
    // "bin/true", writeScript creates bin first.
    const QString expected = QDir::current().filePath(installPath);
    QVERIFY(writeScript(expected, "echo started > '" + marker.toUtf8() + "'\n"));
    m_board.folder->writeCompanionSettingsFile(companionKey(quoted(installPath)));
    TMainForm &form = m_board.show();
    // DiaryPath keeps the relative form as written in the key. Only the start receives the path
    // resolved against the folder.
    QCOMPARE(form.DiaryPath, installPath);
    QVERIFY(form.DiaryBtn->isVisible());

    QTest::mouseClick(form.DiaryBtn, Qt::LeftButton);

    if (recorded) {
        QCOMPARE(m_launcher->started, QStringList{expected});
        // An absolute path cannot be looked up on the search path, so the checked file itself is
        // what runs.
        QVERIFY(QFileInfo(m_launcher->started.first()).isAbsolute());
    } else {
        // Only the test's script writes the marker, so its content proves that script ran.
        QTRY_COMPARE_WITH_TIMEOUT(m_board.folder->readFile(QStringLiteral("started.txt")), QByteArray("started\n"),
                                  10'000);
    }
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

QTEST_MAIN(TestDiary)
#include "tst_diary.moc"
