// Writing a file whole or not at all. A rename within one folder replaces the target in
// one step, so a reader (or a crash) sees either the old file or the complete new one,
// never a cut document.
#include "layout/whole_file.h"

#include "layout/disk_space.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace cardan {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "«" + path.u8string() + "»";
}

// What the system said, in the words an engineer acts on.
std::string reasonFor(int error, const fs::path& folder) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "нет прав на запись в папку " + quoted(folder);
    case EROFS:
        return "папка " + quoted(folder) + " только для чтения";
    case ENOENT:
    case ENOTDIR:
        return "папка " + quoted(folder) + " не найдена";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case EISDIR:
        return "по этому пути находится папка";
    case EIO:
        return "ошибка ввода-вывода на диске";
    default:
        return "ошибка системы " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

// A failure for lack of room carries the shared message whole; the others a reason.
Outcome failure(int error, const fs::path& target) {
    if (isOutOfSpace(error))
        return Outcome::failed(outOfSpaceMessage(target.u8string()));
    return Outcome::failed(reasonFor(error, target.parent_path()));
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A fresh temporary file beside the target, hidden by its leading dot, its name short
// whatever the target's length; O_EXCL so that two reports written at once never share one.
int createTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / (".save." + std::to_string(::getpid()) + "." +
                                            std::to_string(counter++) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

Outcome writeWholeFile(const std::string& path, const std::string& bytes) {
    fs::path target = fs::u8path(path);
    if (target.filename().empty())
        return Outcome::failed("не указано имя файла");
    // A link to an existing report is saved through: the real file gets the new document
    // and the link stays a link, as a word processor saving over it would leave them.
    std::error_code linkError;
    if (fs::is_symlink(target, linkError) && fs::exists(target, linkError)) {
        const fs::path real = fs::canonical(target, linkError);
        if (!linkError)
            target = real;
    }
    if (target.parent_path().empty())
        target = fs::path(".") / target;
    const fs::path folder = target.parent_path();

    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Outcome::failed(reasonFor(EISDIR, folder));
        // The rename would replace a file the user protected; a word processor refuses too.
        if (::access(target.c_str(), W_OK) != 0)
            return Outcome::failed("файл защищён от записи");
    }

    fs::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return failure(errno, target);
    // A file saved over keeps the permissions its owner gave it.
    if (existing.st_mode != 0)
        (void)::fchmod(fd, existing.st_mode & 07777);

    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return failure(error, target);
    }

    // The new name reaches the disk with the folder; a failure here loses nothing written.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return Outcome::done();
}

} // namespace cardan
