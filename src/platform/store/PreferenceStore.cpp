#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/time/LocalClock.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;

// Written into every store file we create; a SQLite file without both is not ours.
constexpr int kApplicationId = 0x436C6E63;  // "Clnc"
constexpr int kSchemaVersion = 1;
// How long opening the file waits for another process that holds it; commits never wait.
constexpr int kOpenBusyTimeoutMs = 250;
// The one table of a store; SQLite keeps this text in its schema as written.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string ErrorText(int error) { return std::generic_category().message(error); }

// The SQLite message for a failure, on one line; the common causes in plain words.
std::string Describe(sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_FULL ||
      ((rc & 0xff) == SQLITE_IOERR && db != nullptr && sqlite3_system_errno(db) == ENOSPC)) {
    return "the disk is full";
  }
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    return "another process holds the file's write lock";
  }
  std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

enum class MoveResult { Moved, Taken, Failed };

// Renames without ever replacing an existing file.
MoveResult MoveNoReplace(const fs::path& from, const fs::path& to, std::string& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveResult::Moved;
  }
  if (errno == EEXIST) return MoveResult::Taken;
  if (errno == EINVAL || errno == ENOSYS) {  // a file system without RENAME_NOREPLACE
    if (Exists(to)) return MoveResult::Taken;
    if (std::rename(from.c_str(), to.c_str()) == 0) return MoveResult::Moved;
  }
  error = "cannot rename " + from.string() + ": " + ErrorText(errno);
  return MoveResult::Failed;
}

// "YYYYMMDD-HHMMSS" of the local time.
std::string Stamp() {
  std::string stamp;
  for (const char c : LocalClock::Format(LocalClock::Now())) {
    if (c == ' ') {
      stamp.push_back('-');
    } else if (c != '-' && c != ':') {
      stamp.push_back(c);
    }
  }
  return stamp;
}

// Renames the file (if present) and its journal companions to "<file>.damaged-<stamp>[-N]"
// plus the same suffixes, so SQLite still sees them as one database. Returns the new name
// of the file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string stamp = Stamp();
  const bool mainExists = Exists(file);
  for (int attempt = 1; attempt <= 10'000; ++attempt) {
    fs::path target = file;
    target += ".damaged-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
    bool taken = Exists(target);
    for (const std::string_view suffix : kCompanionSuffixes) taken = taken || Exists(WithSuffix(target, suffix));
    if (taken) continue;
    if (mainExists) {
      const MoveResult result = MoveNoReplace(file, target, error);
      if (result == MoveResult::Taken) continue;
      if (result == MoveResult::Failed) return std::nullopt;
    }
    for (const std::string_view suffix : kCompanionSuffixes) {
      const fs::path companion = WithSuffix(file, suffix);
      if (!Exists(companion)) continue;
      if (MoveNoReplace(companion, WithSuffix(target, suffix), error) != MoveResult::Moved) {
        if (error.empty()) error = "cannot rename " + companion.string() + ": name taken";
        return std::nullopt;
      }
    }
    return target;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

// Runs a statement of fixed text that yields one value in its first row.
int QueryFirst(sqlite3* db, const char* sql, long long* integer, std::string* text) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (integer != nullptr) *integer = sqlite3_column_int64(stmt, 0);
      if (text != nullptr) {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        text->assign(chars != nullptr ? chars : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      }
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Settings of every connection we use for the store.
void Configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  // The file may come from anywhere: run nothing its schema asks for.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // In WAL mode NORMAL still survives any crash of the game; only a power cut can lose the
  // last commits, and never corrupts the file.
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

// What the file's first bytes and its size say before SQLite reads it: an empty string when
// it may be a store, else why it cannot be one. SQLite reads the missing end of a file cut
// short as zeros, which can pass every check and cut a key or a value short.
std::string CheckShape(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return {};  // SQLite will tell
  constexpr std::uintmax_t kSmallestPage = 512;
  if (size < kSmallestPage) return "it is too short (" + std::to_string(size) + " bytes) to be a store";
  unsigned char header[100] = {};
  {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header)) return {};
  }
  if (std::string_view(reinterpret_cast<const char*>(header), 16) != std::string_view("SQLite format 3\0", 16)) {
    return {};  // SQLite says "not a database"
  }
  std::uintmax_t pageSize = (header[16] << 8) | header[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < kSmallestPage || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
    return "its header names no valid page size";
  }
  if (size % pageSize != 0) {
    return "it is cut short: " + std::to_string(size) + " bytes is no whole number of " + std::to_string(pageSize) +
           "-byte pages";
  }
  // The page count in the header is valid when the two change counters agree. With a
  // write-ahead log beside it, the file may be mid-checkpoint and the log holds the rest.
  const auto word = [&](int at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
  };
  const std::uintmax_t pages = word(28);
  fs::path wal = file;
  wal += "-wal";
  const bool walHoldsPages = fs::file_size(wal, ec) > 0 && !ec;
  if (!walHoldsPages && pages != 0 && word(24) == word(92) && size < pages * pageSize) {
    return "it is cut short: " + std::to_string(size) + " bytes of the " + std::to_string(pages * pageSize) +
           " its header names";
  }
  return {};
}

// A file: URI for the path, so that SQLite options can follow it.
std::string FileUri(const fs::path& file, std::string_view options) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += '?';
  uri += options;
  return uri;
}

int Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const fs::path& file, std::ostream& messages) {
  auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore);
  store->path_ = file;
  const std::string name = "Preference store " + file.string();

  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool present = fs::exists(status);
  if (present && !fs::is_regular_file(status)) {
    messages << name << " cannot be opened: it is not a regular file\n";
    return nullptr;
  }

  bool fresh = !present || fs::file_size(file, ec) == 0;
  if (fresh) {
    // A journal without its database would be replayed into, or wiped by, the new file.
    if (Exists(WithSuffix(file, "-wal")) || Exists(WithSuffix(file, "-journal"))) {
      std::string error;
      const std::optional<fs::path> moved = MoveAside(file, error);
      if (!moved) {
        messages << name << " has journal files without a database that cannot be moved aside ("
                 << error << ")\n";
        return nullptr;
      }
      messages << name << " was missing or empty but its journal files were left behind; moved them to "
               << moved->string() << " (-wal, -shm, -journal) and started a fresh store\n";
    }
  } else {
    std::string reason;
    const Verdict verdict = store->Attach(reason);
    switch (verdict) {
      case Verdict::Ours:
        if (!store->PrepareStatements(reason)) {
          messages << name << " cannot be opened: " << reason << "\n";
          return nullptr;
        }
        sqlite3_busy_timeout(store->db_, 0);
        return store;
      case Verdict::Empty:
        break;  // a valid database with nothing in it: initialise it where it is
      case Verdict::Unusable:
        messages << name << " cannot be opened: " << reason << "\n";
        return nullptr;
      case Verdict::Damaged:
      case Verdict::Foreign: {
        store->CloseDatabase();
        store->cache_.clear();
        std::string error;
        const std::optional<fs::path> moved = MoveAside(file, error);
        if (!moved) {
          messages << name << " cannot be used (" << reason << ") nor moved aside (" << error << ")\n";
          return nullptr;
        }
        messages << name << (verdict == Verdict::Damaged ? " is damaged (" : " is not a store this game can read (")
                 << reason << "); moved it to " << moved->string() << " and started a fresh store\n";
        fresh = true;
        break;
      }
    }
  }

  if (fresh) {
    // Created by hand so that the file (and SQLite's companions, which copy its mode) is the
    // player's alone.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
    } else if (errno != EEXIST) {
      messages << name << " cannot be created: " << ErrorText(errno) << "\n";
      return nullptr;
    }
    const int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      messages << name << " cannot be created: " << Describe(store->db_, rc) << "\n";
      return nullptr;
    }
    Configure(store->db_);
  }

  std::string reason;
  if (!store->Initialise(reason) || !store->PrepareStatements(reason)) {
    messages << name << " cannot be created: " << reason << "\n";
    return nullptr;
  }
  sqlite3_busy_timeout(store->db_, 0);
  return store;
}

std::optional<std::vector<PreferenceStore::Entry>> PreferenceStore::ReadFile(const fs::path& file,
                                                                             std::ostream& messages) {
  const std::string name = "Preference store " + file.string();
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return std::vector<Entry>{};
  if (!fs::is_regular_file(status)) {
    messages << name << " cannot be read: it is not a regular file\n";
    return std::nullopt;
  }
  if (fs::file_size(file, ec) == 0) return std::vector<Entry>{};
  PreferenceStore store;
  store.path_ = file;
  std::string reason;
  switch (store.Attach(reason, true)) {
    case Verdict::Ours:
    case Verdict::Empty:
      return store.Entries();
    case Verdict::Damaged:
      messages << name << " is damaged (" << reason << "); it was left as it is\n";
      return std::nullopt;
    case Verdict::Foreign:
      messages << name << " is not a store this game can read (" << reason << "); it was left as it is\n";
      return std::nullopt;
    case Verdict::Unusable:
      break;
  }
  messages << name << " cannot be read: " << reason << "\n";
  return std::nullopt;
}

PreferenceStore::Verdict PreferenceStore::Attach(std::string& reason, bool readOnly) {
  reason = CheckShape(path_);
  if (!reason.empty()) return Verdict::Damaged;
  int rc = SQLITE_OK;
  if (readOnly) {
    // Without a write-ahead log everything is in the file, which is then read as if on
    // read-only media: no lock, no log or shared-memory file is made. With a log (the game
    // runs, or was killed), the file is read as SQLite readers do, log included.
    std::error_code ec;
    const bool logBeside = fs::exists(WithSuffix(path_, "-wal"), ec);
    rc = sqlite3_open_v2(FileUri(path_, logBeside ? "mode=ro" : "immutable=1").c_str(), &db_,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  if (rc != SQLITE_OK) {
    reason = Describe(db_, rc);
    return Verdict::Unusable;
  }
  // Until the file is known to be ours, closing must leave its write-ahead log as it is.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Configure(db_);

  const auto judge = [&](int code) {
    reason = Describe(db_, code);
    switch (code & 0xff) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
      case SQLITE_FORMAT:
      case SQLITE_ERROR:  // a schema SQLite cannot read
      case SQLITE_SCHEMA:
      case SQLITE_RANGE:
      case SQLITE_MISMATCH:
        return Verdict::Damaged;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return Verdict::Unusable;
      default:  // no permission, I/O error, out of memory: the file itself may be fine
        return Verdict::Unusable;
    }
  };

  long long applicationId = 0;
  long long schemaVersion = 0;
  long long schemaObjects = 0;
  if ((rc = QueryFirst(db_, "PRAGMA application_id", &applicationId, nullptr)) != SQLITE_OK) return judge(rc);
  if ((rc = QueryFirst(db_, "PRAGMA user_version", &schemaVersion, nullptr)) != SQLITE_OK) return judge(rc);
  if ((rc = QueryFirst(db_, "SELECT count(*) FROM sqlite_schema", &schemaObjects, nullptr)) != SQLITE_OK) {
    return judge(rc);
  }
  if (applicationId == 0 && schemaVersion == 0 && schemaObjects == 0) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Verdict::Empty;
  }
  if (applicationId != kApplicationId) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08llx", static_cast<unsigned long long>(applicationId) & 0xffffffffULL);
    reason = std::string("application id 0x") + hex;
    return Verdict::Foreign;
  }
  if (schemaVersion != kSchemaVersion) {
    reason = "store version " + std::to_string(schemaVersion) + ", this game reads version " +
             std::to_string(kSchemaVersion);
    return Verdict::Foreign;
  }
  // Exactly the one table, as this game makes it: a view, a trigger, an index or another
  // shape of table in its place would be read or written other than the game expects.
  std::string schema;
  if ((rc = QueryFirst(db_, "SELECT count(*) || ' ' || group_concat(type || ' ' || name || ': ' || ifnull(sql, ''), '; ') "
                            "FROM sqlite_schema",
                       nullptr, &schema)) != SQLITE_OK) {
    return judge(rc);
  }
  if (schema != "1 table prefs: " + std::string(kCreateTable)) {
    if (schema.size() > 200) schema.resize(200);
    for (char& c : schema) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    reason = "its tables are not this game's: " + schema;
    return Verdict::Foreign;
  }
  std::string check;
  if ((rc = QueryFirst(db_, "PRAGMA quick_check", nullptr, &check)) != SQLITE_OK) return judge(rc);
  if (check != "ok") {
    if (check.size() > 200) check.resize(200);
    for (char& c : check) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    reason = "fails the quick check: " + check;
    return Verdict::Damaged;
  }

  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
    if (::access(path_.c_str(), W_OK) != 0) {
      reason = "the file is read-only";
      return Verdict::Unusable;
    }
    reason = "its header forbids writing";
    return Verdict::Damaged;
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) return judge(rc);
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyChars != nullptr ? keyChars : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    Value value;
    if (sqlite3_column_type(select, 1) == SQLITE_INTEGER) {
      value = static_cast<long long>(sqlite3_column_int64(select, 1));
    } else {
      const int type = sqlite3_column_type(select, 1);
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      std::string text(chars != nullptr ? chars : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
      if (type == SQLITE_TEXT) {
        value = std::move(text);
      } else {
        value = OtherValue{std::move(text)};
      }
    }
    cache_.emplace(std::move(key), std::move(value));
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    cache_.clear();
    return judge(rc);
  }

  if (readOnly) return Verdict::Ours;
  // Someone may have switched the file to another journal mode.
  std::string mode;
  if ((rc = QueryFirst(db_, "PRAGMA journal_mode=WAL", nullptr, &mode)) != SQLITE_OK) {
    cache_.clear();
    return judge(rc);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Verdict::Ours;
}

bool PreferenceStore::Initialise(std::string& reason) {
  std::string mode;
  int rc = QueryFirst(db_, "PRAGMA journal_mode=WAL", nullptr, &mode);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_,
                      ("BEGIN IMMEDIATE;" + std::string(kCreateTable) +
                       ";"
                       "PRAGMA application_id=1131179619;"  // kApplicationId
                       "PRAGMA user_version=1;"             // kSchemaVersion
                       "COMMIT;")
                          .c_str(),
                      nullptr, nullptr, nullptr);
  }
  static_assert(kApplicationId == 1131179619 && kSchemaVersion == 1, "keep the schema text in step");
  if (rc != SQLITE_OK) {
    reason = Describe(db_, rc);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool PreferenceStore::PrepareStatements(std::string& reason) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      reason = Describe(db_, rc);
      return false;
    }
  }
  return true;
}

void PreferenceStore::CloseDatabase() {
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

PreferenceStore::~PreferenceStore() {
  troubleListener_ = nullptr;  // whoever listened may be gone by now
  Commit();
  CloseDatabase();
}

bool PreferenceStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  const long long* value = std::get_if<long long>(&it->second);
  if (value == nullptr || *value < INT_MIN || *value > INT_MAX) return defaultValue;
  return static_cast<int>(*value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Write(key, Value(static_cast<long long>(value))); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Write(key, Value(std::string(value)));
}

void PreferenceStore::Write(std::string_view key, Value value) {
  const auto cached = cache_.find(key);
  const auto pending = pending_.find(key);
  // A key that is not pending holds in the cache exactly what the file holds, so writing the
  // same value again changes nothing. Gameplay code often saves unchanged values every frame.
  if (pending == pending_.end() && cached != cache_.end() && cached->second == value) return;
  if (pending != pending_.end()) {
    pending->second = value;
  } else {
    pending_.emplace(std::string(key), value);
  }
  if (cached != cache_.end()) {
    cached->second = std::move(value);
  } else {
    cache_.emplace(std::string(key), std::move(value));
  }
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto cached = cache_.find(key);
  // Not in the cache: not in the file either, or already going to be deleted.
  if (cached == cache_.end()) return;
  cache_.erase(cached);
  const auto pending = pending_.find(key);
  if (pending != pending_.end()) {
    pending->second.reset();
  } else {
    pending_.emplace(std::string(key), std::nullopt);
  }
}

void PreferenceStore::DeleteAll() {
  // An empty cache with nothing pending means the file is empty already.
  if (!cache_.empty() || !pending_.empty()) deleteAllPending_ = true;
  cache_.clear();
  pending_.clear();
}

bool PreferenceStore::HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }

void PreferenceStore::Commit() {
  if (!HasPendingChanges()) return;
  if (db_ != nullptr) {
    bool busy = false;
    if (!WriteTransaction(lastError_, busy)) {
      ReportTrouble(busy);
      return;
    }
    lastError_.clear();
    failingSince_.reset();
    if (troubleReported_) {
      troubleReported_ = false;
      std::cerr << "Preference store " << path_.string() << " saves again: all progress is saved\n";
      if (troubleListener_) troubleListener_(false);
    }
  }
  pending_.clear();
  deleteAllPending_ = false;
}

void PreferenceStore::ReportTrouble(bool busy) {
  const auto now = std::chrono::steady_clock::now();
  if (!failingSince_) failingSince_ = now;
  if (troubleReported_ || (busy && now - *failingSince_ < troubleDelay_)) return;
  troubleReported_ = true;
  std::cerr << "Preference store " << path_.string() << " cannot save progress (" << lastError_
            << "); the game goes on and keeps trying\n";
  if (troubleListener_) troubleListener_(true);
}

bool PreferenceStore::FinalCommit(std::chrono::milliseconds wait) {
  if (db_ != nullptr) sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  Commit();
  if (db_ != nullptr) sqlite3_busy_timeout(db_, 0);
  return !HasPendingChanges();
}

const std::string& PreferenceStore::LastError() const { return lastError_; }

void PreferenceStore::SetTroubleListener(std::function<void(bool cannotSave)> listener) {
  troubleListener_ = std::move(listener);
}

void PreferenceStore::SetTroubleDelay(std::chrono::milliseconds delay) { troubleDelay_ = delay; }

bool PreferenceStore::WriteTransaction(std::string& error, bool& busy) {
  // Writing to a file that was deleted or renamed under us would lose everything at exit.
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0) {
    error = "the file was moved or deleted";
    return false;
  }
  int rc = Step(begin_);
  if (rc != SQLITE_DONE) {
    busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    error = Describe(db_, rc);
    return false;
  }
  if (deleteAllPending_) rc = Step(deleteAll_);
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    const std::optional<Value>& value = it->second;
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const long long* number = std::get_if<long long>(&*value)) {
        sqlite3_bind_int64(stmt, 2, *number);
      } else if (const std::string* text = std::get_if<std::string>(&*value)) {
        sqlite3_bind_text(stmt, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
      }
    }
    rc = Step(stmt);
  }
  if (rc == SQLITE_DONE) rc = Step(commit_);
  if (rc == SQLITE_DONE) return true;
  busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
  error = Describe(db_, rc);
  if (sqlite3_get_autocommit(db_) == 0) Step(rollback_);
  return false;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(cache_.size());
  for (const auto& [key, value] : cache_) {
    if (const long long* number = std::get_if<long long>(&value)) {
      entries.push_back({key, *number});
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
      entries.push_back({key, *text});
    } else {
      entries.push_back({key, std::get<OtherValue>(value).text});
    }
  }
  return entries;
}

bool PreferenceStore::IsFileBacked() const { return db_ != nullptr; }

const std::filesystem::path& PreferenceStore::FilePath() const { return path_; }

}  // namespace clinic
