#pragma once

#include <QRect>

class QTabBar;

/// The room the style leaves for the caption of tab `index`, as it lays the
/// tab out when it paints it.
QRect TabTextRoom(const QTabBar *tabs, int index);
