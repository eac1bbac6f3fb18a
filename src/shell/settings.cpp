/*
 * Forces settings into their valid ranges and reports whether anything was changed.
 */
#include "shell/settings.h"

#include <cmath>

namespace fb {

namespace {
bool ClampVolume(float& v) {
    // NaN becomes full volume; 1.7 becomes 1 and -0.2 becomes 0.
    float c = std::isnan(v) ? 1.0f : std::fmin(1.0f, std::fmax(0.0f, v));
    if (c == v) return false;
    v = c;
    return true;
}
}  // namespace

bool Settings::Clamp() {
    bool changed = false;
    changed |= ClampVolume(masterVolume);
    changed |= ClampVolume(musicVol);
    changed |= ClampVolume(sfxVol);
    if (languageInt < 0 || languageInt >= kLanguageCount) {
        // An index of 20 becomes 12, the last language.
        languageInt = languageInt < 0 ? 0 : kLanguageCount - 1;
        changed = true;
    }
    return changed;
}

}  // namespace fb
