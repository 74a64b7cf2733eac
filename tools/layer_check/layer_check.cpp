// layer_check <manifest> <source root> <build folder> [<map>]
//
// Reads the project's targets (their sources and direct link dependencies,
// written by cmake/KvLayers.cmake) and the include lines of every source,
// and fails when
//  - the targets' link dependencies form a cycle ("layering: cycle"), or
//  - a file includes a header of a target that its own target does not
//    stand on, directly or through others ("layering: upward_include"), or
//  - a library includes a test or fuzzing helper, or a project file that
//    no target owns ("layering: unowned").
// Helpers under tests/, testing/, fuzz/ and bench/ folders may be included by any
// test, fuzzer or benchmark. With a map (ARCHITECTURE.md), every path it names in
// backquotes must exist, and a table row that names a class before a
// header must find the class declared there ("layering: map").
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
  std::string type;
  std::vector<fs::path> sources;
  std::vector<std::string> links;
};

bool IsLibrary(const Target& t) { return t.type.find("LIBRARY") != std::string::npos; }

bool InHelperFolder(const fs::path& relative) {
  for (const auto& part : relative.parent_path())
    if (part == "tests" || part == "testing" || part == "fuzz" || part == "bench") return true;
  return false;
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string text;
  while (std::getline(in, text)) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '#') continue;
    i = text.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
    i = text.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || text[i] != '"') continue;
    const size_t end = text.find('"', i + 1);
    if (end != std::string::npos) out.push_back(text.substr(i + 1, end - i - 1));
  }
  return out;
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A path as the map writes one: letters, digits, "_", "." and at least one "/".
bool LooksLikePath(const std::string& token) {
  return token.find('/') != std::string::npos && std::all_of(token.begin(), token.end(), [](char c) {
           return IsIdentifierChar(c) || c == '/' || c == '.';
         });
}

bool LooksLikeLayer(const std::string& token) {
  return token.size() > 1 && token[0] == 'T' && std::all_of(token.begin(), token.end(), IsIdentifierChar);
}

bool DeclaresClass(const fs::path& header, const std::string& name) {
  const std::string start = "class " + name;
  std::ifstream in(header);
  std::string text;
  while (std::getline(in, text))
    if (text.starts_with(start) && (text.size() == start.size() || !IsIdentifierChar(text[start.size()])) &&
        text.find(';') == std::string::npos)
      return true;
  return false;
}

void CheckMap(const fs::path& map, const fs::path& root, const std::function<void(const std::string&, const std::string&)>& fault) {
  std::ifstream in(map);
  if (!in) {
    fault("map", "cannot read " + map.string());
    return;
  }
  std::string text;
  while (std::getline(in, text)) {
    std::vector<std::string> classes;
    bool headerSeen = false;
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
      const size_t close = text.find('`', open + 1);
      if (close == std::string::npos) break;
      const std::string token = text.substr(open + 1, close - open - 1);
      open = close + 1;
      if (LooksLikePath(token)) {
        if (!fs::exists(root / token)) {
          fault("map", map.filename().string() + " names " + token + ", which does not exist");
        } else if (token.ends_with(".h") && !headerSeen) {
          headerSeen = true;
          for (const auto& c : classes)
            if (!DeclaresClass(root / token, c)) {
              fault("map", map.filename().string() + " puts " + c + " in " + token + ", which does not declare it");
            }
        }
      } else if (!headerSeen && LooksLikeLayer(token)) {
        classes.push_back(token);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: layer_check <manifest> <source root> <build folder> [<map>]\n");
    return 2;
  }
  const fs::path root = fs::weakly_canonical(argv[2]);
  const fs::path build = fs::weakly_canonical(argv[3]);
  // Generated sources, and anything else outside the source tree, are not
  // checked.
  auto outside = [&](const fs::path& p) {
    return p.lexically_relative(root).string().starts_with("..") || !p.lexically_relative(build).string().starts_with("..");
  };
  std::ifstream manifest(argv[1]);
  if (!manifest) {
    std::fprintf(stderr, "layer_check: cannot read %s\n", argv[1]);
    return 2;
  }
  std::map<std::string, Target> targets;
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream words(line);
    std::string kind, name, value;
    words >> kind >> name;
    std::getline(words >> std::ws, value);
    if (kind == "target") {
      targets[name].type = value;
    } else if (kind == "source") {
      fs::path p(value);
      targets[name].sources.push_back(fs::weakly_canonical(p.is_absolute() ? p : root / p));
    } else if (kind == "link") {
      targets[name].links.push_back(value);
    }
  }

  int faults = 0;
  auto fault = [&faults](const std::string& kind, const std::string& what) {
    std::printf("layering: %s: %s\n", kind.c_str(), what.c_str());
    ++faults;
  };

  // Only links to the project's own targets count (not system libraries).
  std::map<std::string, std::vector<std::string>> deps;
  for (const auto& [name, t] : targets)
    for (const auto& l : t.links)
      if (targets.count(l) && std::find(deps[name].begin(), deps[name].end(), l) == deps[name].end())
        deps[name].push_back(l);

  // Cycles: a depth-first walk; a target met again while still on the
  // path closes one.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> walk = [&](const std::string& n) {
    state[n] = 1;
    path.push_back(n);
    for (const auto& d : deps[n]) {
      if (state[d] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), d); it != path.end(); ++it) cycle += *it + " -> ";
        fault("cycle", cycle + d);
      } else if (state[d] == 0) {
        walk(d);
      }
    }
    path.pop_back();
    state[n] = 2;
  };
  for (const auto& [name, t] : targets)
    if (state[name] == 0) walk(name);
  if (faults) return 1;

  std::map<std::string, std::set<std::string>> below;
  std::function<const std::set<std::string>&(const std::string&)> closure =
      [&](const std::string& n) -> const std::set<std::string>& {
    auto found = below.find(n);
    if (found != below.end()) return found->second;
    std::set<std::string> all;
    for (const auto& d : deps[n]) {
      all.insert(d);
      const auto& more = closure(d);
      all.insert(more.begin(), more.end());
    }
    return below[n] = std::move(all);
  };

  std::map<fs::path, std::string> owner;
  for (const auto& [name, t] : targets)
    for (const auto& s : t.sources) {
      if (outside(s)) continue;
      auto [it, fresh] = owner.emplace(s, name);
      if (!fresh && it->second != name) fault("unowned", s.lexically_relative(root).string() + " is in " + it->second + " and " + name);
    }

  size_t files = 0, includes = 0;
  for (const auto& [file, name] : owner) {
    const Target& t = targets[name];
    const auto& allowed = closure(name);
    const fs::path relative = file.lexically_relative(root);
    ++files;
    for (const auto& inc : QuotedIncludes(file)) {
      fs::path target = root / inc;
      if (!fs::exists(target)) target = file.parent_path() / inc;
      if (!fs::exists(target)) continue;  // generated or a system header
      target = fs::weakly_canonical(target);
      if (outside(target)) continue;
      const fs::path incRelative = target.lexically_relative(root);
      ++includes;
      if (InHelperFolder(incRelative)) {
        if (IsLibrary(t) && !InHelperFolder(relative))
          fault("unowned", relative.string() + " (" + name + ") includes the test helper " + incRelative.string());
        continue;
      }
      auto o = owner.find(target);
      if (o == owner.end()) {
        fault("unowned", relative.string() + " includes " + incRelative.string() + ", which no target owns");
        continue;
      }
      if (o->second != name && !allowed.count(o->second))
        fault("upward_include", relative.string() + " (" + name + ") includes " + incRelative.string() + " (" +
                                    o->second + "), which " + name + " does not stand on");
    }
  }
  if (argc == 5) CheckMap(argv[4], root, fault);
  std::printf("layer_check: %zu targets, %zu files, %zu project includes, %d faults\n", targets.size(), files,
              includes, faults);
  return faults ? 1 : 0;
}
