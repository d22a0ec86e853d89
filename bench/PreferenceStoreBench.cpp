#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace clinic {
namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary folder, removed when the benchmark ends.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "clinic-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path File() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("World_1Area" + std::to_string(i) + "_Remaining");
  return keys;
}

// A save event writing 1,000 entries: every one changes, then one commit.
void BM_StoreCommit1000ChangedInts(benchmark::State& state) {
  BenchFolder folder;
  auto store = PreferenceStore::OpenFile(folder.File());
  const std::vector<std::string> keys = Keys(1000);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 1000; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], round * 1000 + i);
    store->Commit();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StoreCommit1000ChangedInts)->Unit(benchmark::kMicrosecond);

// One frame that changed a single entry (cash picked up), committed at the end of the frame.
void BM_FrameCommitOneEntry(benchmark::State& state) {
  BenchFolder folder;
  auto store = PreferenceStore::OpenFile(folder.File());
  const std::vector<std::string> keys = Keys(1000);
  for (int i = 0; i < 1000; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], i);
  store->Commit();
  int money = 0;
  for (auto _ : state) {
    store->SetInt("PlayerMoney", ++money);
    store->Commit();
  }
}
BENCHMARK(BM_FrameCommitOneEntry)->Unit(benchmark::kMicrosecond);

// Opening the player's store of 1,000 entries: checks plus loading the cache.
void BM_Open1000Entries(benchmark::State& state) {
  BenchFolder folder;
  {
    auto store = PreferenceStore::OpenFile(folder.File());
    const std::vector<std::string> keys = Keys(1000);
    for (int i = 0; i < 1000; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], i);
  }
  for (auto _ : state) {
    auto store = PreferenceStore::OpenFile(folder.File());
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_Open1000Entries)->Unit(benchmark::kMicrosecond);

// A read that finds its key, in a store of 1,000 entries.
void BM_GetIntHit(benchmark::State& state) {
  BenchFolder folder;
  auto store = PreferenceStore::OpenFile(folder.File());
  const std::vector<std::string> keys = Keys(1000);
  for (int i = 0; i < 1000; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], i);
  store->Commit();
  const std::string_view key = keys[500];
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_GetIntHit);

}  // namespace
}  // namespace clinic
