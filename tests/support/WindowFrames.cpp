/*
 * Helpers for window-placement checks: a readable frame text and a centring test.
 */
#include "support/WindowFrames.h"

#include <QString>

#include <cstdlib>

QByteArray FrameText(const QRect &frame)
{
    return QStringLiteral("frame %1,%2 %3 x %4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .toUtf8();
}

bool CentredIn(const QRect &frame, const QRect &area)
{
    // This is the difference between the left and right margins. For example, area 0..999 and
    // frame 300..698 give 300 - 301 = -1, which passes.
    const int across = (frame.left() - area.left()) - (area.right() - frame.right());
    const int down = (frame.top() - area.top()) - (area.bottom() - frame.bottom());
    return std::abs(across) <= 1 && std::abs(down) <= 1;
}
