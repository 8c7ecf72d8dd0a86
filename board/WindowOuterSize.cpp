#include "board/WindowOuterSize.h"

#include "platform/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

WindowOuterSize::WindowOuterSize(QWidget &window, QSize minimum)
    : m_window(window)
    , m_minimum(minimum)
{}

QSize WindowOuterSize::get() const
{
    return m_window.size() + frameExtent();
}

void WindowOuterSize::set(const QSize &size)
{
    // Never larger than the screen's free area, as a window system keeps a
    // window within the screen: a stored 100000 would otherwise cost a
    // gigabyte and put the buttons out of reach. The stored size is untouched.
    QSize client = size - frameExtent();
    if (const QScreen *screen = m_window.screen()) {
        client = WindowPlacement::FittingClientSize(size, screen->availableGeometry().size(), frameExtent(),
                                                    m_window.devicePixelRatioF());
    }
    m_window.resize(client);
    m_clientSizeSet = client;
}

void WindowOuterSize::setStored(const QSize &size)
{
    set(size);
    const QSize shown = get();
    m_storedSizeCut = shown.width() < size.width() || shown.height() < size.height();
}

bool WindowOuterSize::showsStoredSizeCut() const
{
    return m_storedSizeCut && m_window.size() == m_clientSizeSet;
}

void WindowOuterSize::keepMinimum()
{
    m_window.setMinimumSize(m_minimum - frameExtent());
}

void WindowOuterSize::holdUntilFramed()
{
    m_pending = get();
    m_frame = frameExtent();
}

bool WindowOuterSize::adoptFrame()
{
    // A window manager draws its frame only after the window is mapped; the
    // sizes kept are outer sizes, so they follow the frame.
    const QSize frame = frameExtent();
    if (frame == m_frame)
        return false;
    m_frame = frame;
    keepMinimum();
    if (!m_pending)
        return false;
    set(*std::exchange(m_pending, std::nullopt));
    return true;
}

QSize WindowOuterSize::frameExtent() const
{
    const QMargins margins = frame();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

QMargins WindowOuterSize::frame() const
{
    if (const QWindow *window = m_window.windowHandle())
        return window->frameMargins();
    const QRect outer = m_window.frameGeometry();
    const QRect inner = m_window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
