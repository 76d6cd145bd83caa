/*
 * Reads and writes one preference by its key's name, checking the range only in ReadChecked and
 * ReadValid; Write stores the value unchecked.
 */
#include "game/StoredKeys.h"

#include "platform/Preferences.h"

namespace quillory {

int32_t StoredKey::Read(platform::Preferences& prefs) const { return prefs.GetInt(name, defaultValue); }

int32_t StoredKey::ReadChecked(platform::Preferences& prefs) const {
    const int32_t v = prefs.GetInt(name, defaultValue);
    return Holds(v) ? v : defaultValue;
}

// The default is checked too: a missing hole score reads as -1000, outside -16 to 35, so this
// gives nothing where ReadChecked gives -1000.
std::optional<int32_t> StoredKey::ReadValid(platform::Preferences& prefs) const {
    const int32_t v = prefs.GetInt(name, defaultValue);
    if (!Holds(v)) return std::nullopt;
    return v;
}

void StoredKey::Write(platform::Preferences& prefs, int32_t value) const { prefs.SetInt(name, value); }

bool StoredKey::IsStored(platform::Preferences& prefs) const { return prefs.HasKey(name); }

std::string NumberText(std::optional<int32_t> value) { return value ? std::to_string(*value) : kAbsentText; }

}  // namespace quillory
