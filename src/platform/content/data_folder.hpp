#pragma once

#include <string>

namespace crease {

// The game's private data folder, where the save files and the local analytics log live.
// Without an override it is the desktop's per-user folder for the game (created on first use).
// The path has no trailing separator, so file names that begin with "/" join it directly.
// Throws std::runtime_error when no folder can be had (std::system_error when the system says
// why).
const std::string& dataFolder();

// Replaces the data folder for this process (the command line's --data-dir, tests); trailing
// separators are dropped and the folder is created on first use. An empty path goes back to
// the desktop's folder.
void setDataFolder(std::string path);

}  // namespace crease
