#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

class QWidget;

/// A window's size as the user sees it: frame included where the window
/// system draws one. The frame may come late (after mapping, or on Wayland a
/// title bar Qt draws itself after the first show), so the sizes kept here
/// follow it.
class WindowOuterSize
{
public:
    explicit WindowOuterSize(QWidget &window, QSize minimum);

    QSize minimum() const { return m_minimum; }
    QSize get() const;
    /// Sets the outer size, never larger than the screen's free area.
    void set(const QSize &size);
    /// Shows the stored `size`, cut down to fit the screen where it must.
    void setStored(const QSize &size);
    /// True while the window shows the stored size cut down to fit the
    /// screen, and nobody has resized it since.
    bool showsStoredSizeCut() const;
    /// Keeps the minimum as an outer size: the client's is smaller by the frame.
    void keepMinimum();
    /// The size given at the first showing, to be given again around the
    /// frame once the window system has drawn it.
    void holdUntilFramed();
    /// Takes in a frame that changed; true when the held size was given
    /// again, so that the window is to be centred again.
    bool adoptFrame();
    /// The window system's frame around the client area.
    QMargins frame() const;

private:
    /// What the frame adds to the client size, asked of the native window:
    /// on Wayland the title bar drawn by Qt itself comes after the first
    /// show, and no move or resize tells the widget of it.
    QSize frameExtent() const;

    QWidget &m_window;
    QSize m_minimum;
    std::optional<QSize> m_pending;
    QSize m_frame;
    // The client size last given, and whether the stored size had to be
    // cut down to fit the screen then.
    QSize m_clientSizeSet;
    bool m_storedSizeCut = false;
};
