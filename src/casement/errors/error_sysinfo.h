// What the error report tells of the machine and the process, read from the
// Linux kernel (uname, /proc). Each reader gives empty/zero values when its
// source is unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cas {

struct SystemFacts {
  std::string processorName;         // "" when unknown
  double processorMhz = 0;           // 0 when unknown
  std::uint64_t memoryTotalKb = 0;
  std::uint64_t memoryAvailableKb = 0;
  std::size_t runningTasks = 0;      // processes listed in /proc
};
SystemFacts readSystemFacts();

struct ProcessMemory {
  std::uint64_t inUseKb = 0;  // resident now
  std::uint64_t peakKb = 0;   // resident at its highest
};
ProcessMemory readProcessMemory();

// The kernel's version as the report's "Windows version" line gives it:
// "<major>.<minor>, Build <release>", e.g. "6.8, Build 6.8.0-45-generic".
std::string operatingSystemVersion();

// --- parsers of the kernel's texts (pure) ---
// The value of the first "key : value" line of /proc/cpuinfo, "" if none.
std::string cpuInfoField(const std::string& cpuinfo, const std::string& key);
// The number of a "Key:   1234 kB" line (/proc/meminfo, /proc/self/status),
// 0 if none.
std::uint64_t kbField(const std::string& text, const std::string& key);
// "<major>.<minor>, Build <release>" from a uname release text.
std::string versionFromRelease(const std::string& release);

}  // namespace cas
