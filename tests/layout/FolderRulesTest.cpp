/*
 * Checks the folder rules in two ways: the real source tree must obey its own layers.txt, and a
 * small rules text with made-up files shows that right and wrong includes are told apart. The tree
 * test reads from disk and reports each offending include as a failure of its own. The other tests
 * pass strings straight to Parse and CheckIncludes, so they don't depend on the state of the tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/FolderRules.h"

namespace clinic::layout {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string, not an
// error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Fixed at build time by a macro, so the test does not depend on the directory it is started from.
const fs::path kSource = CLINIC_SOURCE_DIR;

FolderRules TreeRules() {
  std::vector<std::string> errors;
  FolderRules rules = FolderRules::Parse(ReadFile(kSource / "layers.txt"), errors);
  // ADD_FAILURE does not stop the test, so every bad line is shown and the rules that could be
  // read are still returned.
  for (const std::string& e : errors) ADD_FAILURE() << "layers.txt " << e;
  return rules;
}

// The whole source tree keeps to the written arrows.
TEST(FolderLayout, EveryIncludeInTheSourceTreeRunsTheAllowedWay) {
  const FolderRules rules = TreeRules();
  EXPECT_EQ(rules.FindCycle(), "");
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    const fs::path& p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    // FolderOf compares with '/' and expects paths from the source root, hence the relative path
    // in generic form on every platform.
    files.push_back({fs::relative(p, kSource).generic_string(), ReadFile(p)});
  }
  // An almost empty list would produce no problems and pass without having checked anything.
  ASSERT_GT(files.size(), 100u) << "the source tree was not found at " << kSource;
  for (const std::string& problem : CheckIncludes(rules, files)) ADD_FAILURE() << problem;
}

// The group engine leaves out platform/sdl, so gameplay folders may use the engine parts but not
// the window backend. The text starts with a blank line, which Parse skips but counts.
constexpr const char* kRules = R"(
library sqlite: sqlite3.h
library sdl: SDL
platform/base:
platform/store: platform/base | sqlite
platform/scene: platform/base platform/store
group engine: platform/base platform/store platform/scene
platform/sdl: engine | sdl
core: engine
player: core engine
camera: core player engine
)";

// include carries its own quotes or angle brackets, because they decide whether the folder or the
// library rules apply. name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct IncludeCase {
  const char* name;
  const char* path;
  const char* include;
  const char* expected;  // a part of the message, or "" for no complaint
};

class IncludeCheck : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeCheck, JudgesOneInclude) {
  std::vector<std::string> errors;
  const FolderRules rules = FolderRules::Parse(kRules, errors);
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  const IncludeCase& c = GetParam();
  const std::vector<std::string> problems =
      CheckIncludes(rules, {{c.path, std::string("#pragma once\n  #  include ") + c.include + "\nint x;\n"}});
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else {
    // Must stop the test on failure, as the lines below read problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(std::string(c.path) + ":2:"), std::string::npos) << problems[0];
  }
}

// Cases with an empty expected text must pass without a message. The others cover a wrong
// direction, a library that is not allowed and a folder that is not listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCheck,
    testing::Values(IncludeCase{"DownToCore", "player/Container.cpp", "\"core/Inventory.h\"", ""},
                    IncludeCase{"SameFolder", "camera/A.h", "\"camera/B.h\"", ""},
                    IncludeCase{"DownToAnEnginePart", "camera/A.h", "\"platform/scene/Ref.h\"", ""},
                    IncludeCase{"StandardLibrary", "core/A.h", "<vector>", ""},
                    IncludeCase{"UpTheGameplay", "player/PlayerController.cpp", "\"camera/CameraFocusManager.h\"",
                                "player may not include camera"},
                    IncludeCase{"UpFromTheEngine", "platform/scene/Engine.cpp", "\"core/Inventory.h\"",
                                "platform/scene may not include core"},
                    IncludeCase{"EngineUpItsOwnParts", "platform/base/Maths.cpp", "\"platform/scene/Ref.h\"",
                                "platform/base may not include platform/scene"},
                    IncludeCase{"GameplayIntoTheWindowBackend", "core/A.cpp", "\"platform/sdl/Window.h\"",
                                "core may not include platform/sdl"},
                    IncludeCase{"StoreLibraryInGameplay", "core/LevelLoad.cpp", "<sqlite3.h>",
                                "core may not use sqlite headers"},
                    IncludeCase{"WindowLibraryInAnEnginePart", "platform/scene/A.cpp", "<SDL.h>",
                                "platform/scene may not use sdl headers"},
                    IncludeCase{"StoreLibraryInTheStore", "platform/store/PreferenceStore.cpp", "<sqlite3.h>", ""},
                    IncludeCase{"UnlistedFolder", "core/A.h", "\"shop/Price.h\"", "not a header of a listed folder"}),
    [](const testing::TestParamInfo<IncludeCase>& info) { return info.param.name; });

// The one message is about the file itself: once its folder is unknown, its includes are not
// looked at.
TEST(FolderLayout, AFileOutsideTheListedFoldersIsReported) {
  std::vector<std::string> errors;
  const FolderRules rules = FolderRules::Parse(kRules, errors);
  const auto problems = CheckIncludes(rules, {{"shop/Price.cpp", "#include <vector>\n"}});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("shop/Price.cpp"), std::string::npos);
}

TEST(FolderLayout, CyclesAndUnknownNamesInTheRulesAreFound) {
  std::vector<std::string> errors;
  // a, c and b form the loop. d points into it but is not part of it, so it must stay out of the
  // message.
  const FolderRules cyclic = FolderRules::Parse("a: c\nb: a\nc: b\nd: a\n", errors);
  EXPECT_TRUE(errors.empty());
  const std::string cycle = cyclic.FindCycle();
  EXPECT_FALSE(cycle.empty());
  for (const char* f : {"a", "b", "c"}) EXPECT_NE(cycle.find(f), std::string::npos) << cycle;
  EXPECT_EQ(cycle.find('d'), std::string::npos) << cycle;

  FolderRules::Parse("a: b | nolib\nno colon here\ngroup g: a zz\n", errors);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("line 2"), std::string::npos);
  EXPECT_NE(errors[1].find("\"b\""), std::string::npos);
  EXPECT_NE(errors[2].find("\"nolib\""), std::string::npos);
  EXPECT_NE(errors[3].find("\"zz\""), std::string::npos);
}

}  // namespace
}  // namespace clinic::layout
