// The countdown in the menu bar that closes the board window by itself.
#include "board/MainUnit.h"

#include "board/CountdownText.h"
#include "platform/AccessibleNameChange.h"
#include "platform/Clock.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

void TMainForm::StartAutoClose(QChar kind)
{
    qint64 durationMs = 0;
    if (kind == kCloseAfterNote) {
        if (!SystemSet.startsWith(QLatin1Char('T')))
            return;
        durationMs = CountdownText::CountdownDurationMs(CloseLongTimeM, CloseLongTimeS);
    } else if (kind == kCloseWithoutNote) {
        durationMs = CountdownText::CountdownDurationMs(0, CloseShortTime);
    } else {
        return;
    }
    const Clock &clock = Clock::current();
    CloseTime = DateTimeText::QDateTimeToDateTime(clock.now()) + durationMs / 86'400'000.0;
    // The deadline that counts: a clock set back or forth (by hand, by NTP,
    // at the end of daylight saving time) neither keeps nor drops the window.
    m_closeDeadlineMs = clock.monotonicMs() + durationMs;
    Timer1->start();
}

void TMainForm::Timer1Timer()
{
    const qint64 remainingMs = m_closeDeadlineMs - Clock::current().monotonicMs();
    if (remainingMs <= 0) {
        Timer1->stop();
        close();
        return;
    }
    TimerMsg->setText(CountdownText::CountdownCaption(remainingMs));
    Accessibility::AnnounceNameChange(TimerMsg);
}

void TMainForm::TimerMsgClick()
{
    Timer1->stop();
    TimerMsg->setVisible(false);
    CountdownStopped = kCountdownStopped;
    SetBoardMode(kDisplayMode);
}
