#pragma once

namespace QtTranslation {

/// Installs Qt's own Japanese texts (the memo's context menu, the standard
/// buttons, the colour and font pickers), whatever the user's locale: the
/// program speaks Japanese everywhere. Called at start, before any window;
/// later calls do nothing.
void LoadQtTranslation();

} // namespace QtTranslation
