#pragma once

namespace Accessibility {

/// Gives the application object the name a screen reader announces for the
/// program, ノテリア, while Qt's application name stays the ASCII "Noteria"
/// that names the window class and the settings. Call before the first window.
void InstallAccessibleApplicationName();

} // namespace Accessibility
