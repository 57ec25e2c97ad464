/*
 * Checks the parsers that take one field out of cpuinfo-style and meminfo-style text, and the
 * builder of an OS version line from a kernel release, using fixed sample texts. It then reads the
 * running machine once to see that the live readers return plausible values.
 */
#include <gtest/gtest.h>

#include "casement/errors/error_sysinfo.h"

namespace {

TEST(ErrorSysinfo, ReadsTheFirstCpuInfoField) {
  const std::string cpuinfo =
      "processor\t: 0\n"
      "model name\t: Example CPU @ 2.40GHz\n"
      "cpu MHz\t\t: 2394.454\n"
      "\n"
      "processor\t: 1\n"
      "model name\t: Second CPU\n";
  // The first matching key wins, so the second processor's model name is never returned. The value
  // is the text after the colon, without the spacing around it.
  EXPECT_EQ(cas::cpuInfoField(cpuinfo, "model name"), "Example CPU @ 2.40GHz");
  EXPECT_EQ(cas::cpuInfoField(cpuinfo, "cpu MHz"), "2394.454");
  EXPECT_EQ(cas::cpuInfoField(cpuinfo, "model"), "");  // whole key only
  EXPECT_EQ(cas::cpuInfoField("", "model name"), "");
}

TEST(ErrorSysinfo, ReadsKilobyteFields) {
  const std::string meminfo =
      "MemTotal:       16318912 kB\n"
      "MemFree:          123456 kB\n"
      "MemAvailable:    8000000 kB\n";
  EXPECT_EQ(cas::kbField(meminfo, "MemTotal"), 16318912u);
  EXPECT_EQ(cas::kbField(meminfo, "MemAvailable"), 8000000u);
  EXPECT_EQ(cas::kbField(meminfo, "Mem"), 0u);  // a prefix of a key is no key
  // A tab after the colon and several spaces before the number still parse, and the number comes
  // back without its kB unit.
  EXPECT_EQ(cas::kbField("VmHWM:\t   2048 kB\nVmRSS:\t   1024 kB\n", "VmRSS"), 1024u);
}

TEST(ErrorSysinfo, VersionLineFromKernelRelease) {
  EXPECT_EQ(cas::versionFromRelease("6.8.0-45-generic"), "6.8, Build 6.8.0-45-generic");
  EXPECT_EQ(cas::versionFromRelease("5.15"), "5.15, Build 5.15");
  EXPECT_EQ(cas::versionFromRelease("6.1.0-18-amd64"), "6.1, Build 6.1.0-18-amd64");
}

TEST(ErrorSysinfo, ThisMachineAnswers) {
  const cas::SystemFacts facts = cas::readSystemFacts();
  EXPECT_GT(facts.memoryTotalKb, 0u);
  EXPECT_GE(facts.runningTasks, 1u);  // this process at least
  const cas::ProcessMemory memory = cas::readProcessMemory();
  EXPECT_GT(memory.inUseKb, 0u);
  EXPECT_GE(memory.peakKb, memory.inUseKb);
  EXPECT_NE(cas::operatingSystemVersion().find(", Build "), std::string::npos);
}

}  // namespace
