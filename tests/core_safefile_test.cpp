// Whole-file reads and writes onto names from outside: device nodes, FIFOs, links, modes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "SafeFile.h"
#include "TestPaths.h"

using namespace varnex;
using namespace varnex::test;
namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
  return bytes;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Names in `dir` that are no regular file, each as the kernel made it; a character device only
// where this process may make one (root), else the machine's /dev/null.
struct Hostile {
  std::string name;
  std::string path;
};

std::vector<Hostile> MakeHostile(const std::string& dir) {
  std::vector<Hostile> names;
  const std::string fifo = dir + "fifo";
  EXPECT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  names.push_back({"FIFO", fifo});
  const std::string device = dir + "null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    names.push_back({"character device", device});
  else
    names.push_back({"character device", "/dev/null"});
  const std::string socketPath = dir + "socket";
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(s);
  names.push_back({"socket", socketPath});
  names.push_back({"folder", dir + "folder"});
  fs::create_directory(dir + "folder");
  fs::create_symlink(fifo, dir + "link-to-fifo");
  names.push_back({"link to a FIFO", dir + "link-to-fifo"});
  return names;
}

// What each refusal reports; empty when all went as they should.
std::string RefuseEveryKind(const std::string& dir) {
  std::string faults;
  for (const Hostile& h : MakeHostile(dir)) {
    struct stat before {};
    lstat(h.path.c_str(), &before);
    std::string error, canError, readError, bytes;
    const auto start = std::chrono::steady_clock::now();
    const bool written = WriteFileAtomic(h.path, "data", &error);
    const bool can = CanWriteFile(h.path, &canError);
    const bool read = ReadFileBytes(h.path, bytes, &readError);
    const auto took = std::chrono::steady_clock::now() - start;
    struct stat after {};
    lstat(h.path.c_str(), &after);
    const std::string expected = h.path + " ist keine gewöhnliche Datei; nichts geschrieben";
    if (written || error != expected) faults += h.name + ": write gave '" + error + "'\n";
    if (can || canError != expected) faults += h.name + ": check gave '" + canError + "'\n";
    // A folder's read fails as the system has it.
    const std::string readExpected = h.name == "folder"
                                         ? h.path + ": Is a directory"
                                         : h.path + " ist keine gewöhnliche Datei; nichts gelesen";
    if (read || readError != readExpected) faults += h.name + ": read gave '" + readError + "'\n";
    if (after.st_mode != before.st_mode || after.st_rdev != before.st_rdev ||
        after.st_ino != before.st_ino)
      faults += h.name + ": the name was changed\n";
    if (took > std::chrono::seconds(1)) faults += h.name + ": waited\n";
  }
  return faults;
}

}  // namespace

TEST(SafeFile, NamesThatAreNoRegularFileAreRefusedAndLeftAlone) {
  TempDir dir;
  EXPECT_EQ(RefuseEveryKind(dir.Path()), "");
  EXPECT_EQ(fs::directory_iterator(dir.File("folder")), fs::directory_iterator())
      << "nothing was written into the folder";
  // An ordinary user in a folder open to everyone meets the same refusals.
  TempDir open;
  ASSERT_EQ(chmod(open.Path().c_str(), 0777), 0);
  EXPECT_EQ(AsUnprivileged([&] { return RefuseEveryKind(open.Path()); }), "");
}

TEST(SafeFile, ALinkIsWrittenThroughAndTheTargetKeepsItsMode) {
  TempDir dir;
  const std::string target = dir.File("real/config.vnx");
  fs::create_directory(dir.File("real"));
  ASSERT_TRUE(WriteFileAtomic(target, "old"));
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);  // it holds the DTMF access code
  fs::create_symlink("real/config.vnx", dir.File("relative.vnx"));
  fs::create_symlink(dir.File("relative.vnx"), dir.File("chain.vnx"));

  ASSERT_TRUE(WriteFileAtomic(dir.File("chain.vnx"), "new"));
  EXPECT_TRUE(fs::is_symlink(dir.File("chain.vnx")));
  EXPECT_TRUE(fs::is_symlink(dir.File("relative.vnx")));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);

  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(target, "again"));
  EXPECT_EQ(ModeOf(target), 0640u);

  // A link to a name that does not exist yet makes that file.
  fs::create_symlink("real/new.vnx", dir.File("dangling.vnx"));
  ASSERT_TRUE(WriteFileAtomic(dir.File("dangling.vnx"), "made"));
  EXPECT_TRUE(fs::is_symlink(dir.File("dangling.vnx")));
  EXPECT_EQ(Read(dir.File("real/new.vnx")), "made");

  fs::create_symlink("loop", dir.File("loop"));
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir.File("loop"), "x", &error));
  EXPECT_NE(error.find(dir.File("loop") + ": "), std::string::npos) << error;
}

TEST(SafeFile, PrivateFilesAreTheUsersOnly) {
  TempDir dir;
  const mode_t mask = umask(022);
  ASSERT_TRUE(WriteFileAtomic(dir.File("usual"), "x"));
  EXPECT_EQ(ModeOf(dir.File("usual")), 0644u);
  ASSERT_TRUE(WriteFileAtomic(dir.File("backup.zpt"), "x", nullptr, FilePrivacy::Private));
  EXPECT_EQ(ModeOf(dir.File("backup.zpt")), 0600u);
  // An older backup that others could read becomes private too.
  ASSERT_EQ(chmod(dir.File("usual").c_str(), 0664), 0);
  ASSERT_TRUE(WriteFileAtomic(dir.File("usual"), "y", nullptr, FilePrivacy::Private));
  EXPECT_EQ(ModeOf(dir.File("usual")), 0600u);
  umask(mask);
}

// Root writing a user's file leaves it the user's.
TEST(SafeFile, AFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can write another user's file";
  TempDir dir;
  const std::string file = dir.File("user.vnx");
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(WriteFileAtomic(file, "new"));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

// A writer killed between naming its temporary file and putting it in place leaves that name;
// the next write of the file removes it, but never a live writer's.
TEST(SafeFile, LeftoversOfKilledWritersAreRemovedByTheNextWrite) {
  TempDir dir;
  const std::string leftover = dir.File(".config.vnx.~a1B2c3");
  const std::string live = dir.File(".config.vnx.~LiVe99");
  const std::string other = dir.File(".other.vnx.~a1B2c3");
  for (const auto& name : {leftover, live, other}) ASSERT_TRUE(WriteFileAtomic(name, "part"));
  const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ASSERT_TRUE(WriteFileAtomic(dir.File("config.vnx"), "whole"));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(live)) << "a writer still at work keeps its file";
  EXPECT_TRUE(fs::exists(other)) << "another file's temporary file is not this write's business";
  close(held);
}

TEST(SafeFile, ReadsAreBounded) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("hundred"), std::string(100, 'x')));
  std::string bytes = "kept", error;
  EXPECT_FALSE(ReadFileBytes(dir.File("hundred"), bytes, &error, 99));
  EXPECT_EQ(error, dir.File("hundred") + " ist größer als 99 Bytes; nichts gelesen");
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(ReadFileBytes(dir.File("hundred"), bytes, nullptr, 100));
  EXPECT_EQ(bytes.size(), 100u);
  // /proc tells no size: the bound holds while reading.
  EXPECT_FALSE(ReadFileBytes("/proc/self/maps", bytes, &error, 10));
  EXPECT_TRUE(ReadFileBytes("/proc/self/stat", bytes));
  EXPECT_FALSE(bytes.empty());
  EXPECT_FALSE(ReadFileBytes(dir.File("missing"), bytes, &error));
  EXPECT_EQ(error, dir.File("missing") + ": No such file or directory");
}

// The lock beside a shared file is taken only as a regular file of its own name.
TEST(SafeFile, ALockNameThatIsALinkIsNotFollowed) {
  TempDir dir;
  fs::create_symlink(dir.File("elsewhere"), dir.File("index.txt.lock"));
  { FileLock lock(dir.File("index.txt")); }
  EXPECT_FALSE(fs::exists(dir.File("elsewhere")));
  ASSERT_EQ(mkfifo(dir.File("fifo.lock").c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  { FileLock lock(dir.File("fifo")); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
