// Display and edit modes on the real window, with the note file in a
// temporary current directory.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/RecordingLauncher.h"
#include "support/TypeText.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

// Qt Test runs each private slot as one test function, calling init before it and cleanup after
// it, once per data row where a matching _data slot exists; all of them drive the real main window
// through the one fixture held in m_board.
class TestBoardModes : public QObject
{
    Q_OBJECT

private slots:
    // Starts the fixture with a fixed clock, so the date and time text that the form inserts later
    // (in shortcutsActInEditModeOnly and accessKeys) is known in advance.
    void init();
    // Runs after every test function and every data row, so no window, file or prompt answer
    // carries over into the next one.
    void cleanup();

    void displayModeShowsNoteReadOnly();
    void noNoteShowsPanel();
    void lineBreaksShownAndWrittenBackCrLf_data();
    void lineBreaksShownAndWrittenBackCrLf();
    void nulCutsTheNote();
    void enterOpensEditModeWithoutLineBreak();
    void escapeClosesFromDisplayModeOnly();
    void tabAndEnterByMode();
    void editModeLayout();
    void saveWritesTheMemo();
    void saveBlanksOnlyIsAllowed();
    void saveEmptyWarns();
    void cancelReloads();
    void typedNoteWithoutFileIsDiscarded();
    void deleteThenDiscard();
    void deleteAnsweredNo();
    void trashStaysDisabledAfterDeletion();
    void shortcutsActInEditModeOnly();
    void accessKeys_data();
    void accessKeys();
    void escapeAndEnterAfterAMenuClosedWithEscape_data();
    void escapeAndEnterAfterAMenuClosedWithEscape();
    void shiftJisNoteKeepsItsBytes();
    void failedSaveKeepsEditModeAndOldFile();
    void directoryNamedBoardIsReported();

private:
    // Returns the raw bytes of board.txt in the test folder, so checks compare encodings and line
    // breaks exactly instead of decoded text.
    QByteArray board() const { return m_board.folder->readFile(QStringLiteral("board.txt")); }

    // Owns the temporary folder, the form, the clock, the scripted prompter and the rest of the
    // environment that each test reaches through it.
    BoardWindowFixture m_board;
};

void TestBoardModes::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestBoardModes::cleanup()
{
    m_board.tearDown();
}

// A stored note opens in display mode: read-only, with the file's colours, with the tool panel,
// menus and countdown item hidden, and ignoring typed keys.
void TestBoardModes::displayModeShowsNoteReadOnly()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "今日は燃えるゴミの日\r\n8時まで");
    // The assertions below expect the colour values to be read with the lowest byte as red, so
    // 0x00FFFF00 gives a base of (0, 255, 255), and clRed equals 0x000000FF, giving text of (255,
    // 0, 0).
    m_board.folder->writeSettingsFile("[General]\nFontColor=clRed\nBackColor=$00FFFF00\n");
    TMainForm &form = m_board.showFocused();
    QVERIFY(!form.isEditMode());
    QVERIFY(form.PanelBtn->isVisible());
    QVERIFY(!form.PanelTool->isVisible());
    QVERIFY(!form.PanelNoFile->isVisible());
    // The file's CR LF is shown as a single line break.
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("今日は燃えるゴミの日\n8時まで"));
    QVERIFY(form.MainMemo->isReadOnly());
    QCOMPARE(form.MainMemo->color(), TColor(0x00FFFF00));
    QCOMPARE(form.MainMemo->fontColor(), TColor(0x000000FF));
    QCOMPARE(form.MainMemo->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCOMPARE(form.MainMemo->palette().color(QPalette::Text), QColor(255, 0, 0));
    QVERIFY(!form.BoardMenu->menuAction()->isVisible());
    QVERIFY(!form.EditMenu->menuAction()->isVisible());
    QVERIFY(!form.HelpMenu->menuAction()->isVisible());
    // "F": no countdown item while a note is shown.
    QVERIFY(!form.TimerMsg->isVisible());
    QVERIFY(!form.BevelTop->isVisible());

    // Keys typed into the read-only memo leave the text exactly as loaded.
    QTest::keyClicks(form.MainMemo, QStringLiteral("abc"));
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("今日は燃えるゴミの日\n8時まで"));
}

// With no board.txt the no-file panel shows; Trash is enabled before editing and disabled once
// edit mode opens with no file behind it.
void TestBoardModes::noNoteShowsPanel()
{
    TMainForm &form = m_board.showFocused();
    QVERIFY(form.PanelNoFile->isVisible());
    QVERIFY(form.MainMemo->toPlainText().isEmpty());
    QVERIFY(form.TrashBtn->isEnabled());
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    QVERIFY(!form.PanelNoFile->isVisible());
    QVERIFY(!form.TrashBtn->isEnabled());
}

// Each row gives the raw file bytes, the text the memo shows, and the bytes written after an edit,
// which are shown and saved without the appended "z".
void TestBoardModes::lineBreaksShownAndWrittenBackCrLf_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("lone LF") << QByteArray("一\n二\n") << "一\n二\n" << QByteArray("一\r\n二\r\n");
    QTest::newRow("lone CR") << QByteArray("一\r二") << "一\n二" << QByteArray("一\r\n二");
    // Every kind of break collapses to one "\n" on screen and becomes CR LF on save:
    // "a\r\nb\rc\nd" shows as "a\nb\nc\nd" and is saved as "a\r\nb\r\nc\r\nd".
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << "a\nb\nc\nd" << QByteArray("a\r\nb\r\nc\r\nd");
    QTest::newRow("blank lines") << QByteArray("\n\n") << "\n\n" << QByteArray("\r\n\r\n");
}

// Checks that an unchanged Save writes the original bytes back, and that a real edit rewrites
// every break as CR LF.
void TestBoardModes::lineBreaksShownAndWrittenBackCrLf()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    m_board.folder->writeFile(QStringLiteral("board.txt"), file);
    TMainForm &form = m_board.showFocused();
    QCOMPARE(form.MainMemo->toPlainText(), shown);
    // Untouched, the note keeps its bytes, line breaks and all.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(board(), file);
    // Edited, every line break is written as CR LF.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // The cursor goes to the end so "z" is appended; that is why the expected bytes are saved +
    // "z" with no break after it.
    form.MainMemo->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.MainMemo, QStringLiteral("z"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(board(), saved + "z");
    QCOMPARE(form.MainMemo->toPlainText(), shown + QStringLiteral("z"));
}

// Only the text before a NUL byte in the file reaches the memo.
void TestBoardModes::nulCutsTheNote()
{
    // The explicit length puts the \0 and the bytes after it into the file; built from the literal
    // alone, the array would stop at the NUL.
    m_board.folder->writeFile(QStringLiteral("board.txt"), QByteArray("前\r\n半\0後半", 13));
    TMainForm &form = m_board.showFocused();
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("前\n半"));
}

// With SystemSet=T the countdown timer is armed; Enter in display mode switches to edit mode and
// stops it without adding a line break, while the next Enter does add one.
void TestBoardModes::enterOpensEditModeWithoutLineBreak()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\n");
    TMainForm &form = m_board.showFocused();
    QVERIFY(form.Timer1->isActive());
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QVERIFY(form.isEditMode());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note"));
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    // Exactly one "\n" proves that the first Return was consumed by the mode switch.
    QCOMPARE(form.MainMemo->toPlainText().count(QLatin1Char('\n')), 1);
}

// Escape is ignored in edit mode and asks nothing; back in display mode, Escape with Alt held
// closes the window, after which the settings file is expected to exist.
void TestBoardModes::escapeClosesFromDisplayModeOnly()
{
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::keyClick(form.MainMemo, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QVERIFY(m_board.prompter->boxes().isEmpty());
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QTest::keyClick(form.MainMemo, Qt::Key_Escape, Qt::AltModifier);
    QVERIFY(!form.isVisible());
    QVERIFY(QFile::exists(m_board.folder->settingsFile()));
}

// Tab and Enter do nothing to the text in display mode, and keypad Enter opens edit mode just as
// Return does; in edit mode both are typed as characters.
void TestBoardModes::tabAndEnterByMode()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "x");
    TMainForm &form = m_board.showFocused();
    QTest::keyClick(form.MainMemo, Qt::Key_Tab);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("x"));
    QTest::keyClick(form.MainMemo, Qt::Key_Enter); // the keypad's Enter too
    QVERIFY(form.isEditMode());
    // The cursor moves to the end so the tab and the break follow the "x", giving "x\t\n".
    form.MainMemo->moveCursor(QTextCursor::End);
    QTest::keyClick(form.MainMemo, Qt::Key_Tab);
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("x\t\n"));
}

// Edit mode swaps the button panel for the tool panel, shows the bevel and all three menus, keeps
// the countdown item hidden, and gives the memo the system window colours.
void TestBoardModes::editModeLayout()
{
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.PanelTool->isVisible());
    QVERIFY(!form.PanelBtn->isVisible());
    QVERIFY(form.BevelTop->isVisible());
    QVERIFY(form.BoardMenu->menuAction()->isVisible());
    QVERIFY(form.EditMenu->menuAction()->isVisible());
    QVERIFY(form.HelpMenu->menuAction()->isVisible());
    QVERIFY(!form.TimerMsg->isVisible());
    QVERIFY(!form.MainMemo->isReadOnly());
    QCOMPARE(form.MainMemo->color(), clWindow);
    QCOMPARE(form.MainMemo->fontColor(), clWindowText);
}

// Replacing the whole note and adding a trailing Return saves "\r\n" at the end and returns to
// read-only display mode.
void TestBoardModes::saveWritesTheMemo()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "old");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->selectAll();
    TypeText(form.MainMemo, QStringLiteral("新しいメモ"));
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(board(), QByteArray("新しいメモ\r\n"));
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("新しいメモ\n"));
    QVERIFY(form.MainMemo->isReadOnly());
    // Saving does not bring the countdown back.
    QVERIFY(!form.Timer1->isActive());
}

// A note made only of a break and a space counts as content: it is saved as "\r\n " and the
// no-file panel stays hidden.
void TestBoardModes::saveBlanksOnlyIsAllowed()
{
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::keyClick(form.MainMemo, Qt::Key_Return);
    QTest::keyClick(form.MainMemo, Qt::Key_Space);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QCOMPARE(board(), QByteArray("\r\n "));
    QVERIFY(!form.PanelNoFile->isVisible());
}

// Saving an empty memo keeps edit mode, creates no file, and shows exactly one warning; its flags
// are compared as the raw value the prompter recorded.
void TestBoardModes::saveEmptyWarns()
{
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    QVERIFY(!QFile::exists(m_board.folder->filePath(QStringLiteral("board.txt"))));
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    const auto box = m_board.prompter->boxes().first();
    QCOMPARE(box.text,
             QStringLiteral("何も入力がない場合は、保存できません。\n"
                            "内容を全部削除したい場合は、「掲示板を削除」ボタンを使用して下さい。"));
    QCOMPARE(box.caption, QStringLiteral("掲示板設置条件不適合"));
    QCOMPARE(box.flags, 0x30u);
}

// Cancel drops the typed text, reloads the memo from the file, and leaves the file untouched.
void TestBoardModes::cancelReloads()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "keep me");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::keyClicks(form.MainMemo, QStringLiteral("scribble "));
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("keep me"));
    QCOMPARE(board(), QByteArray("keep me"));
}

// With no file, Cancel discards a draft that was never saved and brings the no-file panel back.
void TestBoardModes::typedNoteWithoutFileIsDiscarded()
{
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QTest::keyClicks(form.MainMemo, QStringLiteral("draft"));
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QVERIFY(form.MainMemo->toPlainText().isEmpty());
    QVERIFY(form.PanelNoFile->isVisible());
}

// Answering Yes removes the file and clears the memo while staying in edit mode; Trash is
// disabled, and Cancel then shows the no-file panel.
void TestBoardModes::deleteThenDiscard()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "to go");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // The answer must be queued before the click, because the question is asked during the click
    // itself.
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
    const auto box = m_board.prompter->boxes().first();
    QCOMPARE(box.text, QStringLiteral("掲示板メッセージを全て削除してよろしいですか？"));
    QCOMPARE(box.caption, QStringLiteral("掲示板撤去確認"));
    QCOMPARE(box.flags, 0x124u);
    QVERIFY(form.isEditMode());
    QVERIFY(form.MainMemo->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(m_board.folder->filePath(QStringLiteral("board.txt"))));
    QVERIFY(!form.TrashBtn->isEnabled());

    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QVERIFY(form.PanelNoFile->isVisible());
    QVERIFY(form.MainMemo->toPlainText().isEmpty());
}

// Answering No leaves the memo, the file and the Trash button exactly as they were.
void TestBoardModes::deleteAnsweredNo()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "stays");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    m_board.prompter->answer(Prompts::IDNO);
    QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("stays"));
    QCOMPARE(board(), QByteArray("stays"));
    QVERIFY(form.TrashBtn->isEnabled());
}

// After a delete and a new save, Trash stays disabled in later edit sessions, yet the BoardDelete
// menu action still removes the file.
void TestBoardModes::trashStaysDisabledAfterDeletion()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "first");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
    QTest::keyClicks(form.MainMemo, QStringLiteral("second"));
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QCOMPARE(board(), QByteArray("second"));
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(!form.TrashBtn->isEnabled());
    // The menu entry still deletes.
    m_board.prompter->answer(Prompts::IDYES);
    form.BoardDelete->trigger();
    QVERIFY(!QFile::exists(m_board.folder->filePath(QStringLiteral("board.txt"))));
    QVERIFY(form.MainMemo->toPlainText().isEmpty());
}

// Ctrl+S, Ctrl+D and Ctrl+T do nothing and ask nothing in display mode; in edit mode Ctrl+D
// inserts the date at the cursor and Ctrl+S saves and leaves edit mode.
void TestBoardModes::shortcutsActInEditModeOnly()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "shown");
    TMainForm &form = m_board.showFocused();
    QTest::keyClick(form.MainMemo, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form.MainMemo, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(form.MainMemo, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("shown"));
    QVERIFY(m_board.prompter->boxes().isEmpty());

    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->moveCursor(QTextCursor::End);
    QTest::keyClick(form.MainMemo, Qt::Key_D, Qt::ControlModifier);
    // The date text comes from the fixed clock set in init, so its prefix is known exactly.
    QVERIFY(form.MainMemo->toPlainText().startsWith(QStringLiteral("shown2026年12月14日")));
    QTest::keyClick(form.MainMemo, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!form.isEditMode());
    QVERIFY(board().startsWith("shown2026"));
}

// Builds 42 rows, the 14 key rows under each of the three countdown states; each row is named
// after its state, its mode, the key and the expected outcome.
void TestBoardModes::accessKeys_data()
{
    QTest::addColumn<QString>("countdown");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    // Each entry pairs a mode and a key with its expected outcome; a null outcome means the result
    // depends on the countdown state.
    const struct
    {
        bool editMode;
        Qt::Key key;
        const char *outcome;
    } rows[] = {
        {false, Qt::Key_E, "edit mode"},
        {false, Qt::Key_X, "closed"},
        {false, Qt::Key_S, "TSetForm"},
        {false, Qt::Key_H, "THelpForm"},
        {false, Qt::Key_F, "diary started"},
        {false, Qt::Key_T, nullptr}, // the countdown item, while it shows its caption
        {true, Qt::Key_S, "saved"},
        {true, Qt::Key_C, "display mode"},
        {true, Qt::Key_X, "asked"},
        {true, Qt::Key_D, "date"},
        {true, Qt::Key_T, "time"},
        {true, Qt::Key_B, "BoardMenu"},
        {true, Qt::Key_E, "EditMenu"},
        {true, Qt::Key_H, "HelpMenu"},
    };
    // The countdown never armed, shown in the menu bar, or stopped by a click
    // on it; edit mode itself stops a countdown that was shown.
    for (const char *countdown : {"never started", "shown", "stopped"}) {
        for (const auto &row : rows) {
            // A null outcome becomes "countdown stopped" when the countdown is shown and "nothing"
            // otherwise, since Alt+T only has a target while the item carries its caption.
            const QString outcome = row.outcome              ? QString::fromLatin1(row.outcome)
                : QString::fromLatin1(countdown) == u"shown" ? QStringLiteral("countdown stopped")
                                                             : QStringLiteral("nothing");
            // The names must be unique for QTest, e.g. "shown, display Alt+T: countdown stopped";
            // QKeySequence turns the key into its letter.
            const QByteArray name = QByteArray(countdown) + (row.editMode ? ", edit Alt+" : ", display Alt+")
                + QKeySequence(row.key).toString().toLatin1() + ": " + outcome.toLatin1();
            QTest::newRow(name.constData())
                << QString::fromLatin1(countdown) << row.editMode << int(row.key) << outcome;
        }
    }
}

// Sets up the countdown state and the mode, presses Alt with the row's key on the focused memo,
// then waits for the single effect that the outcome names.
void TestBoardModes::accessKeys()
{
    QFETCH(QString, countdown);
    QFETCH(bool, editMode);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    // A misspelled countdown state fails at once instead of silently running as one of the others.
    if (!QStringList{QStringLiteral("never started"), QStringLiteral("shown"), QStringLiteral("stopped")}.contains(
            countdown))
        QFAIL(UnknownRow("countdown", countdown).constData());
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    // SystemSet=F leaves the countdown unarmed; T arms it for the "shown" and "stopped" states.
    m_board.folder->writeSettingsFile(countdown == u"never started" ? "[General]\nSystemSet=F\n"
                                                                    : "[General]\nSystemSet=T\n");
    // The "diary started" row is checked through launcher.started, and the final check uses the
    // same list to make sure no other row launched anything.
    m_board.installCompanion();
    const RecordingLauncher launcher;
    // Japanese regional settings fix the format of the inserted date and time text that is
    // compared below.
    DateTimeText::SetCurrentRegionalSettings(RegionalSettings::japanese());
    QVERIFY(m_board.showActive());
    TMainForm &form = *m_board.form;
    // Counts the seconds the clock is advanced, so the expected time text can include them: 0
    // gives "00秒" and 1 gives "01秒".
    int secondsOn = 0;
    if (countdown != u"never started") {
        secondsOn = 1;
        // The first tick gives the item its caption, and with it its access key.
        m_board.clock->advanceMs(1000);
        form.Timer1Timer();
        QVERIFY(form.TimerMsg->text().endsWith(QStringLiteral("(&T)")));
        QVERIFY(form.TimerMsg->isVisible());
    }
    // Triggering the item is the click on it that stops the countdown.
    if (countdown == u"stopped")
        form.TimerMsg->trigger();
    // In edit mode "*" is typed first; the expected "*note" shows it lands before the loaded text,
    // making a later save or insertion visible.
    if (editMode) {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        TypeText(form.MainMemo, QStringLiteral("*"));
    }
    // The key is sent to the focus widget, so that widget has to be the memo.
    QCOMPARE(QApplication::focusWidget(), form.MainMemo);
    QString dialog;
    // Outcomes beginning with 'T' are dialog class names; RejectNextModal fills dialog from the
    // next modal window so it can be compared with the outcome.
    if (outcome.startsWith(QLatin1Char('T')))
        RejectNextModal(&dialog);
    if (outcome == QLatin1String("asked"))
        m_board.prompter->answer(Prompts::IDNO); // the delete's question: the note stays
    // A button's access key clicks it the way a mouse would, a moment later.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);

    // QTRY forms poll for a while, because an access key clicks its button a moment later.
    if (outcome == QLatin1String("edit mode"))
        QTRY_VERIFY(form.isEditMode());
    else if (outcome == QLatin1String("closed"))
        QTRY_VERIFY(!form.isVisible());
    else if (outcome == QLatin1String("saved"))
        QTRY_COMPARE(board(), QByteArray("*note"));
    else if (outcome == QLatin1String("display mode"))
        QTRY_VERIFY(!form.isEditMode() && form.MainMemo->toPlainText() == QLatin1String("note"));
    else if (outcome == QLatin1String("asked"))
        QTRY_COMPARE(m_board.prompter->texts(),
                     QStringList{QStringLiteral("掲示板メッセージを全て削除してよろしいですか？")});
    else if (outcome == QLatin1String("date"))
        QTRY_COMPARE(form.MainMemo->toPlainText(), QStringLiteral("*2026年12月14日月曜日note"));
    else if (outcome == QLatin1String("time"))
        QTRY_COMPARE(form.MainMemo->toPlainText(),
                     QStringLiteral("*08時00分%1秒note").arg(secondsOn, 2, 10, QLatin1Char('0')));
    else if (outcome.startsWith(QLatin1Char('T')))
        QTRY_COMPARE(dialog, outcome);
    else if (outcome == QLatin1String("diary started"))
        QTRY_COMPARE(launcher.started.size(), 1);
    else if (outcome == QLatin1String("countdown stopped"))
        QTRY_VERIFY(!form.Timer1->isActive() && !form.TimerMsg->isVisible());
    else if (outcome.endsWith(QLatin1String("Menu"))) {
        // Menus are looked up by object name, e.g. "BoardMenu", and closed afterwards so the popup
        // does not outlive the row.
        auto *menu = form.findChild<QMenu *>(outcome);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    } else if (outcome == QLatin1String("nothing")) {
        // A button would have been clicked by now.
        QTest::qWait(300);
        QVERIFY(form.isVisible());
        QCOMPARE(form.isEditMode(), editMode);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::activePopupWidget());
    } else {
        QFAIL(UnknownRow("outcome", outcome).constData());
    }
    // Whatever the row, no message box may appear except for the delete question, and nothing may
    // be launched except by the diary row.
    if (outcome != QLatin1String("asked"))
        QVERIFY(m_board.prompter->boxes().isEmpty());
    if (outcome != QLatin1String("diary started"))
        QVERIFY(launcher.started.isEmpty());
}

// Eight rows, one for each mix of how the menu is opened, how the edit ends, and which key
// follows.
void TestBoardModes::escapeAndEnterAfterAMenuClosedWithEscape_data()
{
    QTest::addColumn<bool>("openByClick");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("enter");
    for (const bool openByClick : {false, true}) {
        for (const bool save : {false, true}) {
            for (const bool enter : {false, true}) {
                const QByteArray name = QByteArray(openByClick ? "menu clicked, " : "Alt+B, ")
                    + (save ? "save, " : "discard, ") + (enter ? "Enter edits" : "Esc closes");
                QTest::newRow(name.constData()) << openByClick << save << enter;
            }
        }
    }
}

// A menu closed with Escape must not swallow the next keys: after Save or Cancel, Enter still
// opens edit mode and Escape still closes the window.
void TestBoardModes::escapeAndEnterAfterAMenuClosedWithEscape()
{
    QFETCH(bool, openByClick);
    QFETCH(bool, save);
    QFETCH(bool, enter);
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    QVERIFY(m_board.showActive());
    TMainForm &form = *m_board.form;
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    if (openByClick) {
        // Clicks the centre of the Board menu's own item in the menu bar.
        const QRect item = form.MainMenu1->actionGeometry(form.BoardMenu->menuAction());
        QTest::mouseClick(form.MainMenu1, Qt::LeftButton, {}, item.center());
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    }
    QTRY_VERIFY(form.BoardMenu->isVisible());
    // Escape goes to the open menu, and QTRY waits for the popup to close.
    QTest::keyClick(form.BoardMenu, Qt::Key_Escape);
    QTRY_VERIFY(!form.BoardMenu->isVisible());

    QTest::mouseClick(save ? form.SaveBtn : form.CancelBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    // Focus has to be back on the memo, since the next key is sent to the focus widget.
    QCOMPARE(QApplication::focusWidget(), form.MainMemo);

    QTest::keyClick(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
    if (enter) {
        QVERIFY(form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note"));
    } else {
        QVERIFY(!form.isVisible());
    }
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestBoardModes::shiftJisNoteKeepsItsBytes()
{
    // "表示ソフト\r\n予定" in Shift_JIS: 表 and ソ carry 0x5C as their second byte.
    const QByteArray shiftJis("\x95\x5c\x8e\xa6\x83\x5c\x83\x74\x83\x67\r\n\x97\x5c\x92\xe8");
    // Writes the raw bytes, so the file is decoded as the program itself reads it.
    m_board.folder->writeFile(QStringLiteral("board.txt"), shiftJis);
    TMainForm &form = m_board.showFocused();
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("表示ソフト\n予定"));
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    // Edit and Save with no change writes the same bytes back.
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QCOMPARE(board(), shiftJis);

    // A character Shift_JIS cannot hold: once the user agrees, the note is
    // saved as UTF-8, nothing lost.
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->moveCursor(QTextCursor::End);
    TypeText(form.MainMemo, QStringLiteral("😀"));
    // The answer is queued before Save, which asks before converting to UTF-8.
    m_board.prompter->answer(Prompts::IDYES);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    QCOMPARE(board(), QStringLiteral("表示ソフト\r\n予定😀").toUtf8());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("表示ソフト\n予定😀"));
}

// A save that fails with a write error keeps edit mode and the typed text, leaves the old file
// intact, reports once with the file name, and leaves no other file in the folder.
void TestBoardModes::failedSaveKeepsEditModeAndOldFile()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "old note");
    TMainForm &form = m_board.showFocused();
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    form.MainMemo->selectAll();
    QTest::keyClicks(form.MainMemo, QStringLiteral("a much longer new note that does not fit"));

    // A disk that is full after 16 bytes, whoever runs the test.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // With SIGXFSZ ignored, writing past the limit fails with an error instead of killing the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    // The limits are restored right after the click and before any check, so a failing check
    // cannot leave the process limited.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(form.isEditMode());
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("a much longer new note that does not fit"));
    QCOMPARE(board(), QByteArray("old note"));
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    QCOMPARE(m_board.prompter->boxes().first().kind, ScriptedPrompter::Box::Exception);
    QVERIFY(m_board.prompter->boxes().first().text.contains(QStringLiteral("board.txt")));
    // Only board.txt remains in the folder: no partial or extra file is left behind.
    QCOMPARE(QDir(m_board.folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("board.txt")});
}

// A directory in the note's place is reported once as an unreadable note; the window still shows,
// without the no-file panel and without arming the countdown, and Trash is enabled in edit mode.
void TestBoardModes::directoryNamedBoardIsReported()
{
    // Creates a directory named like the note file.
    QVERIFY(QDir(m_board.folder->path()).mkdir(QStringLiteral("board.txt")));
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\n");
    TMainForm &form = m_board.showFocused();
    // It counts as a note that cannot be read: reported, no countdown armed.
    QCOMPARE(m_board.prompter->boxes().size(), 1);
    QCOMPARE(m_board.prompter->boxes().first().kind, ScriptedPrompter::Box::Exception);
    QVERIFY(m_board.prompter->boxes().first().text.contains(QStringLiteral("board.txt")));
    QVERIFY(form.isVisible());
    QVERIFY(!form.PanelNoFile->isVisible());
    QVERIFY(!form.Timer1->isActive());
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.TrashBtn->isEnabled());
}

// Creates the application, runs every slot above, and needs the moc include because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestBoardModes)
#include "tst_boardmodes.moc"
