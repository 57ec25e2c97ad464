/*
 * Reads system and process figures for the error report from the Linux /proc texts and uname.
 * readSystemFacts parses /proc/cpuinfo and /proc/meminfo with the two field finders and counts the
 * process folders. readProcessMemory reads this process's status file, and operatingSystemVersion
 * turns the kernel release into one line. Files or fields that are missing give empty text or
 * zero, never an error.
 */
#include "casement/errors/error_sysinfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cas {

namespace {

// The kernel's own texts under /proc, not files of the user: read as they
// are, without the OS layer's Windows name rules.
std::string readWholeFile(const char* path) {
  // A file that cannot be opened gives empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// Only entries named wholly by digits are counted. If /proc cannot be listed, ec is set, the loop
// does not run and the count is 0.
std::size_t countProcesses() {
  std::error_code ec;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec))
    if (allDigits(entry.path().filename().string())) ++count;
  return count;
}

}  // namespace

// The first line whose trimmed key matches wins, so on a machine with many cores the first
// processor's value is used. The result is "" when no line matches.
std::string cpuInfoField(const std::string& cpuinfo, const std::string& key) {
  std::istringstream lines(cpuinfo);
  std::string line;
  while (std::getline(lines, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (trimmed(line.substr(0, colon)) == key) return trimmed(line.substr(colon + 1));
  }
  return "";
}

// The key must start the line exactly. strtoull skips the blanks and stops at " kB", e.g.
// "MemTotal:   16384000 kB" gives 16384000.
std::uint64_t kbField(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  const std::string prefix = key + ":";
  while (std::getline(lines, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    return std::strtoull(line.c_str() + prefix.size(), nullptr, 10);
  }
  return 0;
}

std::string versionFromRelease(const std::string& release) {
  // The leading "major.minor" of e.g. "6.8.0-45-generic".
  std::size_t end = 0;
  int dots = 0;
  while (end < release.size()) {
    const char c = release[end];
    // The scan stops at the second dot or at the first character that is neither a digit nor a
    // dot. "6.8.0-45-generic" stops at its second dot, giving "6.8, Build 6.8.0-45-generic".
    if (c == '.' && ++dots == 2) break;
    if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) break;
    ++end;
  }
  return release.substr(0, end) + ", Build " + release;
}

SystemFacts readSystemFacts() {
  SystemFacts facts;
  const std::string cpuinfo = readWholeFile("/proc/cpuinfo");
  facts.processorName = cpuInfoField(cpuinfo, "model name");
  if (facts.processorName.empty()) facts.processorName = cpuInfoField(cpuinfo, "Processor");
  // A missing field makes strtod give 0, so the report then leaves out the speed.
  facts.processorMhz = std::strtod(cpuInfoField(cpuinfo, "cpu MHz").c_str(), nullptr);
  const std::string meminfo = readWholeFile("/proc/meminfo");
  facts.memoryTotalKb = kbField(meminfo, "MemTotal");
  facts.memoryAvailableKb = kbField(meminfo, "MemAvailable");
  facts.runningTasks = countProcesses();
  return facts;
}

ProcessMemory readProcessMemory() {
  const std::string status = readWholeFile("/proc/self/status");
  return {kbField(status, "VmRSS"), kbField(status, "VmHWM")};
}

std::string operatingSystemVersion() {
  utsname names{};
  // If uname fails, the version text is empty.
  if (uname(&names) != 0) return "";
  return versionFromRelease(names.release);
}

}  // namespace cas
