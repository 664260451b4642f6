#pragma once
// A new folder of its own under the system's temporary folder, for one test or suite. The object
// owns the folder and everything put in it; both are removed in the destructor.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

class TempFolder {
  public:
    explicit TempFolder(std::string_view prefix = "monitor-test-") {
        static std::atomic<unsigned> counter{0};
        std::mt19937_64 random(
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            std::random_device{}());
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    (std::string(prefix) + std::to_string(random()) + "-" + std::to_string(counter++));
            if (std::filesystem::create_directory(path_)) return;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};
