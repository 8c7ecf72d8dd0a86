#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace WindowPlacement {

/// The frame's top-left corner that centres a window of `outer` size in
/// `area`: wholly inside the area where it fits, at its top-left corner where
/// it does not.
QPoint CentredFramePosition(const QRect &area, const QSize &outer);

/// The client size of a window of `outer` size (frame included) cut down, where
/// it is larger, to what fits wholly in `area`. At a device pixel ratio other
/// than 1 the area, the frame and the client size each reach Qt rounded to
/// logical pixels on their own, and a window of the area's logical size could
/// come out a device pixel or two larger than the screen: the fit is then
/// reckoned in device pixels, with room for every rounding.
QSize FittingClientSize(const QSize &outer, const QSize &area, const QSize &frame, qreal devicePixelRatio);

/// Centres the top-level `window` in `area`, its frame included: `frame` is
/// what the window system's frame adds around the client area (empty until
/// it has drawn one). The client area is placed itself, so the result does
/// not hang on when Qt learns of the frame.
void CentreWindow(QWidget *window, const QRect &area, const QMargins &frame);

/// The screen a dialog opens on: its owner's, else the primary screen.
QScreen *OwnerScreen(const QWidget *dialog);

/// Centres a dialog on its owner's screen. Before its first mapping the
/// window manager has not told the dialog of its frame: the owner's is the
/// best guess, as QDialog makes it too.
void CentreDialog(QWidget *dialog);

} // namespace WindowPlacement
