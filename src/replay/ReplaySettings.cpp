/*
 * Keeps an on/off choice as an integer preference, written as 1 or 0 and read as on for anything
 * nonzero.
 */
#include "replay/ReplaySettings.h"

#include "engine/Preferences.h"

namespace Korvu::Replay {

using Engine::Preferences;

bool ReplaySettings::missNotice() { return Preferences::GetInt(KEY_MISS_NOTICE, 1) != 0; }

void ReplaySettings::setMissNotice(bool on) {
    Preferences::SetInt(KEY_MISS_NOTICE, on ? 1 : 0);
    Preferences::Save();
}

}  // namespace Korvu::Replay
