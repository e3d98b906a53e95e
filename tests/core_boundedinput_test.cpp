// JSON input is read up to 1 MiB and no further: a huge or endless input is refused at once,
// without taking its size in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Json.h"
#include "TestPaths.h"
#include "misc_functions.h"

using namespace varnex;
using namespace varnex::test;

// A 50 MiB buffer of spaces is opened at four lengths. Lengths up to MaxJsonInput are read whole,
// while longer ones fail with an empty text. The ftell check proves that the reader stops at most
// one byte past the limit instead of draining the stream.
TEST(JsonInput, ReadsUpToOneMebibyteAndStopsThere) {
  std::string big(50u << 20, ' ');
  big[0] = '{';
  for (const size_t size : {size_t{2}, MaxJsonInput, MaxJsonInput + 1, big.size()}) {
    SCOPED_TRACE(size);
    std::FILE* in = fmemopen(big.data(), size, "r");
    ASSERT_NE(in, nullptr);
    std::string text, error;
    const bool read = ReadJsonInput(in, "standard input", text, &error);
    EXPECT_EQ(read, size <= MaxJsonInput);
    EXPECT_EQ(text.size(), read ? size : 0u);
    EXPECT_LE(static_cast<size_t>(std::ftell(in)), MaxJsonInput + 1) << "read past the limit";
    if (!read) {
      EXPECT_EQ(error,
                "standard input is larger than 1 MiB (the fields of a record are a few kilobytes)");
    }
    std::fclose(in);
  }
}

// Pipes 50,000,000 zero bytes into "varnexctl set". It must exit with 2 and print the size message
// within five seconds, and the file must stay byte for byte as "new" wrote it.
TEST(JsonInput, SetRefusesAHugeStandardInputAtOnce) {
  TempDir dir;
  const std::string file = dir.File("a.vnx");
  const std::string ctl = ProgramPath("varnexctl");
  ASSERT_EQ(RunCommand(ctl + " new -o " + file).status, 0);
  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(file, before));
  const auto start = std::chrono::steady_clock::now();
  const auto run =
      RunCommand("{ head -c 50000000 /dev/zero | " + ctl + " set " + file + " --json; }");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.err,
            "varnexctl set: standard input is larger than 1 MiB (the fields of a record are a few "
            "kilobytes); nothing changed\n");
  EXPECT_LT(took, std::chrono::seconds(5));
  ASSERT_TRUE(ReadFileBytes(file, after));
  EXPECT_EQ(before, after);
}
