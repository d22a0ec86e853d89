#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace clinic::layout {

// The arrows between the folders of src/, read from src/layers.txt: which folders and which
// outside libraries each folder may include.
struct FolderRules {
  struct Folder {
    std::set<std::string> folders;    // besides itself
    std::set<std::string> libraries;  // names of `libraries` entries
  };
  std::map<std::string, Folder> folders;
  std::map<std::string, std::vector<std::string>> libraries;  // name -> header prefixes

  // Parses the rules text; a malformed line or an unknown name on the right adds a message
  // to `errors`.
  static FolderRules Parse(std::string_view text, std::vector<std::string>& errors);

  // The folder a path under src/ belongs to (the longest listed folder it lies in), or "".
  std::string FolderOf(std::string_view path) const;

  // The library an angle-bracket include belongs to, or "" for the standard library, glm
  // and the system headers.
  std::string LibraryOf(std::string_view header) const;

  // A cycle among the folder arrows, as "a -> b -> a", or "" when there is none.
  std::string FindCycle() const;
};

struct SourceFile {
  std::string path;  // relative to src/, e.g. "player/Container.cpp"
  std::string text;
};

// Every include that runs against the rules, one message each, naming the file, the line,
// the include and the rule it breaks.
std::vector<std::string> CheckIncludes(const FolderRules& rules, const std::vector<SourceFile>& files);

}  // namespace clinic::layout
