#pragma once

#include <QByteArray>
#include <QRect>

/// "frame 120,100 400 x 200", for a failure message.
QByteArray FrameText(const QRect &frame);

/// Whether `frame` is centred across and down in `area`, give or take the
/// pixel an odd difference leaves.
bool CentredIn(const QRect &frame, const QRect &area);
