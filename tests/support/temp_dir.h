// A fresh directory under the system's temporary folder for one test, removed afterwards,
// so tests never touch the engineer's program directory.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace cardan::fixtures {

class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in the buffer itself and creates the folder in one
        // step, so two tests running side by side never get the same name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cardan-testXXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder under " + pattern);
        // path_ is set only after mkdtemp succeeds; when it fails, the constructor throws and no
        // destructor runs.
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing, and any leftover the removal
        // could not delete is simply left behind.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty iterator range and so an empty string, with no
    // error raised.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    // Parent folders are created first, so a test can write a deep path such as
    // "Temp/install-staging/..." straight into a new, empty directory.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace cardan::fixtures
