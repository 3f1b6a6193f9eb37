// A small disk of the test's own: a 256 KiB memory file system mounted on a temporary
// folder, which a test fills to the last byte or makes read-only. Only the administrator
// may mount one; elsewhere `whyNot()` says why, for the test to skip with.
#pragma once

#include "temp_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace cardan::fixtures {

class SmallDisk {
  public:
    SmallDisk() {
        if (::geteuid() != 0) {
            whyNot_ = "mounting a small disk needs the administrator";
            return;
        }
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            whyNot_ = std::string("cannot mount a small disk: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& relative) const { return dir_ / relative; }
    // The file that takes up the room; not one of the test's files.
    std::filesystem::path filler() const { return dir_ / ".filler"; }

    // Takes up every byte left, in blocks and then byte by byte, and then gives back
    // `leave` bytes (whole blocks).
    void fill(off_t leave = 0) const {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        if (leave > 0)
            (void)::ftruncate(fd, size > leave ? size - leave : 0);
        ::close(fd);
    }
    // Gives the room back.
    void makeRoom() const {
        std::error_code ignored;
        std::filesystem::remove(filler(), ignored);
    }
    // Nobody, the administrator included, writes on it from now on.
    bool makeReadOnly() const {
        return ::mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                       "size=256k") == 0;
    }

  private:
    TempDir dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

} // namespace cardan::fixtures
