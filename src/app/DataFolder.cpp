/*
 * Picks the per-user data folder from the environment and makes sure it exists, reporting
 * filesystem failures through the return value and `error`.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace clinic {

std::optional<std::filesystem::path> DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "clinic";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "clinic";
  }
  return std::nullopt;
}

bool EnsureDataFolder(const std::filesystem::path& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    if (!fs::is_directory(folder, ec)) {
      error = folder.string() + " exists and is not a folder";
      return false;
    }
    return true;
  }
  // A false return with a clear `ec` means the folder is already there, for instance made by
  // another process since the check above, so only a set `ec` counts as failure.
  if (!fs::create_directories(folder, ec) && ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

}  // namespace clinic
