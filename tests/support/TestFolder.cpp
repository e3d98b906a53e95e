#include "TestFolder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace varnex::test {

TempDir::TempDir() {
  const auto base = std::filesystem::temp_directory_path();
  std::mt19937_64 random(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::random_device{}());
  // create_directory is false for a folder that is there already: another name then.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("varnex-test-" + std::to_string(random() % 1000000000000ull));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      // Private, as mkdtemp makes it; tests that run a part as another user open it themselves.
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec);
      path_ = candidate.generic_string() + "/";
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace varnex::test
