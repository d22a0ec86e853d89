#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace clinic {

// The player's data folder: $XDG_DATA_HOME/clinic, else ~/.local/share/clinic.
std::optional<std::filesystem::path> DefaultDataFolder();

// Creates the folder (and its parents) if needed; a folder made here gets mode 0700.
// False, with the reason in `error`, when it cannot be made or is not a folder.
bool EnsureDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace clinic
