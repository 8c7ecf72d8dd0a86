#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

QPoint WindowPlacement::CentredFramePosition(const QRect &area, const QSize &outer)
{
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

namespace {

/// The largest client length whose window, frame included, fits `area` (all
/// in logical pixels as Qt gives them).
int FittingClientLength(int area, int frame, qreal ratio)
{
    if (qFuzzyCompare(ratio, 1.0))
        return area - frame;
    // Each logical length stands for device pixels within half a logical
    // pixel of it: the area at least that much less, the frame (two sides,
    // each rounded) at most one logical pixel more.
    const int deviceArea = int(std::floor((area - 0.5) * ratio));
    const int deviceFrame = int(std::ceil((frame + 1) * ratio));
    // Qt makes a client length L into qRound(L * ratio) device pixels.
    const qreal room = deviceArea - deviceFrame + 0.5;
    return int(std::ceil(room / ratio)) - 1;
}

} // namespace

QSize WindowPlacement::FittingClientSize(const QSize &outer, const QSize &area, const QSize &frame,
                                         qreal devicePixelRatio)
{
    const QSize client = outer - frame;
    return client.boundedTo({FittingClientLength(area.width(), frame.width(), devicePixelRatio),
                             FittingClientLength(area.height(), frame.height(), devicePixelRatio)});
}

void WindowPlacement::CentreWindow(QWidget *window, const QRect &area, const QMargins &frame)
{
    const QSize client = window->size();
    const QPoint corner = WindowPlacement::CentredFramePosition(area, client.grownBy(frame));
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), client));
}

QScreen *WindowPlacement::OwnerScreen(const QWidget *dialog)
{
    if (const QWidget *owner = dialog->parentWidget()) {
        if (QScreen *screen = owner->window()->screen())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void WindowPlacement::CentreDialog(QWidget *dialog)
{
    const QScreen *screen = WindowPlacement::OwnerScreen(dialog);
    if (!screen)
        return;
    QMargins frame;
    if (const QWindow *window = dialog->windowHandle())
        frame = window->frameMargins();
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (frame.isNull() && owner && owner->windowHandle())
        frame = owner->windowHandle()->frameMargins();
    WindowPlacement::CentreWindow(dialog, screen->availableGeometry(), frame);
}
