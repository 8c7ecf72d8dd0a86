#pragma once

#include "settings/Settings.h"

#include <QSize>

/// Reads the key into `settings`. A value that is missing, not text, or not a
/// number where one is needed counts as absent; the others still load.
void LoadSettings(Settings &settings);

/// Fills empty or out-of-range fields with their defaults; `minimumOuterSize` is
/// the board window's smallest outer size.
void FillDefaultSettings(Settings &settings, QSize minimumOuterSize);

/// Writes all seventeen values in their fixed order. A failure stops the writing
/// and tells the user "レジストリに書き込めませんでした。"; a key that cannot be
/// opened is skipped silently.
void SaveSettings(const Settings &settings);
