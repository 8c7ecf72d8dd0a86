// The countdown in the menu bar that closes the board window by itself.
#include "board/MainUnit.h"

#include "board/CountdownText.h"
#include "platform/AccessibleNameChange.h"
#include "platform/Clock.h"

#include <QAction>
#include <QTimer>

void TMainForm::StartAutoClose(QChar kind)
{
    const TDateTime now = QDateTimeToDateTime(Clock::current().now());
    if (kind == QLatin1Char('L')) {
        if (!SystemSet.startsWith(QLatin1Char('T')))
            return;
        CloseTime = now + DurationToDateTime(0, CloseLongTimeM, CloseLongTimeS);
        Timer1->start();
    } else if (kind == QLatin1Char('S')) {
        CloseTime = now + DurationToDateTime(0, 0, CloseShortTime);
        Timer1->start();
    }
}

void TMainForm::Timer1Timer()
{
    const TDateTime now = QDateTimeToDateTime(Clock::current().now());
    if (CountdownReached(CloseTime, now)) {
        Timer1->stop();
        close();
        return;
    }
    TimerMsg->setText(CountdownCaption(CloseTime - now));
    AnnounceNameChange(TimerMsg);
}

void TMainForm::TimerMsgClick()
{
    Timer1->stop();
    TimerMsg->setVisible(false);
    CountdownStopped = QLatin1Char('1');
    SetBoardMode(QLatin1Char('M'));
}
