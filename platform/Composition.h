#pragma once

class QWidget;

enum class CompositionEnd {
    Commit, ///< the word being composed goes into the text, as shown
    Drop,   ///< the word being composed is thrown away
};

namespace Composition {

/// Ends an input method's composition in `widget` (nullptr: nothing to do),
/// so that a save, a discard or a message box sees the text the user sees, and
/// no composition outlives it to be committed later. Input methods differ:
/// under IBus QInputMethod::commit() commits, Fcitx 5 commits on reset().
void SettleComposition(QWidget *widget, CompositionEnd end);

} // namespace Composition
