#pragma once

class QString;
class QWidget;

/// Whether pictures were asked for (NOTERIA_SCREENSHOT_DIR is set, as the
/// "screenshots" build target does). A test function that only takes pictures
/// checks nothing and skips without them.
bool ScreenshotsWanted();

/// Saves a picture of `w` as "<name>.png" for a person to look at: into the
/// folder named by NOTERIA_SCREENSHOT_DIR, else into "screenshots" beside the
/// test executable (created when missing).
void SaveScreenshot(QWidget *w, const QString &name);
