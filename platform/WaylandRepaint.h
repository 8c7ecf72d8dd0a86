#pragma once

class QWidget;

namespace WaylandRepaint {

/// On Wayland, makes every repaint that the window system asks of `window`
/// (after a configure: activation, a state change) repaint its children too.
///
/// Qt 6.4's Wayland backing store (Debian 12) starts a new buffer without the
/// previous frame in it when the compositor still holds the last one, and a
/// repaint that comes without a resize leaves out the children that paint all
/// of their area themselves (a text view, a label with its own background),
/// trusting them to be in the buffer already. They stay transparent holes
/// until they repaint. Qt 6.8 (Debian 13) draws them from the first frame by
/// itself (tried on sway at 200 % and 100 % with a client-side title bar):
/// built against Qt 6.8 or later this does nothing. Call once the window's
/// native window exists (from its first show); elsewhere it does nothing.
void RepaintChildrenOnWindowSystemRequest(QWidget *window);

} // namespace WaylandRepaint
