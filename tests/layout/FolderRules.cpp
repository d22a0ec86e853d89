/*
 * Turns a rules text into a graph of folders, looks for cycles in it and checks the #include lines
 * of source files against it. Parse works in two passes, so a line may use folders, groups and
 * libraries that are listed further down, and groups are dissolved into their member folders on
 * the way. CheckIncludes then maps each file and each header to a folder or library and looks the
 * pair up in the sets Parse filled. Bad rules and forbidden includes are collected as messages, so
 * one run shows them all.
 */
#include "layout/FolderRules.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace clinic::layout {
namespace {

// Returns a view into the caller's text, which must outlive it. '\r' is dropped at the end only,
// for files with Windows line ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> words;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The '/' after the folder is required, so "platform/scenery/A.h" does not lie in
// "platform/scene". The size test comes first and keeps the index in range.
bool LiesIn(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

}  // namespace

// Appends to errors without clearing it: malformed lines first, then unknown names line by line,
// then unknown group members. A folder listed twice gets the union of both lines.
FolderRules FolderRules::Parse(std::string_view text, std::vector<std::string>& errors) {
  FolderRules rules;
  std::map<std::string, std::vector<std::string>> groups;
  // Holds names unresolved, with their line for messages, until the whole text has been read.
  struct Pending {
    int line;
    std::string folder;
    std::vector<std::string> right, libraries;
  };
  std::vector<Pending> pending;
  int lineNumber = 0;
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++lineNumber;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      errors.push_back("line " + std::to_string(lineNumber) + ": no ':' in \"" + std::string(line) + "\"");
      continue;
    }
    const std::vector<std::string> head = Words(line.substr(0, colon));
    std::string_view right = line.substr(colon + 1);
    // The keyword needs a name after it; alone before the colon it is an ordinary folder name. A
    // repeated group or library replaces the earlier one.
    if (head.size() == 2 && (head[0] == "group" || head[0] == "library")) {
      (head[0] == "group" ? groups : rules.libraries)[head[1]] = Words(right);
      continue;
    }
    if (head.size() != 1) {
      errors.push_back("line " + std::to_string(lineNumber) + ": expected one folder before ':'");
      continue;
    }
    Pending p{lineNumber, head[0], {}, {}};
    const size_t bar = right.find('|');
    // Without a bar, bar is npos and substr takes the whole right side.
    p.right = Words(right.substr(0, bar));
    if (bar != std::string_view::npos) p.libraries = Words(right.substr(bar + 1));
    pending.push_back(std::move(p));
  }
  // Registers every folder before any name is looked up, or a reference to a later line would
  // count as unknown.
  for (const Pending& p : pending) rules.folders[p.folder];
  for (const Pending& p : pending) {
    Folder& f = rules.folders[p.folder];
    for (const std::string& name : p.right) {
      if (auto g = groups.find(name); g != groups.end()) {
        for (const std::string& member : g->second) {
          // A folder may use a group it belongs to. Keeping itself as a target would make
          // FindCycle report a loop.
          if (member != p.folder) f.folders.insert(member);
        }
      } else if (rules.folders.contains(name)) {
        f.folders.insert(name);
      } else {
        errors.push_back("line " + std::to_string(p.line) + ": unknown folder or group \"" + name + "\"");
      }
    }
    for (const std::string& name : p.libraries) {
      if (rules.libraries.contains(name)) {
        f.libraries.insert(name);
      } else {
        errors.push_back("line " + std::to_string(p.line) + ": unknown library \"" + name + "\"");
      }
    }
  }
  // Members are checked once per group, not at each use, so a group used by five folders still
  // gives one message per bad name.
  for (const auto& [name, members] : groups) {
    for (const std::string& m : members) {
      if (!rules.folders.contains(m)) errors.push_back("group " + name + ": unknown folder \"" + m + "\"");
    }
  }
  return rules;
}

// With both "platform" and "platform/scene" listed, "platform/scene/Ref.h" belongs to the longer
// one.
std::string FolderRules::FolderOf(std::string_view path) const {
  std::string best;
  for (const auto& [folder, _] : folders) {
    if (LiesIn(path, folder) && folder.size() > best.size()) best = folder;
  }
  return best;
}

std::string FolderRules::LibraryOf(std::string_view header) const {
  for (const auto& [name, prefixes] : libraries) {
    for (const std::string& prefix : prefixes) {
      // A bare prefix, with no separator needed: "SDL" covers both "SDL.h" and "SDL_image.h".
      if (header.substr(0, prefix.size()) == prefix) return name;
    }
  }
  return "";
}

// Depth-first search. For a: c, c: b, b: a it walks a, c, b, meets a again and returns "a -> c ->
// b -> a". Every target must be a listed folder, since folders.at throws otherwise.
std::string FolderRules::FindCycle() const {
  enum class Mark { kNone, kOnPath, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
    Mark& mark = marks[folder];
    if (mark == Mark::kDone) return false;
    if (mark == Mark::kOnPath) {
      // Starts at the first meeting with the folder, so folders that merely lead into the loop are
      // left out.
      auto from = std::find(path.begin(), path.end(), folder);
      for (auto it = from; it != path.end(); ++it) cycle += *it + " -> ";
      cycle += folder;
      return true;
    }
    mark = Mark::kOnPath;
    path.push_back(folder);
    for (const std::string& next : folders.at(folder).folders) {
      if (visit(next)) return true;
    }
    path.pop_back();
    // Everything reachable from here is free of cycles, so reaching it again by another route is
    // no loop and needs no second walk.
    marks[folder] = Mark::kDone;
    return false;
  };
  for (const auto& [folder, _] : folders) {
    if (visit(folder)) return cycle;
  }
  return "";
}

// Scans text without preprocessing, so includes inside inactive #if branches count too.
std::vector<std::string> CheckIncludes(const FolderRules& rules, const std::vector<SourceFile>& files) {
  std::vector<std::string> problems;
  for (const SourceFile& file : files) {
    const std::string from = rules.FolderOf(file.path);
    if (from.empty()) {
      problems.push_back(file.path + ": its folder is not listed in the folder rules");
      continue;
    }
    const FolderRules::Folder& allowed = rules.folders.at(from);
    std::istringstream in(file.text);
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
      ++lineNumber;
      std::string_view line = Trim(raw);
      // substr is fine on an empty line, where front() would not be.
      if (line.substr(0, 1) != "#") continue;
      line = Trim(line.substr(1));
      if (line.substr(0, 7) != "include") continue;
      line = Trim(line.substr(7));
      if (line.size() < 2) continue;
      // An include through a macro has neither delimiter; close stays 0 and the line is skipped.
      const char close = line.front() == '<' ? '>' : line.front() == '"' ? '"' : 0;
      const size_t end = close ? line.find(close, 1) : std::string_view::npos;
      if (end == std::string_view::npos) continue;
      const std::string header(line.substr(1, end - 1));
      const std::string where = file.path + ":" + std::to_string(lineNumber) + ": #include " +
                                std::string(line.substr(0, end + 1)) + ": ";
      if (close == '>') {
        const std::string library = rules.LibraryOf(header);
        if (!library.empty() && !allowed.libraries.contains(library)) {
          problems.push_back(where + from + " may not use " + library + " headers");
        }
        continue;
      }
      // Looked up from the root, not from the including file, so a bare "Ref.h" is reported even
      // when it sits beside that file.
      const std::string to = rules.FolderOf(header);
      if (to.empty()) {
        problems.push_back(where + "not a header of a listed folder (includes are written from src/)");
      } else if (to != from && !allowed.folders.contains(to)) {
        problems.push_back(where + from + " may not include " + to);
      }
    }
  }
  return problems;
}

}  // namespace clinic::layout
