/*
 * Opens the lock file and tries for an exclusive flock without waiting; on success the descriptor
 * passes to the returned object, which closes it, and so drops the lock, when destroyed.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace clinic {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& error,
                                                     bool& running) {
  running = false;
  const std::filesystem::path file = folder / kFileName;
  // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and with it the
  // lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::generic_category().message(errno);
    return nullptr;
  }
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may overwrite errno, which chooses the message below.
    const int cause = errno;
    ::close(fd);
    if (cause == EWOULDBLOCK) {
      running = true;
      error = "the game is already running on the data folder " + folder.string();
    } else {
      error = "cannot lock " + file.string() + ": " + std::generic_category().message(cause);
    }
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace clinic
