#pragma once

class QString;
class QWidget;

/// Saves a picture of `w` as "<name>.png" for a person to look at: into the
/// folder named by NOTERIA_SCREENSHOT_DIR, else into "screenshots" beside the
/// test executable (created when missing).
void SaveScreenshot(QWidget *w, const QString &name);
