/*
 * Exercises the key-value preference store through its public calls, and reads or spoils the
 * SQLite file underneath with direct SQLite connections and raw byte writes. Tests that hold for
 * both kinds of store run once in memory and once on a file; the rest need a real file, because
 * they cover damage, locks, a full disk, a moved file and a killed process. The usual path is to
 * open a store, change it, commit, open the file again and compare every entry. Each store test
 * works in a temporary folder of its own, while the fixed clock and the current store behind the
 * static facade are shared by the process and reset around tests.
 */
#include "platform/store/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/time/LocalClock.h"
#include "platform/store/Prefs.h"
#include "platform/base/Statics.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Value = std::variant<long long, std::string>;

// A folder of its own for every test (CTest runs them in parallel), removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern must end with them and live
    // in a writable string.
    std::string pattern = (fs::temp_directory_path() / "clinic-prefs-XXXXXX").string();
    // A constructor cannot use the fatal ASSERT macros. Going on with an empty path_ would put the
    // test's files in the current directory.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal through ec instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same size and seed give the same bytes again, so a test can rebuild the expected content
// instead of keeping a copy. The size must be at least 1, because the first byte is overwritten.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  bytes[0] = 'X';  // never the SQLite header by chance
  return bytes;
}

// Counts newline characters, so a last line without one is not counted. A result of 1 therefore
// also checks that the single message is terminated.
long CountLines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Appends to the file name itself: "prefs.db" with "-wal" gives "prefs.db-wal", where operator/
// would have put a path separator between them.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// A raw connection, as another program (or a second copy of the game) would open the file.
class RawDb {
 public:
  // Opening a path that does not exist creates the database, which several damage cases below use
  // to build a file from nothing. A failure is recorded without stopping, as a constructor cannot
  // use ASSERT.
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDb() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
    // SQLite allocates the message, so it goes back through sqlite3_free, which accepts the null
    // left by a successful call.
    sqlite3_free(error);
  }
  // Gives the first column of the first row; a query without rows counts as a failure.
  long long QueryInt(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << sqlite3_errmsg(db_);
    const long long value = sqlite3_column_int64(stmt, 0);
    // An unfinalised statement would make sqlite3_close refuse with SQLITE_BUSY and leave the
    // connection open.
    sqlite3_finalize(stmt);
    return value;
  }
  sqlite3* Handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Callers may list the expected entries in any order. They are sorted by key as std::string
// compares them, byte by byte as unsigned values, so the comparison also demands that Entries()
// comes back in that order.
void ExpectEntries(const PreferenceStore& store, std::vector<std::pair<std::string, Value>> expected) {
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<PreferenceStore::Entry> entries = store.Entries();
  // Leaves this helper when the sizes differ, so the loop cannot index past the shorter list; the
  // calling test still goes on.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].first) << "entry " << i;
    EXPECT_EQ(entries[i].value, expected[i].second) << "entry " << i << " (" << expected[i].first << ")";
  }
}

// Every read of `key` agrees with `value`; the getter of the other type gives its default.
void ExpectReads(const PreferenceStore& store, const std::string& key, const Value& value) {
  SCOPED_TRACE("key \"" + key + "\"");
  EXPECT_TRUE(store.HasKey(key));
  // get_if gives null when the value holds the other type, which selects the string checks. The
  // defaults -12345 and "fallback" occur in none of the values tested, so a getter that fell back
  // to its default cannot pass as a real read.
  if (const long long* number = std::get_if<long long>(&value)) {
    EXPECT_EQ(store.GetInt(key, -12345), *number);
    EXPECT_EQ(store.GetString(key, "fallback"), "fallback");
  } else {
    EXPECT_EQ(store.GetString(key, "fallback"), std::get<std::string>(value));
    EXPECT_EQ(store.GetInt(key, -12345), -12345);
  }
}

enum class Backend { Memory, File };

// Runs each TEST_P once per backend. Tests stay free of backend checks by going through Open and
// Reopen, which hide the difference.
class PreferenceStoreBackends : public ::testing::TestWithParam<Backend> {
 protected:
  std::unique_ptr<PreferenceStore> Open() {
    // Every call makes a new, empty store, which is why Reopen must not call this for the memory
    // backend: the entries would be gone.
    if (GetParam() == Backend::Memory) return PreferenceStore::InMemory();
    std::ostringstream messages;
    auto store = PreferenceStore::OpenFile(file_, messages);
    EXPECT_EQ(messages.str(), "");
    EXPECT_TRUE(store && store->IsFileBacked());
    return store;
  }

  // The file backend reopens its file, which must hold exactly what was committed; the
  // in-memory one keeps its store.
  void Reopen(std::unique_ptr<PreferenceStore>& store) {
    if (GetParam() == Backend::Memory) return;
    // The old store has to be closed first. With the assignment alone, the new store would be
    // opened and read while the old one still held the file.
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    // Loading entries from the file must not count as changing them.
    EXPECT_FALSE(store->HasPendingChanges());
  }

  // Members are initialised in the order they are declared, and file_ is built from dir_, so dir_
  // must stay first. Stores are locals of the test body and are closed before the folder is
  // removed.
  TempDir dir_;
  fs::path file_ = dir_.Path() / "prefs.db";
};

INSTANTIATE_TEST_SUITE_P(Both, PreferenceStoreBackends, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& info) { return info.param == Backend::Memory ? "Memory" : "File"; });

TEST_P(PreferenceStoreBackends, KeepsIntsAndStringsUnderAnyKey) {
  // The table covers both ends of the int range, text that looks like a number, the empty key and
  // value, UTF-8, SQL quoting and parameter syntax, and embedded NUL bytes. The s suffix matters
  // for the last of these: a plain literal would end at its first NUL.
  const std::vector<std::pair<std::string, Value>> entries = {
      {"PlayerMoney", 1250LL},
      {"zero", 0LL},
      {"lowest", static_cast<long long>(INT_MIN)},
      {"highest", static_cast<long long>(INT_MAX)},
      {"World_1StepKey", -7LL},
      {"firstOpen_date", "2026-01-02 03:04:05"s},
      {"empty", ""s},
      {"number as text", "42"s},
      {"unicode", "\xC3\x84rztin \xE5\x8C\xBB\xE9\x99\xA2 \xF0\x9F\x99\x82"s},
      {"\xC3\x84rzte", 3LL},  // sorts after every ASCII key in byte order
      {"Zebra", 1LL},
      {"apple", 2LL},
      {"", "the empty key"s},
      {"it's", "value with 'quotes' and \"double quotes\""s},
      {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"s},
      {"?1 :key @k $v %s", "?2"s},
      {"nul\0inside"s, "a\0b"s},
  };
  auto store = Open();
  ASSERT_NE(store, nullptr);
  for (const auto& [key, value] : entries) {
    if (const long long* number = std::get_if<long long>(&value)) {
      // The cast loses nothing, as each number in the table lies between INT_MIN and INT_MAX.
      store->SetInt(key, static_cast<int>(*number));
    } else {
      store->SetString(key, std::get<std::string>(value));
    }
  }
  for (const auto& [key, value] : entries) ExpectReads(*store, key, value);
  ExpectEntries(*store, entries);
  // A key cut off at its NUL byte would have been stored under this shorter name.
  EXPECT_FALSE(store->HasKey("nul"));
  EXPECT_EQ(store->GetInt("absent", 9), 9);
  EXPECT_EQ(store->GetString("absent", "none"), "none");

  store->Commit();
  Reopen(store);
  for (const auto& [key, value] : entries) ExpectReads(*store, key, value);
  ExpectEntries(*store, entries);
}

TEST_P(PreferenceStoreBackends, LastWriteWinsAndMayChangeTheType) {
  auto store = Open();
  store->SetInt("LN", 1);
  store->Commit();
  // Two uncommitted writes on top of a committed 1: reads must see the later one at once, and the
  // commit must replace the stored integer with text.
  store->SetInt("LN", 2);
  store->SetString("LN", "two");
  ExpectReads(*store, "LN", "two"s);
  store->Commit();
  Reopen(store);
  ExpectReads(*store, "LN", "two"s);
  store->SetInt("LN", 3);
  store->Commit();
  Reopen(store);
  ExpectReads(*store, "LN", 3LL);
}

TEST_P(PreferenceStoreBackends, DeletesSingleKeysAndEverything) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "three");
  store->Commit();

  store->DeleteKey("b");
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetInt("b", -1), -1);
  // This key was committed as a string, then changes type and is deleted before the next commit.
  // Neither the old nor the new value may come back after reopening.
  store->SetInt("c", 4);
  store->DeleteKey("c");
  store->DeleteKey("a");
  store->SetInt("a", 5);  // deleted, then written again in the same frame
  ExpectEntries(*store, {{"a", 5LL}});
  store->Commit();
  Reopen(store);
  ExpectEntries(*store, {{"a", 5LL}});

  // Clearing and the new write land in the same commit, so their order counts: "after" must
  // survive, and the earlier "a" must not.
  store->DeleteAll();
  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("after", 1);
  store->Commit();
  Reopen(store);
  ExpectEntries(*store, {{"after", 1LL}});
}

TEST_P(PreferenceStoreBackends, OnlyRealChangesArePending) {
  auto store = Open();
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("Sound", 1);
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("Sound", 1);  // saved every frame with the same value
  store->DeleteKey("absent");
  EXPECT_FALSE(store->HasPendingChanges());
  // Going from 1 to 0 is a real change, even though 0 is also what GetInt returns for an absent
  // key by default.
  store->SetInt("Sound", 0);
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  // Deleting a committed key has to reach the file, so it is pending, unlike the deletion of an
  // absent key above.
  store->DeleteKey("Sound");
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  Reopen(store);
  EXPECT_FALSE(store->HasKey("Sound"));
}

class PreferenceStoreFile : public ::testing::Test {
 protected:
  // Runs even when a test stopped at a failed ASSERT, so process-wide state it set does not leak
  // into the next test of the same process.
  void TearDown() override { Statics::ResetAll(); }

  // Opens the store file; `messages` receives what it reported (expected empty if omitted).
  std::unique_ptr<PreferenceStore> Open(std::string* messages = nullptr) {
    std::ostringstream out;
    auto store = PreferenceStore::OpenFile(file_, out);
    if (messages != nullptr) {
      *messages = out.str();
    } else {
      EXPECT_EQ(out.str(), "");
    }
    return store;
  }

  std::vector<std::string> FolderContents() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no particular order, so they are sorted to make the list
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "prefs.db";
};

TEST_F(PreferenceStoreFile, WritesReachTheFileOnlyOnCommit) {
  auto game = Open();
  ASSERT_NE(game, nullptr);
  game->SetInt("Level_", 2);
  game->SetString("QuitTime_", "2026-05-01 10:00:00");
  game->Commit();

  game->SetInt("Level_", 3);
  game->DeleteKey("QuitTime_");
  game->SetInt("PlayerCapacity", 4);
  EXPECT_TRUE(game->HasPendingChanges());
  ExpectEntries(*game, {{"Level_", 3LL}, {"PlayerCapacity", 4LL}});
  {
    // A second store on the same file sees what was committed, not what the first one still holds
    // in memory. The scope closes it before the first store commits.
    auto other = Open();
    ASSERT_NE(other, nullptr);
    ExpectEntries(*other, {{"Level_", 2LL}, {"QuitTime_", "2026-05-01 10:00:00"s}});
  }
  game->Commit();
  EXPECT_FALSE(game->HasPendingChanges());
  {
    auto other = Open();
    ExpectEntries(*other, {{"Level_", 3LL}, {"PlayerCapacity", 4LL}});
  }

  game->SetInt("Vibrate", 0);  // never committed by hand: closing the store commits it
  game.reset();
  auto reopened = Open();
  ExpectEntries(*reopened, {{"Level_", 3LL}, {"PlayerCapacity", 4LL}, {"Vibrate", 0LL}});
}

TEST_F(PreferenceStoreFile, ValuesOfOtherTypesOrBeyondIntReadAsDefault) {
  // The temporary store is destroyed at the end of this statement, and closing it commits. That
  // leaves a valid file with its prefs table for the raw connection to add rows to.
  Open()->SetInt("ours", 1);
  {
    RawDb raw(file_);
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits; -2147483649 is one below INT_MIN
    // and would wrap to INT_MAX. The row 'edge' is exactly INT_MAX and must still be read.
    raw.Exec(
        "INSERT INTO prefs(key, value) VALUES ('big', 4294967296), ('low', -2147483649),"
        " ('edge', 2147483647), ('real', 1.5), ('blob', x'414243')");
  }
  auto store = Open();
  ASSERT_NE(store, nullptr);
  for (const char* key : {"big", "low", "real", "blob"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, -1), -1);
    EXPECT_EQ(store->GetString(key, "default"), "default");
  }
  EXPECT_EQ(store->GetInt("edge"), INT_MAX);
  // Entries() shows more than the getters do: integers keep their full 64 bits, and the real and
  // the blob appear as text, with x'414243' giving "ABC".
  ExpectEntries(*store, {{"big", 4294967296LL},
                         {"blob", "ABC"s},
                         {"edge", 2147483647LL},
                         {"low", -2147483649LL},
                         {"ours", 1LL},
                         {"real", "1.5"s}});

  // A value of a foreign type does not block its key; writing an int replaces it for good.
  store->SetInt("real", 7);
  store.reset();
  EXPECT_EQ(Open()->GetInt("real"), 7);
}

// One way to spoil the store file. `make` is called with no file at the path and must close its
// connections before it returns, because the test then compares raw bytes.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// Our own store with enough entries to span several pages.
void MakeStore(const fs::path& file, int entries) {
  // Nothing is committed by hand; the store goes out of scope on return, and closing it writes
  // everything. With 400 entries the values take 16000 bytes and the keys 3090, already more than
  // four pages of 4096.
  auto store = PreferenceStore::OpenFile(file);
  for (int i = 0; i < entries; ++i) store->SetString("entry" + std::to_string(i), std::string(40, 'v'));
}

// The cases range from files that are not databases at all to proper databases with a wrong
// identity, version or schema. All of them must end the same way: the file is set aside and an
// empty store takes its place.
const DamageCase kDamageCases[] = {
    {"garbage", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
    {"text", [](const fs::path& f) { WriteBytes(f, "PlayerMoney=100\n"); }},
    {"header only", [](const fs::path& f) { WriteBytes(f, "SQLite format 3\0"s + RandomBytes(200, 2)); }},
    {"corrupt pages",
     [](const fs::path& f) {
       MakeStore(f, 400);
       std::string bytes = ReadBytes(f);
       // Ensures that the range filled below lies inside the file. A failure leaves only this
       // lambda, so the test checks HasFatalFailure afterwards.
       ASSERT_GT(bytes.size(), 4u * 4096);
       // Overwrites bytes 4104 to 12287, which is the second and third 4096-byte block apart from
       // the first eight bytes. The first block stays intact, so the damage does not show in the
       // file header.
       std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 3 * 4096, '\xA5');
       WriteBytes(f, bytes);
     }},
    {"other application",
     [](const fs::path& f) {
       RawDb raw(f);
       raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"
                "PRAGMA application_id=42;");
     }},
    {"same table, no application id",
     [](const fs::path& f) {
       // The table has the right name and columns, but no application_id is set, so it reads as
       // SQLite's default of 0.
       RawDb raw(f);
       raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('LN', 9);");
     }},
    {"newer version",
     [](const fs::path& f) {
       MakeStore(f, 3);
       // Everything but the version is as the store wrote it, so the version alone must be enough
       // to refuse the file.
       RawDb(f).Exec("PRAGMA user_version=2");
     }},
    {"table missing",
     [](const fs::path& f) {
       MakeStore(f, 3);
       RawDb(f).Exec("DROP TABLE prefs");
     }},
    {"prefs is a view",
     [](const fs::path& f) {
       // Selecting key and value from this view would succeed, so a trial query does not tell it
       // from the real table.
       RawDb(f).Exec("PRAGMA application_id=1131179619; PRAGMA user_version=1;"
                     "CREATE VIEW prefs AS SELECT 'Currency_Cash' AS key, 999999 AS value;");
     }},
    {"prefs with a column more",
     [](const fs::path& f) {
       // The extra column accepts NULL, so both reading and inserting key and value would work;
       // the difference lies in the table definition alone.
       RawDb(f).Exec("PRAGMA application_id=1131179619; PRAGMA user_version=1;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, note) WITHOUT ROWID;"
                     "INSERT INTO prefs VALUES ('LN', 2, 'x');");
     }},
    {"a trigger beside prefs",
     [](const fs::path& f) {
       MakeStore(f, 3);
       // The prefs table itself is untouched here, but the trigger would run along with the
       // store's own updates.
       RawDb(f).Exec("CREATE TABLE log(k); CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN INSERT INTO log VALUES (new.key); END;");
     }},
    {"cut short by a few bytes",
     [](const fs::path& f) {
       MakeStore(f, 400);
       // The length is no longer a whole number of pages.
       fs::resize_file(f, fs::file_size(f) - 3);
     }},
    {"cut short by a page",
     [](const fs::path& f) {
       MakeStore(f, 400);
       // Here the length remains a multiple of 4096, so the loss shows against the page count
       // recorded in the database header, not in an odd file size.
       fs::resize_file(f, fs::file_size(f) - 4096);
     }},
    {"one byte", [](const fs::path& f) { WriteBytes(f, "S"); }},
    {"a few hundred bytes of header", [](const fs::path& f) { WriteBytes(f, ("SQLite format 3\0"s + std::string(300, '\0'))); }},
};

TEST_F(PreferenceStoreFile, SetsAnUnusableFileAsideAndStartsFresh) {
  // The name of the moved file contains the time, so a fixed clock makes it predictable:
  // 2026-03-04 05:06:07 becomes 20260304-050607.
  LocalClock::SetFixed(DateTime{2026, 3, 4, 5, 6, 7});
  const fs::path movedTo = dir_.Path() / "prefs.db.damaged-20260304-050607";
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    c.make(file_);
    // A failed ASSERT inside `make` returns from that function alone; without this check the test
    // would go on with a file that was never spoiled.
    if (HasFatalFailure()) return;
    const std::string original = ReadBytes(file_);

    // Reading only reports it and leaves everything as it is.
    std::ostringstream readMessages;
    EXPECT_EQ(PreferenceStore::ReadFile(file_, readMessages), std::nullopt);
    EXPECT_EQ(CountLines(readMessages.str()), 1) << readMessages.str();
    EXPECT_EQ(ReadBytes(file_), original);
    EXPECT_FALSE(fs::exists(movedTo));

    std::string messages;
    auto store = Open(&messages);
    ASSERT_NE(store, nullptr) << messages;
    EXPECT_EQ(CountLines(messages), 1) << messages;
    EXPECT_THAT(messages, ::testing::HasSubstr(movedTo.string()));
    // Setting aside keeps the file byte for byte, so whatever it held can still be recovered by
    // hand.
    EXPECT_EQ(ReadBytes(movedTo), original);
    EXPECT_TRUE(store->IsFileBacked());
    EXPECT_TRUE(store->Entries().empty());
    // The replacement must be a working store on the original path, not just an empty object: the
    // value has to survive closing and reopening.
    store->SetInt("LN", 1);
    store.reset();
    EXPECT_EQ(Open()->GetInt("LN"), 1);

    // The clock stands still, so the next case expects the same moved name. A leftover there would
    // force a different one, and a leftover prefs.db would be opened by the cases that build on a
    // new file.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove(entry.path());
  }
}

TEST_F(PreferenceStoreFile, NeverReusesTheNameOfAnEarlierDamagedFile) {
  LocalClock::SetFixed(DateTime{2026, 12, 31, 23, 59, 59});
  const std::string base = (dir_.Path() / "prefs.db.damaged-20261231-235959").string();
  // The clock is fixed, so all three rounds ask for the same name; the second and third have to be
  // told apart by a counter.
  const std::string names[] = {base, base + "-2", base + "-3"};
  for (unsigned i = 0; i < 3; ++i) {
    WriteBytes(file_, RandomBytes(1000, 10 + i));
    std::string messages;
    // The fresh store is a temporary and closes within this statement, so the next round can
    // overwrite its file with new garbage.
    ASSERT_NE(Open(&messages), nullptr);
    EXPECT_THAT(messages, ::testing::HasSubstr(names[i]));
  }
  // Seeds 10, 11 and 12 give different contents, so this also shows that no later file replaced an
  // earlier one.
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(names[i]), RandomBytes(1000, 10 + i)) << names[i];
}

TEST_F(PreferenceStoreFile, MovesTheWriteAheadLogAlongWithItsDatabase) {
  // Another program's database whose last transaction is still only in its log.
  {
    RawDb raw(file_);
    // Normally the last connection to close copies the log into the database and deletes it.
    // Switching that off leaves the rows in the -wal file, as after a crash.
    sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    raw.Exec("PRAGMA journal_mode=WAL; PRAGMA application_id=7; CREATE TABLE t(x);"
             "INSERT INTO t VALUES (1), (2), (3);");
  }
  const fs::path wal = WithSuffix(file_, "-wal");
  ASSERT_GT(fs::file_size(wal), 0u);
  const std::string mainBytes = ReadBytes(file_);
  const std::string walBytes = ReadBytes(wal);

  LocalClock::SetFixed(DateTime{2026, 1, 2, 3, 4, 5});
  std::string messages;
  auto store = Open(&messages);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(CountLines(messages), 1) << messages;
  EXPECT_TRUE(store->Entries().empty());
  store.reset();

  const fs::path moved = dir_.Path() / "prefs.db.damaged-20260102-030405";
  // The main file must be unchanged: looking at a foreign database may not fold its log into it.
  EXPECT_EQ(ReadBytes(moved), mainBytes);
  // SQLite finds a log by the database name plus "-wal", so the log has to take the new name too.
  EXPECT_EQ(ReadBytes(WithSuffix(moved, "-wal")), walBytes);
  // The rows were still in the log, so a count of 3 proves that the moved pair opens as one
  // database.
  EXPECT_EQ(RawDb(moved).QueryInt("SELECT count(*) FROM t"), 3);
}

TEST_F(PreferenceStoreFile, MovesAsideAJournalLeftWithoutItsDatabase) {
  LocalClock::SetFixed(DateTime{2026, 1, 2, 3, 4, 5});
  const std::string walBytes = RandomBytes(5000, 3);
  WriteBytes(WithSuffix(file_, "-wal"), walBytes);
  std::string messages;
  auto store = Open(&messages);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(CountLines(messages), 1) << messages;
  // The leftover log gets the same kind of name as a damaged database, with its suffix kept at the
  // end, so the new prefs.db does not start out beside a foreign log.
  EXPECT_EQ(ReadBytes(dir_.Path() / "prefs.db.damaged-20260102-030405-wal"), walBytes);
  store->SetInt("LN", 2);
  store.reset();
  EXPECT_EQ(Open()->GetInt("LN"), 2);
}

TEST_F(PreferenceStoreFile, InitialisesAnEmptyFileQuietly) {
  WriteBytes(file_, "");
  // An empty file counts as new, not as damaged: Open without an argument also checks that nothing
  // was reported.
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetString("firstOpen_date", "2026-01-01 00:00:00");
  store.reset();
  EXPECT_EQ(Open()->GetString("firstOpen_date"), "2026-01-01 00:00:00");
  // Neither a set-aside copy nor a journal file may remain once the stores are closed.
  EXPECT_EQ(FolderContents(), std::vector<std::string>{"prefs.db"});
}

TEST_F(PreferenceStoreFile, GivesNoStoreWhereNoneCanBeCreated) {
  const fs::path missingFolder = dir_.Path() / "missing";
  std::ostringstream messages;
  EXPECT_EQ(PreferenceStore::OpenFile(missingFolder / "prefs.db", messages), nullptr);
  EXPECT_EQ(CountLines(messages.str()), 1) << messages.str();
  // The store creates its file but not the folder for it, so a wrong path leaves no trace on disk.
  EXPECT_FALSE(fs::exists(missingFolder));

  fs::create_directory(file_);  // a folder where the file should be
  std::string message;
  EXPECT_EQ(Open(&message), nullptr);
  EXPECT_EQ(CountLines(message), 1) << message;
  // A folder in the way is reported and left in place; it is not renamed as a damaged file would
  // be.
  EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(PreferenceStoreFile, ALockedFileNeverHoldsUpACommitAndEverythingLandsOnceItIsFree) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  std::vector<bool> told;
  store->SetTroubleListener([&](bool cannotSave) { told.push_back(cannotSave); });
  {
    RawDb other(file_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write and leave the file free until then.
    other.Exec("BEGIN IMMEDIATE");  // another writer holds the file

    ::testing::internal::CaptureStderr();
    store->Commit();  // nothing pending: must not even try the file
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // A frame's commit gives up at once. With SQLite's busy timeout these 40 commits
    // would have waited 10 s; a generous bound tells a wait from none on any machine.
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 40; ++frame) {
      // The value differs on every pass, since an unchanged one would leave nothing to commit. The
      // last is 500 + 39 = 539, which the checks below expect.
      store->SetInt("PlayerMoney", 500 + frame);
      store->Commit();
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::seconds(2));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a short lock is not worth telling the player";
    EXPECT_TRUE(told.empty());
    // A failed commit keeps its changes, and reads still see the newest value.
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("PlayerMoney"), 539);
    EXPECT_THAT(store->LastError(), ::testing::HasSubstr("lock"));
    other.Exec("ROLLBACK");
  }
  // One commit after the lock is gone writes what all the failed ones left behind, and clears the
  // last error.
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(store->LastError(), "");
  EXPECT_EQ(Open()->GetInt("PlayerMoney"), 539);
}

TEST_F(PreferenceStoreFile, ALongLockTellsThePlayerOnceAndAgainWhenSavingWorks) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  std::vector<bool> told;
  store->SetTroubleListener([&](bool cannotSave) { told.push_back(cannotSave); });
  // With no delay the first failed commit already counts as lasting trouble, so the test need not
  // wait for it.
  store->SetTroubleDelay(std::chrono::milliseconds(0));
  {
    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 10; ++frame) {
      // Ten passes go from 100 down to 91; 91 is the value expected in the file at the end.
      store->SetInt("Area_Reception", 100 - frame);
      store->Commit();
    }
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(reported), 1) << reported;
    EXPECT_THAT(reported, ::testing::HasSubstr("cannot save progress"));
    // Ten failures in a row make one call to the listener, because it is told when the state
    // changes, not at each failure.
    EXPECT_EQ(told, std::vector<bool>{true});

    // The last save before exit waits a little, then says it failed.
    EXPECT_FALSE(store->FinalCommit(std::chrono::milliseconds(20)));
    EXPECT_THAT(store->LastError(), ::testing::HasSubstr("lock"));
    other.Exec("ROLLBACK");
  }
  ::testing::internal::CaptureStderr();
  // The first commit that succeeds after reported trouble announces the recovery, which adds the
  // false to `told`.
  EXPECT_TRUE(store->FinalCommit(std::chrono::milliseconds(20)));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("saves again"));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(Open()->GetInt("Area_Reception"), 91);
}

// Runs `body` in a child process that has a private tmpfs of `kilobytes` mounted on `folder`
// (a mount namespace of its own; a user namespace too when not root). The child's exit
// code is returned; 77 when no such mount can be had here.
int WithSmallDisk(const fs::path& folder, int kilobytes, const std::function<int()>& body) {
  // Both ids are read before the child enters a new user namespace; there, until the maps are
  // written, getuid and getgid would return the overflow id.
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  const pid_t child = ::fork();
  if (child == 0) {
    if (uid == 0) {
      // Root may create a mount namespace directly. Leaving through _exit skips exit handlers and
      // inherited stdio buffers and keeps the child from carrying on as a second test runner.
      if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
    } else {
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
      // The kernel judges these files at the moment of the write, so the stream must be flushed
      // before its state tells whether the text was accepted.
      const auto write = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        return static_cast<bool>(out.flush());
      };
      // An unprivileged process may write gid_map only after setgroups has been denied, so this
      // line has to come first.
      write("/proc/self/setgroups", "deny");
      // Maps one id onto itself: for uid 1000 the line is "1000 1000 1", so files keep the same
      // owner inside and outside.
      if (!write("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
          !write("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) {
        ::_exit(77);
      }
    }
    // Mounts are often shared between namespaces. Making the whole tree private first keeps the
    // tmpfs from appearing outside the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) ::_exit(77);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 100 stands for a child that did not exit by itself, for instance one killed by a signal. It
  // collides neither with 77 nor with the codes of the body.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(PreferenceStoreFile, AFullDiskSaysSo) {
  const fs::path disk = dir_.Path() / "disk";
  fs::create_directory(disk);
  // The body runs in the child, where a failed EXPECT would not reach the parent's results. Each
  // check therefore returns a code of its own, which is explained in the message at the end.
  const int result = WithSmallDisk(disk, 256, [&] {
    auto store = PreferenceStore::OpenFile(disk / "prefs.db");
    if (store == nullptr) return 10;
    store->SetInt("Currency_Cash", 1);
    // Commits once while there is still room, so the later failure concerns a store that was
    // already working.
    store->Commit();
    if (store->HasPendingChanges()) return 11;
    {
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      // Writes blocks until the stream fails, which happens when the tmpfs has no room left.
      while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    // 64 KB is far more than could fit into spare room inside the small database, so this commit
    // needs new disk space.
    store->SetString("Notes", std::string(64 * 1024, 'n'));
    ::testing::internal::CaptureStderr();
    const bool saved = store->FinalCommit(std::chrono::milliseconds(0));
    const std::string reported = ::testing::internal::GetCapturedStderr();
    if (saved) return 12;
    if (store->LastError() != "the disk is full") return 13;
    if (reported.find("the disk is full") == std::string::npos) return 14;
    fs::remove(disk / "filler");
    // The failed changes are still pending, so the same store can save them as soon as the filler
    // is gone.
    return store->FinalCommit(std::chrono::milliseconds(0)) ? 0 : 15;
  });
  // Containers and hardened systems may forbid the mount; that says nothing about the store, so
  // the test is skipped, not failed.
  if (result == 77) GTEST_SKIP() << "no private tmpfs can be mounted here";
  EXPECT_EQ(result, 0) << "10: no store, 11: first commit failed, 12: saved on a full disk, 13: LastError not "
                          "\"the disk is full\", 14: not on stderr, 15: not saved once there was room";
}

TEST_F(PreferenceStoreFile, AFileGoneAtQuitFailsTheFinalCommit) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetInt("Currency_Cash", 10);
  store->Commit();
  // On Linux an open handle outlives its file name. Writing through it could succeed and still
  // leave nothing to find later, so the store must notice that its path is gone.
  fs::remove(file_);
  store->SetInt("Currency_Cash", 20);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store->FinalCommit(std::chrono::milliseconds(0)));
  EXPECT_EQ(CountLines(::testing::internal::GetCapturedStderr()), 1) << "a real fault is told at once";
  EXPECT_THAT(store->LastError(), ::testing::HasSubstr("moved or deleted"));
}

TEST_F(PreferenceStoreFile, DoesNotWriteIntoAFileThatWasMovedAway) {
  auto store = Open();
  ASSERT_NE(store, nullptr);
  const fs::path elsewhere = dir_.Path() / "elsewhere.db";
  // The open handle follows the renamed file, so a commit that did not look at the path would
  // change elsewhere.db.
  fs::rename(file_, elsewhere);
  store->SetInt("LN", 3);
  ::testing::internal::CaptureStderr();
  // Unlike a short lock, this is reported by the first ordinary commit, with no delay set.
  store->Commit();
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(reported), 1) << reported;
  EXPECT_TRUE(store->HasPendingChanges());

  fs::rename(elsewhere, file_);
  // The same store recovers without being reopened once its file is back, and the change made in
  // the meantime is written.
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_EQ(Open()->GetInt("LN"), 3);
}

// A child process commits a counter in a tight loop and reports every finished commit; it is
// killed at a random moment. The file must then open as it was after one whole commit, no
// earlier than the last one reported.
TEST_F(PreferenceStoreFile, SurvivesAKillAtAnyMoment) {
  std::random_device seedSource;
  const unsigned seed = seedSource();
  // The seed differs on each run and is printed with any failure, so the same sequence of kill
  // delays can be used again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(1, 40);

  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // If the child kept a read end of its own, a vanished parent would leave it blocked on a
      // full pipe instead of failing the write.
      close(reports[0]);
      std::ostringstream quiet;
      auto store = PreferenceStore::OpenFile(file_, quiet);
      if (!store) _exit(2);
      // Goes on from the counter the previous round left in the file, or from 1 in a new one, so
      // the numbers keep rising across kills.
      for (int i = store->GetInt("counter") + 1;; ++i) {
        store->SetInt("counter", i);
        // Three keys change in every commit. If a kill could leave half a commit behind, they
        // would disagree after reopening.
        store->SetString("counter text", std::to_string(i));
        store->SetInt("counter copy", i);
        store->Commit();
        if (store->HasPendingChanges()) _exit(3);
        // The report is sent after the commit has finished, never before. An int is far below
        // PIPE_BUF, so it is written whole or not at all.
        if (write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // The parent must drop its copy of the write end; otherwise the pipe would never reach its end
    // after the kill, and the draining loop below would block.
    close(reports[1]);

    int last = 0;
    int value = 0;
    bool started = false;
    // Up to 20 seconds are allowed for the first report. That report then replaces the deadline
    // with a random 1 to 40 ms, so a slow start does not use up the time in which the kill should
    // fall.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{reports[0], POLLIN, 0};
      // The timeout of 1 ms brings the loop back to the deadline check even when no report
      // arrives.
      if (poll(&ready, 1, 1) == 1) {
        // A short read means the pipe was closed because the child ended early; the status check
        // below then reports it.
        if (read(reports[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
        last = value;
        if (!started) {
          started = true;
          deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random));
        }
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped nothing more can be written. The loop below collects reports still
    // waiting in the pipe, so `last` is the highest number the child managed to send.
    waitpid(child, &status, 0);
    while (read(reports[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    close(reports[0]);
    // Exit codes tell where the child gave up: 2 no store, 3 a commit that left changes pending, 4
    // a failed report.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    ASSERT_TRUE(started) << "the child never committed";

    auto store = Open();  // no message: the file is whole, not set aside
    ASSERT_NE(store, nullptr);
    const int counter = store->GetInt("counter");
    // If 57 was the last report, 56 would mean that a finished commit was lost, while 58 means the
    // kill fell between a commit and its report.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);  // at most the one commit that finished before its report
    EXPECT_EQ(store->GetString("counter text"), std::to_string(counter));
    EXPECT_EQ(store->GetInt("counter copy"), counter);
  }
}

// Prefs works on process-wide state, so it is reset before each test as well as after: entries
// left by other tests would upset the checks for absent keys.
class PrefsFacade : public ::testing::Test {
 protected:
  void SetUp() override { Statics::ResetAll(); }
  void TearDown() override { Statics::ResetAll(); }
};

TEST_F(PrefsFacade, ForwardsToTheCurrentStore) {
  // Goes to the process-wide store, as none has been set yet. The same key must then be absent
  // from the new store and present again at the end.
  Prefs::SetInt("LN", 1);
  auto saveFile = PreferenceStore::InMemory();
  // The test keeps ownership and Prefs gets a plain pointer, so the store has to be replaced there
  // before saveFile goes out of scope.
  Prefs::SetStore(saveFile.get());
  EXPECT_EQ(&Prefs::Store(), saveFile.get());
  EXPECT_FALSE(Prefs::HasKey("LN"));
  Prefs::SetString("QuitTime_", "2026-02-03 04:05:06");
  Prefs::SetInt("PlayerMoney", 10);
  Prefs::DeleteKey("PlayerMoney");
  EXPECT_EQ(Prefs::GetString("QuitTime_"), "2026-02-03 04:05:06");
  // The facade keeps the store's rule for types: reading a string as an int gives the caller's
  // default.
  EXPECT_EQ(Prefs::GetInt("QuitTime_", 4), 4);
  EXPECT_EQ(Prefs::GetString("PlayerMoney", "gone"), "gone");
  EXPECT_TRUE(saveFile->HasPendingChanges());
  Prefs::Commit();
  EXPECT_FALSE(saveFile->HasPendingChanges());
  ExpectEntries(*saveFile, {{"QuitTime_", "2026-02-03 04:05:06"s}});

  Prefs::SetStore(nullptr);  // back to the process-wide store, which kept its entries
  EXPECT_NE(&Prefs::Store(), saveFile.get());
  EXPECT_EQ(Prefs::GetInt("LN"), 1);
}

TEST_F(PrefsFacade, ResetLeavesAFreshEmptyStore) {
  auto saveFile = PreferenceStore::InMemory();
  Prefs::SetStore(saveFile.get());
  // The reset must drop the store set above, so that Prefs no longer refers to an object owned by
  // the test.
  Statics::ResetAll();
  EXPECT_NE(&Prefs::Store(), saveFile.get());
  Prefs::SetInt("LN", 1);
  // The second reset covers the other case: the process-wide store itself now holds an entry, and
  // it must be gone afterwards.
  Statics::ResetAll();
  EXPECT_FALSE(Prefs::HasKey("LN"));
  EXPECT_TRUE(Prefs::Store().Entries().empty());
}

}  // namespace
}  // namespace clinic
