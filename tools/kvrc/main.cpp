// kvrc: compiles the resource scripts and data texts into a C++ source of
// tables. Run by the build before anything that needs the resources.
//
//   kvrc --symbol NAME --out FILE.cpp SCRIPT.rc ... [--data TEXT ...]
//
// Every fault is reported as file:line: message and fails the run. The
// output is rewritten only when it changes, so an unchanged resource set
// recompiles nothing.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kvrc/rc_codegen.h"
#include "tools/kvrc/rc_parser.h"

namespace {

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return !in.bad();
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

int Usage() {
  std::cerr << "usage: kvrc --symbol NAME --out FILE.cpp SCRIPT.rc ... [--data TEXT ...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string symbol, outPath;
  std::vector<std::string> scripts, dataFiles;
  bool inData = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--symbol" && i + 1 < argc) symbol = argv[++i];
    else if (a == "--out" && i + 1 < argc) outPath = argv[++i];
    else if (a == "--data") inData = true;
    else if (a.rfind("--", 0) == 0) return Usage();
    else (inData ? dataFiles : scripts).push_back(a);
  }
  if (!IsIdentifier(symbol) || outPath.empty()) return Usage();

  kvrc::ResourceBundle bundle;
  int failures = 0;
  const auto report = [&](const kvrc::RcError& e) {
    std::cerr << e.what() << "\n";
    ++failures;
  };
  for (const std::string& path : scripts) {
    std::string text;
    if (!ReadFile(path, &text)) {
      std::cerr << path << ":1: cannot read the file\n";
      ++failures;
      continue;
    }
    try {
      kvrc::ParseResourceScript(text, path, bundle);
    } catch (const kvrc::RcError& e) {
      report(e);
    }
  }
  for (const std::string& path : dataFiles) {
    std::string text;
    if (!ReadFile(path, &text)) {
      std::cerr << path << ":1: cannot read the file\n";
      ++failures;
      continue;
    }
    try {
      kvrc::AddDataResource(kvrc::DataResourceName(path), std::move(text), path, bundle);
    } catch (const kvrc::RcError& e) {
      report(e);
    }
  }
  if (failures == 0) {
    try {
      kvrc::CheckResourceBundle(bundle);
    } catch (const kvrc::RcError& e) {
      report(e);
    }
  }
  if (failures) return 1;

  std::string source = kvrc::GenerateResourceSource(bundle, symbol);
  std::string old;
  if (ReadFile(outPath, &old) && old == source) return 0;
  std::string tmp = outPath + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << source;
    if (!out.flush()) {
      std::cerr << outPath << ":1: cannot write the file\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), outPath.c_str()) != 0) {
    std::cerr << outPath << ":1: cannot write the file\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
