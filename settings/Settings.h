#pragma once

#include <QString>
#include <QtGlobal>

/// The user's seventeen choices, held by the board window for the whole run and
/// named as they are stored.
struct Settings
{
    QString FontName;
    QString FontSize;     // decimal text, points
    QString FontColor;    // colour text
    QString BackColor;    // colour text
    QString WindowHeight; // decimal text, outer pixels
    QString WindowWidth;  // decimal text, outer pixels
    quint16 CloseLongTimeS = 0;
    quint16 CloseLongTimeM = 0;
    quint16 CloseShortTime = 0;
    int DateStyle = 0; // 1 to 4; any other value inserts as 1
    int TimeStyle = 0; // 1 or 2; any other value inserts as 1
    int dl1 = 0;       // non-zero: no year in an inserted date
    int dl2 = 0;       // no month
    int dl3 = 0;       // no weekday
    int tl1 = 0;       // no minutes in an inserted time
    int tl2 = 0;       // no seconds
    QString SystemSet; // "T": the long countdown runs when a note exists
};
