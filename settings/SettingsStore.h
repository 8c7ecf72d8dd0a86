#pragma once

#include "settings/Settings.h"

#include <QSize>

#include <optional>

/// The board window's settings in the settings store (QSettings).
namespace SettingsStore {

/// Reads the key into `settings`. A value that is missing, not text, or not a
/// number where one is needed counts as absent; the others still load.
void Load(Settings &settings);

/// Fills empty or out-of-range fields with their defaults; `minimumOuterSize` is
/// the board window's smallest outer size.
void FillDefaults(Settings &settings, QSize minimumOuterSize);

/// Writes, in their fixed order and in one go, the values that differ from
/// `atStart` (the settings the run began with; without it, every value) and
/// the values that are absent or bad in the store, so that what another
/// instance or a hand edit put there since survives. A failed write tells the
/// user "レジストリに書き込めませんでした。"; a key that cannot be written is
/// skipped silently.
void Save(const Settings &settings, const std::optional<Settings> &atStart = std::nullopt);

} // namespace SettingsStore
