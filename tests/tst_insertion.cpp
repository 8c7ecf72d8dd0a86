// Inserting the current date and time into the note in edit mode: the styles,
// the parts left out, the three ways to ask for it, the caret and undo.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/Clock.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

namespace {

/// A clock that moves on by `stepMs` after every reading, so that each reading
/// sees a later time than the one before.
class SteppingClock final : public Clock
{
public:
    // Installs itself as the Clock when made and installs nullptr when destroyed. Its scope
    // therefore bounds the readings it serves.
    SteppingClock(const QDateTime &start, qint64 stepMs)
        : m_next(start)
        , m_stepMs(stepMs)
    {
        Clock::install(this);
    }
    ~SteppingClock() override { Clock::install(nullptr); }

    // Returns the stored reading, then moves it on by m_stepMs. m_next is mutable so the const
    // now() can advance it. For example, starting at 23:59:59.999 with a step of 1, the first
    // reading is 23:59:59.999 and the second is 00:00:00.000 on the next day.
    QDateTime now() const override
    {
        const QDateTime reading = m_next;
        m_next = m_next.addMSecs(m_stepMs);
        return reading;
    }
    qint64 monotonicMs() const override { return 0; }

private:
    mutable QDateTime m_next;
    qint64 m_stepMs;
};

enum class Route { Button, MenuEntry, Shortcut };

// Used in row names and as the prefix of failure messages. The empty string after the switch is
// reached only for a value outside the three routes.
const char *routeName(Route route)
{
    switch (route) {
    case Route::Button: return "button";
    case Route::MenuEntry: return "menu entry";
    case Route::Shortcut: return "shortcut";
    }
    return "";
}

/// Asks for a date (or a time) insertion the way a user does along `route`.
void requestInsertion(TMainForm &form, bool date, Route route)
{
    // Button clicks the tool button, and MenuEntry triggers the QAction without opening a menu.
    // Shortcut sends Ctrl+D or Ctrl+T to the memo, so the window must be active for it to reach
    // its target.
    switch (route) {
    case Route::Button: QTest::mouseClick(date ? form.InsertDateBtn : form.InsertTimeBtn, Qt::LeftButton); break;
    case Route::MenuEntry: (date ? form.EditDate : form.EditTime)->trigger(); break;
    case Route::Shortcut: QTest::keyClick(form.MainMemo, date ? Qt::Key_D : Qt::Key_T, Qt::ControlModifier); break;
    // Catches a route cast from an int table column that names none of the three.
    default: QFAIL(UnknownRow("route", QString::number(int(route))).constData());
    }
}

void select(BoardMemo *memo, int anchor, int position)
{
    QTextCursor cursor = memo->textCursor();
    // The anchor is set first and the position is moved with KeepAnchor. A position below the
    // anchor gives a backward selection, as the menu-entry case uses.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

} // namespace

class TestInsertion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertsInTheChosenStyle_data();
    void insertsInTheChosenStyle();
    void eachPartReadsTheClockAnew_data();
    void eachPartReadsTheClockAnew();
    void displayModeInsertsNothing();
    void typingAfterAnInsertionIsAStepOfItsOwn_data();
    void typingAfterAnInsertionIsAStepOfItsOwn();

private:
    bool showInEditMode();

    BoardWindowFixture m_board;
};

void TestInsertion::init()
{
    // A Saturday evening, with the Japanese regional settings that the expected day names and
    // formats rely on.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(18, 27, 54)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestInsertion::cleanup()
{
    m_board.tearDown();
}

bool TestInsertion::showInEditMode()
{
    // The shortcuts and the memo's focus need the window to be the active one.
    if (!m_board.showActive())
        return false;
    // Returns false when the click did not switch to edit mode, so callers can QVERIFY the whole
    // setup.
    QTest::mouseClick(m_board.form->EditBtn, Qt::LeftButton);
    return m_board.form->isEditMode();
}

void TestInsertion::insertsInTheChosenStyle_data()
{
    // settings holds lines placed under [General] in the settings file. date chooses a date
    // insertion over a time insertion.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("expected");

    const QDate saturday(1999, 6, 12);
    const QDateTime evening(saturday, QTime(18, 27, 54));
    const auto dateRow = [&](const char *name, const QByteArray &settings, const QString &expected) {
        QTest::newRow(name) << settings << evening << true << expected;
    };
    // An unset style, 0, 1, 5 and -1 all give the same long form, so styles outside 2 to 4 behave
    // like style 1.
    dateRow("date style never set", "", "1999年06月12日土曜日");
    dateRow("date style 0", "DateStyle=0", "1999年06月12日土曜日");
    dateRow("date style 1", "DateStyle=1", "1999年06月12日土曜日");
    dateRow("date style 2", "DateStyle=2", "1999年06月12日（土）");
    dateRow("date style 3", "DateStyle=3", "1999/06/12.土曜日.");
    dateRow("date style 4", "DateStyle=4", "1999/06/12.(土)");
    dateRow("date style 5", "DateStyle=5", "1999年06月12日土曜日");
    dateRow("date style -1", "DateStyle=-1", "1999年06月12日土曜日");
    // Nonzero dl1, dl2 and dl3 leave out the year, the month and the weekday; the day is always
    // kept. For example, style 3 with dl1 and dl3 gives "06/12.". The values 7 and -1 leave their
    // part out just as 1 does.
    dateRow("style 1, day only", "DateStyle=1\ndl1=1\ndl2=1\ndl3=1", "12日");
    dateRow("style 2, day only", "DateStyle=2\ndl1=1\ndl2=1\ndl3=1", "12日");
    dateRow("style 3, day only", "DateStyle=3\ndl1=1\ndl2=1\ndl3=1", "12.");
    dateRow("style 4, day only", "DateStyle=4\ndl1=1\ndl2=1\ndl3=1", "12.");
    dateRow("style 3 without year and weekday", "DateStyle=3\ndl1=1\ndl3=1", "06/12.");
    dateRow("style 1 without month", "DateStyle=1\ndl2=1", "1999年12日土曜日");
    dateRow("style 2 without year, flag 7", "DateStyle=2\ndl1=7", "06月12日（土）");
    dateRow("style 4 without weekday, flag -1", "DateStyle=4\ndl3=-1", "1999/06/12.");
    // Other days and months check the weekday name and the two-digit zero padding.
    QTest::newRow("style 1 on a Sunday in March")
        << QByteArray("DateStyle=1") << QDateTime(QDate(2024, 3, 10), QTime(9, 0)) << true << "2024年03月10日日曜日";
    QTest::newRow("style 4 on a Thursday")
        << QByteArray("DateStyle=4") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << true << "2026/01/01.(木)";

    const auto timeRow = [&](const char *name, const QByteArray &settings, const QTime &time, const QString &expected) {
        QTest::newRow(name) << settings << QDateTime(saturday, time) << false << expected;
    };
    const QTime t182754(18, 27, 54);
    // Only style 2 uses the colon form; unset, 0, 1 and 3 give the 時分秒 form.
    timeRow("time style never set", "", t182754, "18時27分54秒");
    timeRow("time style 0", "TimeStyle=0", t182754, "18時27分54秒");
    timeRow("time style 1", "TimeStyle=1", t182754, "18時27分54秒");
    timeRow("time style 2", "TimeStyle=2", t182754, "18:27:54");
    timeRow("time style 3", "TimeStyle=3", t182754, "18時27分54秒");
    // tl1 leaves out the minutes and tl2 the seconds, and the hour is always kept. For example,
    // tl1 alone gives "18:54".
    timeRow("style 2 without seconds", "TimeStyle=2\ntl2=1", t182754, "18:27");
    timeRow("style 2 without minutes", "TimeStyle=2\ntl1=1", t182754, "18:54");
    timeRow("style 2, hour only", "TimeStyle=2\ntl1=1\ntl2=1", t182754, "18");
    timeRow("style 1 without minutes", "TimeStyle=1\ntl1=1", t182754, "18時54秒");
    timeRow("style 1 without seconds, flag -3", "TimeStyle=1\ntl2=-3", t182754, "18時27分");
    timeRow("midnight", "TimeStyle=1", QTime(0, 0), "00時00分00秒");
    timeRow("9:05:03", "TimeStyle=1", QTime(9, 5, 3), "09時05分03秒");
    timeRow("9:05:03, style 2", "TimeStyle=2", QTime(9, 5, 3), "09:05:03");
    // The milliseconds are dropped, not rounded: 18:27:54.999 still shows 54.
    timeRow("seconds not rounded up", "TimeStyle=2", QTime(18, 27, 54, 999), "18:27:54");
}

void TestInsertion::insertsInTheChosenStyle()
{
    QFETCH(QByteArray, settings);
    QFETCH(QDateTime, clock);
    QFETCH(bool, date);
    QFETCH(QString, expected);
    // The settings file is written before the window is shown, so the form reads these styles.
    m_board.folder->writeSettingsFile("[General]\n" + settings + "\n");
    m_board.clock->set(clock);
    QVERIFY(showInEditMode());
    TMainForm &form = *m_board.form;

    // Each way in, with the text "前選択後": a forward selection of "選択", a
    // backward one, and a bare caret behind it where "ab" was just typed.
    struct Case
    {
        Route route;
        int anchor, position;
        QString typed;
        QString result;
    };
    const QString before = QStringLiteral("前選択後");
    // "前選択後" with "選択" at 1..3. Button replaces a forward selection and MenuEntry a backward one,
    // each giving 前+expected+後. Shortcut types "ab" at the bare caret 3 and inserts after it.
    const Case cases[] = {
        {Route::Button, 1, 3, {}, QStringLiteral("前") + expected + QStringLiteral("後")},
        {Route::MenuEntry, 3, 1, {}, QStringLiteral("前") + expected + QStringLiteral("後")},
        {Route::Shortcut, 3, 3, QStringLiteral("ab"), QStringLiteral("前選択ab") + expected + QStringLiteral("後")},
    };
    for (const Case &c : cases) {
        const QByteArray route = routeName(c.route);
        form.MainMemo->setPlainText(before);
        select(form.MainMemo, c.anchor, c.position);
        QTest::keyClicks(form.MainMemo, c.typed);
        // The text just before the insertion, which one undo must bring back.
        const QString typedText = form.MainMemo->toPlainText();
        // The insertion gives the memo the focus back.
        if (c.route != Route::Shortcut)
            form.MainMemo->clearFocus();

        requestInsertion(form, date, c.route);

        QVERIFY2(form.MainMemo->toPlainText() == c.result, route + ": " + form.MainMemo->toPlainText().toUtf8());
        const QTextCursor cursor = form.MainMemo->textCursor();
        QVERIFY2(!cursor.hasSelection(), route);
        // The caret ends just after the inserted text. For the button case with a 13-character
        // date, that is 1+0+13 = 14.
        QVERIFY2(cursor.position() == std::min(c.anchor, c.position) + c.typed.size() + expected.size(), route);
        QVERIFY2(form.MainMemo->hasFocus(), route);
        QVERIFY2(form.isEditMode(), route);

        // One undo takes out the whole insertion and nothing typed before it;
        // a replaced selection comes back.
        QTest::keyClick(form.MainMemo, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(form.MainMemo->toPlainText() == typedText, route + ": " + form.MainMemo->toPlainText().toUtf8());
    }
    // No insertion may raise a message box.
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestInsertion::eachPartReadsTheClockAnew_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("expected");
    // The first part is read a millisecond before the change, the others after it.
    const QDateTime newYearsEve(QDate(1999, 12, 31), QTime(23, 59, 59, 999));
    const QDateTime beforeSeven(QDate(1999, 6, 12), QTime(18, 59, 59, 999));
    QTest::newRow("date across midnight, style 1")
        << QByteArray("DateStyle=1") << newYearsEve << true << "1999年01月01日土曜日";
    QTest::newRow("date across midnight, style 3")
        << QByteArray("DateStyle=3") << newYearsEve << true << "1999/01/01.土曜日.";
    QTest::newRow("time across the hour, style 1")
        << QByteArray("TimeStyle=1") << beforeSeven << false << "18時00分00秒";
    QTest::newRow("time across the hour, style 2") << QByteArray("TimeStyle=2") << beforeSeven << false << "18:00:00";
    QTest::newRow("time across midnight") << QByteArray("TimeStyle=1") << newYearsEve << false << "23時00分00秒";
}

void TestInsertion::eachPartReadsTheClockAnew()
{
    QFETCH(QByteArray, settings);
    QFETCH(QDateTime, start);
    QFETCH(bool, date);
    QFETCH(QString, expected);
    m_board.folder->writeSettingsFile("[General]\n" + settings + "\n");
    QVERIFY(showInEditMode());
    TMainForm &form = *m_board.form;
    // Cleared so the memo holds only what the click inserts.
    form.MainMemo->clear();

    {
        // The clock is installed only for the click and removed before the comparison.
        const SteppingClock clock(start, 1);
        QTest::mouseClick(date ? form.InsertDateBtn : form.InsertTimeBtn, Qt::LeftButton);
    }
    QCOMPARE(form.MainMemo->toPlainText(), expected);
}

void TestInsertion::displayModeInsertsNothing()
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.show().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_board.form.get()));
    TMainForm &form = *m_board.form;
    QVERIFY(!form.isEditMode());

    // Only the menu and shortcut routes are tried, because the buttons are not visible in display
    // mode.
    for (const Route route : {Route::MenuEntry, Route::Shortcut}) {
        requestInsertion(form, true, route);
        requestInsertion(form, false, route);
    }
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note"));
    QVERIFY(!form.InsertDateBtn->isVisible());
    QVERIFY(!form.InsertTimeBtn->isVisible());
}

void TestInsertion::typingAfterAnInsertionIsAStepOfItsOwn_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inserted");
    // The route column holds an int, which the test casts back with Route(route).
    for (const Route route : {Route::Button, Route::MenuEntry, Route::Shortcut}) {
        QTest::addRow("date, %s", routeName(route)) << true << int(route) << " meeting"
                                                    << "1999年06月12日土曜日";
        QTest::addRow("time, %s", routeName(route)) << false << int(route) << "x"
                                                    << "18時27分54秒";
    }
}

void TestInsertion::typingAfterAnInsertionIsAStepOfItsOwn()
{
    QFETCH(bool, date);
    QFETCH(int, route);
    QFETCH(QString, typed);
    QFETCH(QString, inserted);
    QVERIFY(showInEditMode());
    TMainForm &form = *m_board.form;
    form.MainMemo->setPlainText(QStringLiteral("予定: "));
    // The caret goes to the end, so the insertion and the typed text follow "予定: ".
    form.MainMemo->moveCursor(QTextCursor::End);

    requestInsertion(form, date, Route(route));
    QTest::keyClicks(form.MainMemo, typed);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("予定: ") + inserted + typed);

    // Undo takes out what was typed, then the insertion, each on its own.
    QTest::keyClick(form.MainMemo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("予定: ") + inserted);
    QTest::keyClick(form.MainMemo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("予定: "));
    // And redo brings them back in the same steps.
    QTest::keyClick(form.MainMemo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("予定: ") + inserted);
    QTest::keyClick(form.MainMemo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("予定: ") + inserted + typed);
}

QTEST_MAIN(TestInsertion)
#include "tst_insertion.moc"
