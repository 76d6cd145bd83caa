#pragma once
#include <string>

namespace platform {

// File name of the store inside the data folder; preferences and leaderboard share it.
inline constexpr const char* kStoreFileName = "quillory.db";

// Creates the folder and any missing parents, each readable by the owner only (0700); true when it
// exists as a folder afterwards. Folders that already exist are left as they are.
bool EnsureDir(const std::string& path);

// $XDG_DATA_HOME/quillory, else $HOME/.local/share/quillory, created if missing. The path is returned
// even when it could not be created: the store then finds out and runs in memory.
std::string DefaultDataDir();

}  // namespace platform
