#pragma once

namespace ApplicationStart {

/// Before the application object is made: what its connection to the display
/// is made with. PrepareApplication() takes it back from the environment, so
/// that the programs this one starts do not inherit it.
void PrepareDisplayConnection();

/// Everything the application object needs before the board window is made:
/// the names its settings and desktop entry go by, the Japanese face, Qt's
/// own texts in Japanese, and the name a screen reader gives the program.
void PrepareApplication();

} // namespace ApplicationStart
