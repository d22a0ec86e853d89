#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace clinic {

// The player's progress: a key-value store of int and string entries.
//
// Reads come from a cache loaded when the store opens, so they never touch the disk.
// Writes change the cache at once and are remembered as pending until Commit, which writes
// them all in one transaction (the game commits at the end of every frame that wrote
// something, and at once on pause, focus loss and quit). The file-backed kind is a SQLite
// file in write-ahead-log mode: a crash at any moment, even in the middle of a commit,
// leaves the file as of the last finished commit.
//
// Not thread-safe: everything runs on the engine's main thread.
class PreferenceStore {
 public:
  struct Entry {
    std::string key;
    std::variant<long long, std::string> value;
  };

  // A store that lives only in memory (tests, or when no file can be used). Commit just
  // forgets what was pending.
  static std::unique_ptr<PreferenceStore> InMemory();

  // Opens or creates the store file. A damaged file (not SQLite, corrupt, fails the quick
  // check, unreadable schema) or one that is not ours (another application id or an
  // unknown schema version) is never deleted: it is renamed to
  // "<name>.damaged-YYYYMMDD-HHMMSS" (then "-2", "-3", ... if taken) in the same folder,
  // its -wal/-shm/-journal files along with it, one line on `messages` tells where it went,
  // and a fresh store is created. An empty (0-byte) file, or a SQLite file with nothing in
  // it at all (as a crash during creation leaves), is simply initialised. Returns
  // nullptr, after one line on `messages`, when no store can be had: the folder is missing
  // or unwritable, the file is read-only or locked by another process, or a damaged file
  // cannot be moved aside. Never creates the folder.
  static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file,
                                                   std::ostream& messages = std::cerr);

  // Every entry of the store file, sorted by key, read without changing anything: a damaged
  // or foreign file is only reported, never set aside; nothing is created, written or
  // locked for writing, so it works on read-only media. A missing file has no entries.
  // std::nullopt, after one line on `messages`, when the file cannot be read.
  static std::optional<std::vector<Entry>> ReadFile(const std::filesystem::path& file,
                                                    std::ostream& messages = std::cerr);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  ~PreferenceStore();  // commits what is pending (telling no listener), then closes the file

  bool HasKey(std::string_view key) const;
  // The stored int; defaultValue when the key is absent, holds a string (or anything else),
  // or holds an integer outside the range of int.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The stored string; defaultValue when the key is absent or holds an int (or anything else).
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last commit in one transaction. With nothing pending it
  // returns at once without touching the file. It never waits: when another process holds
  // the file's write lock the commit fails at once. On failure (lock, disk full, file moved
  // away, ...) nothing is written and the changes stay pending for the next commit. The
  // player is told once per run of failed commits, with one line on stderr and a call of
  // the trouble listener: at once for a real fault, after the trouble delay for a lock
  // (a short one is normal while another program reads the file). When a commit succeeds
  // again after that, one more line and a call with false say that progress is saved again.
  void Commit();
  bool HasPendingChanges() const;

  // The last commit before the game exits: like Commit, but waits up to `wait` for a write
  // lock held by someone else. False when changes are still pending (LastError says why).
  bool FinalCommit(std::chrono::milliseconds wait);
  // Why the last commit failed, in words for the player; empty after a good one.
  const std::string& LastError() const;

  // Called with true when the player is told that progress cannot be saved, with false
  // when saving works again; the game may show it. Runs inside Commit.
  void SetTroubleListener(std::function<void(bool cannotSave)> listener);
  // How long commits may fail on a lock before the player is told (3 s unless set).
  void SetTroubleDelay(std::chrono::milliseconds delay);

  // Every entry, sorted by key in byte order. A value of another type written by some other
  // program (a REAL or a BLOB) shows as its text; both getters read it as their default.
  std::vector<Entry> Entries() const;

  bool IsFileBacked() const;
  const std::filesystem::path& FilePath() const;  // empty for the in-memory kind

 private:
  // A REAL or BLOB value found in the file: kept, listed, never read as an int or a string.
  struct OtherValue {
    std::string text;
    bool operator==(const OtherValue&) const = default;
  };
  using Value = std::variant<long long, std::string, OtherValue>;

  // What opening an existing file found.
  enum class Verdict { Ours, Empty, Damaged, Foreign, Unusable };

  PreferenceStore() = default;
  Verdict Attach(std::string& reason, bool readOnly = false);
  bool Initialise(std::string& reason);
  bool PrepareStatements(std::string& reason);
  void CloseDatabase();
  void Write(std::string_view key, Value value);
  bool WriteTransaction(std::string& error, bool& busy);
  void ReportTrouble(bool busy);

  std::map<std::string, Value, std::less<>> cache_;
  // Last write per key since the last commit; std::nullopt is a delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool deleteAllPending_ = false;  // DeleteAll since the last commit, applied before pending_
  // The run of failed commits: when it began, whether the player was told, and why.
  std::optional<std::chrono::steady_clock::time_point> failingSince_;
  bool troubleReported_ = false;
  std::string lastError_;
  std::chrono::milliseconds troubleDelay_{3000};
  std::function<void(bool)> troubleListener_;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace clinic
