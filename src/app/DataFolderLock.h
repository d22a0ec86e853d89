#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace clinic {

// One game per data folder: an advisory lock (flock) on the file "game.lock" in the folder,
// held for as long as the process lives or the lock is kept. The kernel lets go of it when
// the process ends in any way, a kill included, so a stale lock file never shuts anyone out.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "game.lock";

  // The folder's lock, or nullptr with the reason in `error`: "already running" when another
  // process holds it (`running` is then true), else why the lock file cannot be used.
  static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, std::string& error,
                                              bool& running);

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace clinic
