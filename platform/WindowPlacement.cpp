#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint WindowPlacement::CentredFramePosition(const QRect &area, const QSize &outer)
{
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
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
