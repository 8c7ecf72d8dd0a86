#pragma once

class QAction;

namespace Accessibility {

/// Tells a screen reader that the text of `item`, an item of a menu bar
/// whose caption changes by itself (a countdown), is its new accessible
/// name. Qt announces no such change for a menu item on its own.
void AnnounceNameChange(QAction *item);

} // namespace Accessibility
