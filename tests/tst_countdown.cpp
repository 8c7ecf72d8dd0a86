// The countdown in the menu bar that closes the board window by itself, driven
// by a settable clock and by calling the timer's handler as the timer would.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/ModalDialogs.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

QString caption(const QString &timeLeft)
{
    // "(&T)" makes T the item's mnemonic, which is why the "alt+t" step in perform can stop the
    // countdown.
    return QStringLiteral("自動終了まであと %1 秒。[停止するならここをクリック](&T)").arg(timeLeft);
}

/// Timer1's timeout as the event loop delivers it: only while the timer runs.
bool tick(TMainForm &form)
{
    // No event loop drives the timer here: Timer1Timer is called directly, and the false return
    // lets tests assert that the timer has stopped.
    if (!form.Timer1->isActive())
        return false;
    form.Timer1Timer();
    return true;
}

/// Calls back when the watched window is asked to close.
class ClosingWatch : public QObject
{
public:
    explicit ClosingWatch(std::function<void()> closing)
        : m_closing(std::move(closing))
    {}
    // Only records when the close request arrives and passes the event on, so the window still
    // closes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            m_closing();
        // The base filter does not consume the event, so the close goes ahead as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closing;
};

// Hidden actions are skipped, so a stopped or unarmed countdown leaves this list empty.
QStringList visibleMenuBarItems(const TMainForm &form)
{
    QStringList items;
    for (const QAction *action : form.MainMenu1->actions()) {
        if (action->isVisible())
            items.append(action->text());
    }
    return items;
}

} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noteWithoutAutoCloseHasNoCountdown();
    void noNoteClosesAfterShortTime_data();
    void noNoteClosesAfterShortTime();
    void longCountdownEndsAtItsDeadline_data();
    void longCountdownEndsAtItsDeadline();
    void wallClockStepsLeaveTheDeadline_data();
    void wallClockStepsLeaveTheDeadline();
    void timeLeftIsADurationOnEveryLocale_data();
    void timeLeftIsADurationOnEveryLocale();
    void realTimerClosesOnTime();
    void secondsLeftAreNeverRoundedUp_data();
    void secondsLeftAreNeverRoundedUp();
    void everyWayOfStoppingHidesTheItem_data();
    void everyWayOfStoppingHidesTheItem();
    void stoppedItemNeverComesBack_data();
    void stoppedItemNeverComesBack();
    void handlersWhileIdle_data();
    void handlersWhileIdle();

private:
    void perform(const QString &step);
    void rejectNextDialog();
    QByteArray savedSettings() const;

    BoardWindowFixture m_board;
    // Filled by the callback of rejectNextDialog; class names of the dialogs rejected, in order.
    QStringList m_rejectedDialogs;
    // Whether Timer1 was still active while the last rejected dialog was open.
    bool m_timerRanUnderDialog = false;
};

void TestCountdown::init()
{
    // The test object lives across all test functions, so the dialog records below are reset
    // before each one.
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
    m_rejectedDialogs.clear();
    m_timerRanUnderDialog = false;
}

void TestCountdown::cleanup()
{
    m_board.tearDown();
}

QByteArray TestCountdown::savedSettings() const
{
    QFile file(m_board.folder->settingsFile());
    // A missing file reads as empty, so "FontSize=" is absent until the window writes its settings
    // on close.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Rejects the modal dialog that the next step opens, once its nested loop
/// runs, and notes what it was and whether the countdown still ran under it.
void TestCountdown::rejectNextDialog()
{
    WhenModal<QDialog>([this](QDialog *dialog) {
        m_rejectedDialogs.append(QString::fromLatin1(dialog->metaObject()->className()));
        // Read while the dialog is open, so it shows whether the countdown was stopped before the
        // dialog appeared.
        m_timerRanUnderDialog = m_board.form->Timer1->isActive();
        dialog->reject();
    });
}

/// One user action on the board window, by name.
void TestCountdown::perform(const QString &step)
{
    TMainForm &form = *m_board.form;
    if (step == u"item") {
        form.TimerMsg->trigger();
    } else if (step == u"alt+t") {
        QTest::keyClick(form.MainMemo, Qt::Key_T, Qt::AltModifier);
    } else if (step == u"edit") {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    } else if (step == u"enter") {
        QTest::keyClick(form.MainMemo, Qt::Key_Return);
    } else if (step == u"settings") {
        // Armed before the click: the click does not return until the modal dialog's nested loop
        // ends.
        rejectNextDialog();
        QTest::mouseClick(form.SetBtn, Qt::LeftButton);
    } else if (step == u"about") {
        rejectNextDialog();
        QTest::mouseClick(form.HelpBtn, Qt::LeftButton);
    } else if (step == u"save") {
        QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    } else if (step == u"cancel") {
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    } else {
        QFAIL(UnknownRow("step", step).constData());
    }
}

void TestCountdown::noteWithoutAutoCloseHasNoCountdown()
{
    // A note exists and SystemSet is F, so no countdown is armed.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=F\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "ゴミ出し");
    TMainForm &form = m_board.show();

    QVERIFY(!form.Timer1->isActive());
    QVERIFY(!form.TimerMsg->isVisible());
    QVERIFY(!form.BevelTop->isVisible());
    QVERIFY(visibleMenuBarItems(form).isEmpty());
    // '0' means the user never stopped a countdown; none was armed either.
    QCOMPARE(form.CountdownStopped, QLatin1Char('0'));

    // A whole day passes and the timer is still not running.
    m_board.clock->advanceMs(qint64(24) * 3600 * 1000);
    QVERIFY(!tick(form));
    QVERIFY(form.isVisible());
}

void TestCountdown::noNoteClosesAfterShortTime_data()
{
    QTest::addColumn<QByteArray>("systemSet");
    QTest::addColumn<bool>("itemShown");
    // The short countdown runs whatever SystemSet says; only "T" shows it.
    QTest::newRow("F: unseen") << QByteArray("F") << false;
    QTest::newRow("T: shown") << QByteArray("T") << true;
}

void TestCountdown::noNoteClosesAfterShortTime()
{
    QFETCH(QByteArray, systemSet);
    QFETCH(bool, itemShown);
    // No note file is written, so the short countdown of CloseShortTime=5 seconds applies instead
    // of the long one.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=" + systemSet
                                      + "\nCloseShortTime=5\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    TMainForm &form = m_board.show();

    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 1000);
    QCOMPARE(form.TimerMsg->isVisible(), itemShown);
    QVERIFY(form.PanelNoFile->isVisible());

    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));
    // One second of five has passed: 4 seconds left.
    QCOMPARE(form.TimerMsg->text(), caption(QStringLiteral("0:00:04")));
    QCOMPARE(form.TimerMsg->isVisible(), itemShown);

    // 1000 + 3999 = 4999 ms, one millisecond before the deadline, so the window stays and nothing
    // is saved yet.
    m_board.clock->advanceMs(3999);
    QVERIFY(tick(form));
    QVERIFY(form.isVisible());
    QVERIFY(!savedSettings().contains("FontSize="));

    // At exactly 5000 ms the tick closes the window and stops the timer.
    m_board.clock->advanceMs(1);
    QVERIFY(tick(form));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
    // The close from display mode wrote the settings back, defaults included.
    QVERIFY(savedSettings().contains("FontSize=12"));
    QVERIFY(savedSettings().contains("CloseShortTime=5"));
    // Closing on timeout opens no message box.
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestCountdown::longCountdownEndsAtItsDeadline_data()
{
    QTest::addColumn<QDateTime>("armedAt");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("leftAfterOneSecond");
    QTest::addColumn<int>("durationMs");

    const QDate day(1999, 6, 12);
    // The deadline is minutes times 60 plus seconds: 1 min 30 s is 90 s, so 0:01:29 remains after
    // one second.
    QTest::newRow("1 min 30 s") << QDateTime(day, QTime(8, 30)) << 1 << 30 << "0:01:29" << 90'000;
    // 23:59:50 plus 30 s ends at 00:00:20 the next day; the day change must not disturb the count.
    QTest::newRow("across midnight") << QDateTime(day, QTime(23, 59, 50)) << 0 << 30 << "0:00:29" << 30'000;
    QTest::newRow("60 minutes make an hour") << QDateTime(day, QTime(8, 30)) << 60 << 0 << "0:59:59" << 3'600'000;
    QTest::newRow("an hour across midnight") << QDateTime(day, QTime(23, 30)) << 60 << 0 << "0:59:59" << 3'600'000;
    QTest::newRow("90 seconds") << QDateTime(day, QTime(8, 30)) << 0 << 90 << "0:01:29" << 90'000;
    // Seconds above 59 are added as they stand: 2×60 + 75 = 195 s, so 194 s (0:03:14) remain after
    // one second.
    QTest::newRow("2 min 75 s") << QDateTime(day, QTime(8, 30)) << 2 << 75 << "0:03:14" << 195'000;
    // Armed at .999 of a second: the deadline is 60000 ms from that instant, not from a rounded
    // second.
    QTest::newRow("armed with milliseconds") << QDateTime(day, QTime(12, 0, 0, 999)) << 1 << 0 << "0:00:59" << 60'000;
}

void TestCountdown::longCountdownEndsAtItsDeadline()
{
    QFETCH(QDateTime, armedAt);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, leftAfterOneSecond);
    QFETCH(int, durationMs);
    m_board.folder->writeSettingsFile(QStringLiteral("[General]\nSystemSet=T\nCloseLongTimeM=%1\nCloseLongTimeS=%2\n")
                                          .arg(minutes)
                                          .arg(seconds)
                                          .toUtf8());
    m_board.folder->writeFile(QStringLiteral("board.txt"), "会議は10時から");
    m_board.clock->set(armedAt);
    TMainForm &form = m_board.show();

    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.CountdownStopped, QLatin1Char('0'));
    QVERIFY(form.BevelTop->isVisible());
    // Until the first tick the only item of the menu bar shows its design caption.
    QCOMPARE(visibleMenuBarItems(form), QStringList{QStringLiteral("[TimerMessage]")});

    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));
    QCOMPARE(form.TimerMsg->text(), caption(leftAfterOneSecond));
    QCOMPARE(visibleMenuBarItems(form), QStringList{caption(leftAfterOneSecond)});

    // 1000 ms have already passed, so this goes to 1 ms before the deadline, where the caption
    // reads 0:00:00.
    m_board.clock->advanceMs(durationMs - 1 - 1000);
    QVERIFY(tick(form));
    QVERIFY(form.isVisible());
    QCOMPARE(form.TimerMsg->text(), caption(QStringLiteral("0:00:00")));
    QVERIFY(!savedSettings().contains("FontSize="));

    m_board.clock->advanceMs(1);
    // Confirms the clock sits exactly at arming time plus the duration when the close happens.
    QCOMPARE(m_board.clock->now(), armedAt.addMSecs(durationMs));
    QVERIFY(tick(form));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1->isActive());
    QVERIFY(savedSettings().contains("FontSize=12"));
    QVERIFY(savedSettings().contains("SystemSet=T"));
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestCountdown::wallClockStepsLeaveTheDeadline_data()
{
    QTest::addColumn<QDateTime>("armedAt");
    QTest::addColumn<qint64>("stepMs");
    const QDate day(1999, 6, 12);
    const qint64 hour = 3'600'000;
    QTest::newRow("back an hour (end of daylight saving time)") << QDateTime(day, QTime(8, 30)) << -hour;
    QTest::newRow("forward an hour") << QDateTime(day, QTime(8, 30)) << hour;
    QTest::newRow("back a day") << QDateTime(day, QTime(8, 30)) << -24 * hour;
    QTest::newRow("forward a year") << QDateTime(day, QTime(8, 30)) << 365 * 24 * hour;
    QTest::newRow("back across midnight") << QDateTime(day, QTime(0, 0, 10)) << qint64(-20'000);
    QTest::newRow("forward across midnight") << QDateTime(day, QTime(23, 59, 0)) << qint64(30'000);
}

void TestCountdown::wallClockStepsLeaveTheDeadline()
{
    QFETCH(QDateTime, armedAt);
    QFETCH(qint64, stepMs);
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.clock->set(armedAt);
    TMainForm &form = m_board.show();
    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));
    QCOMPARE(form.TimerMsg->text(), caption(QStringLiteral("0:01:29")));

    // The date and time are set (NTP at log-on, daylight saving time, by
    // hand) while no time passes.
    m_board.clock->set(m_board.clock->now().addMSecs(stepMs));
    // Right after the step the caption still shows 0:01:29, so the step itself counted as no time
    // passing.
    QVERIFY(tick(form));
    QVERIFY(form.isVisible());
    QCOMPARE(form.TimerMsg->text(), caption(QStringLiteral("0:01:29")));

    // 1000 + 88999 = 89999 ms of elapsed time, 1 ms short of 90 s whatever the wall clock now
    // says.
    m_board.clock->advanceMs(88'999);
    QVERIFY(tick(form));
    QVERIFY(form.isVisible());
    QCOMPARE(form.TimerMsg->text(), caption(QStringLiteral("0:00:00")));
    m_board.clock->advanceMs(1);
    QVERIFY(tick(form));
    QVERIFY(!form.isVisible());
    QVERIFY(savedSettings().contains("SystemSet=T"));
}

void TestCountdown::timeLeftIsADurationOnEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("leftAfterOneSecond");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << 0 << 26 << "0:00:25";
    QTest::newRow("Japanese, an hour") << QLocale(QLocale::Japanese, QLocale::Japan) << 60 << 0 << "0:59:59";
    // Twelve-hour clocks: no AM/PM marker, and no hour "12" for nought hours.
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << 0 << 26 << "0:00:25";
    QTest::newRow("English (US), an hour") << QLocale(QLocale::English, QLocale::UnitedStates) << 60 << 0 << "0:59:59";
    QTest::newRow("Korean") << QLocale(QLocale::Korean, QLocale::SouthKorea) << 0 << 26 << "0:00:25";
    QTest::newRow("Chinese (Taiwan)") << QLocale(QLocale::Chinese, QLocale::Taiwan) << 1 << 30 << "0:01:29";
    // The regional hour form and separator stay.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << 0 << 26 << "00:00:25";
    // Finnish keeps its own "." separator between hours, minutes and seconds.
    QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland) << 1 << 30 << "0.01.29";
}

void TestCountdown::timeLeftIsADurationOnEveryLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, leftAfterOneSecond);
    // Set before the window shows, so the caption is formatted with this locale.
    DateTimeText::SetCurrentRegionalSettings(RegionalSettings::fromLocale(locale));
    m_board.folder->writeSettingsFile(QStringLiteral("[General]\nSystemSet=T\nCloseLongTimeM=%1\nCloseLongTimeS=%2\n")
                                          .arg(minutes)
                                          .arg(seconds)
                                          .toUtf8());
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    TMainForm &form = m_board.show();
    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));
    QCOMPARE(form.TimerMsg->text(), caption(leftAfterOneSecond));
}

void TestCountdown::realTimerClosesOnTime()
{
    // The system clock and the real Timer1: a timer allowed to fire a little
    // early would see a few milliseconds left and close a whole tick late.
    m_board.clock.reset();
    m_board.folder->writeSettingsFile("[General]\nCloseShortTime=2\n");
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 closeAskedAtMs = -1;
    ClosingWatch watch([&] { closeAskedAtMs = elapsed.elapsed(); });
    // The form is built here, not through the fixture, so the watch is installed before show()
    // arms the countdown.
    m_board.form = std::make_unique<TMainForm>();
    m_board.form->installEventFilter(&watch);
    // The arming instant lies between these two readings, so the close must fall within 2000 ms
    // after each bound.
    const qint64 showStartMs = elapsed.elapsed();
    m_board.form->show(); // the countdown is armed in here
    const qint64 shownMs = elapsed.elapsed();
    QCOMPARE(m_board.form->Timer1->timerType(), Qt::PreciseTimer);
    // QTRY spins the event loop, letting the real timer fire, for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(closeAskedAtMs >= 0, 10'000);
    qInfo("armed within [%lld, %lld] ms, closed at %lld ms", showStartMs, shownMs, closeAskedAtMs);
    // Never earlier than 2 s after the earliest possible arming.
    QVERIFY(closeAskedAtMs >= showStartMs + 2000);
    // At most 250 ms after the latest possible arming plus 2 s; one late whole tick would be about
    // 1000 ms late.
    QVERIFY2(closeAskedAtMs < shownMs + 2000 + 250, QByteArray::number(closeAskedAtMs - shownMs - 2000) + " ms late");
}

void TestCountdown::secondsLeftAreNeverRoundedUp_data()
{
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QString>("left");
    QTest::newRow("1 ms") << 1 << "0:01:29";
    QTest::newRow("on time") << 1000 << "0:01:29";
    // 90000 − 1400 = 88600 ms, cut down to 88 s.
    QTest::newRow("0.4 s late") << 1400 << "0:01:28";
    QTest::newRow("almost 2 s") << 1999 << "0:01:28";
    QTest::newRow("second tick 0.4 s late") << 2400 << "0:01:27";
    // 90000 − 89001 = 999 ms left shows as 0:00:00, while the window stays open.
    QTest::newRow("last second") << 89'001 << "0:00:00";
}

void TestCountdown::secondsLeftAreNeverRoundedUp()
{
    QFETCH(int, elapsedMs);
    QFETCH(QString, left);
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    TMainForm &form = m_board.show();

    m_board.clock->advanceMs(elapsedMs);
    QVERIFY(tick(form));
    QCOMPARE(form.TimerMsg->text(), caption(left));
    QVERIFY(form.isVisible());
}

void TestCountdown::everyWayOfStoppingHidesTheItem_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("dialog");
    // editMode tells whether the step leaves the board in edit mode; dialog names the modal dialog
    // the step opens, if any.
    QTest::newRow("item clicked") << "item" << false << "";
    QTest::newRow("Alt+T") << "alt+t" << false << "";
    QTest::newRow("edit button") << "edit" << true << "";
    QTest::newRow("Enter in the memo") << "enter" << true << "";
    QTest::newRow("settings button") << "settings" << false << "TSetForm";
    QTest::newRow("help button") << "about" << false << "THelpForm";
}

void TestCountdown::everyWayOfStoppingHidesTheItem()
{
    QFETCH(QString, step);
    QFETCH(bool, editMode);
    QFETCH(QString, dialog);
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    QVERIFY(m_board.showActive());
    TMainForm &form = *m_board.form;
    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));
    QVERIFY(form.TimerMsg->isVisible());

    perform(step);

    // Every step must stop the timer, hide the item and mark the countdown as stopped with '1'.
    QVERIFY(!form.Timer1->isActive());
    QVERIFY(!form.TimerMsg->isVisible());
    QCOMPARE(form.CountdownStopped, QLatin1Char('1'));
    QCOMPARE(form.isEditMode(), editMode);
    // The bevel is checked only in display mode.
    if (!editMode)
        QVERIFY(!form.BevelTop->isVisible());
    if (!dialog.isEmpty()) {
        QCOMPARE(m_rejectedDialogs, QStringList{dialog});
        // The timer was already stopped while the dialog was open, not only after it closed.
        QVERIFY(!m_timerRanUnderDialog);
    }

    // However far the clock moves, a stopped countdown closes nothing.
    m_board.clock->advanceMs(qint64(400) * 24 * 3600 * 1000);
    QVERIFY(!tick(form));
    QVERIFY(form.isVisible());
    QVERIFY(!form.TimerMsg->isVisible());
}

void TestCountdown::stoppedItemNeverComesBack_data()
{
    QTest::addColumn<QStringList>("steps");
    // Each sequence ends back in display mode, where a countdown could otherwise show again.
    QTest::newRow("item, edit, save") << QStringList{"item", "edit", "save"};
    QTest::newRow("item, edit, cancel") << QStringList{"item", "edit", "cancel"};
    QTest::newRow("item, settings") << QStringList{"item", "settings"};
    QTest::newRow("item, about") << QStringList{"item", "about"};
    QTest::newRow("edit, save") << QStringList{"edit", "save"};
    QTest::newRow("Enter, cancel") << QStringList{"enter", "cancel"};
    QTest::newRow("settings twice") << QStringList{"settings", "settings"};
    QTest::newRow("about, edit, save, settings") << QStringList{"about", "edit", "save", "settings"};
}

void TestCountdown::stoppedItemNeverComesBack()
{
    QFETCH(QStringList, steps);
    m_board.folder->writeSettingsFile("[General]\nSystemSet=T\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    QVERIFY(m_board.showActive());
    TMainForm &form = *m_board.form;
    m_board.clock->advanceMs(1000);
    QVERIFY(tick(form));

    for (const QString &step : steps) {
        perform(step);
        // Checked after each step, so the step that brings the item back is named in the failure.
        QVERIFY2(!form.TimerMsg->isVisible(), qPrintable(step));
        QVERIFY2(!form.Timer1->isActive(), qPrintable(step));
    }
    QVERIFY(!form.isEditMode());
    QVERIFY(!form.BevelTop->isVisible());
    QVERIFY(visibleMenuBarItems(form).isEmpty());
    QCOMPARE(form.CountdownStopped, QLatin1Char('1'));
    m_board.clock->advanceMs(qint64(24) * 3600 * 1000);
    QVERIFY(!tick(form));
    QVERIFY(form.isVisible());
}

void TestCountdown::handlersWhileIdle_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QChar>("stopped");
    // Only the help button asks whether the countdown runs before stopping it.
    QTest::newRow("help button") << "about" << QChar(u'0');
    QTest::newRow("settings button") << "settings" << QChar(u'1');
    QTest::newRow("edit button") << "edit" << QChar(u'1');
}

void TestCountdown::handlersWhileIdle()
{
    QFETCH(QString, step);
    QFETCH(QChar, stopped);
    // SystemSet=F with a note: no countdown is armed, so the handlers run with nothing to stop.
    m_board.folder->writeSettingsFile("[General]\nSystemSet=F\nCloseLongTimeM=1\nCloseLongTimeS=30\n");
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    TMainForm &form = m_board.show();
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.CountdownStopped, QLatin1Char('0'));

    perform(step);

    // The help button leaves '0' because no countdown runs; settings and edit set '1' anyway.
    QCOMPARE(form.CountdownStopped, stopped);
    QVERIFY(!form.Timer1->isActive());
    QVERIFY(!form.TimerMsg->isVisible());
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
