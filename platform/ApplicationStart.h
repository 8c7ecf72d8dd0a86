#pragma once

namespace ApplicationStart {

/// Everything the application object needs before the board window is made:
/// the names its settings and desktop entry go by, the Japanese face, Qt's
/// own texts in Japanese, and the name a screen reader gives the program.
void PrepareApplication();

} // namespace ApplicationStart
