// Reading and writing the size lists' files in the binary object stream of the list control,
// and the window's load, add and delete steps over them.
#include "shaft_search/list_file.h"

#include "layout/disk_space.h"
#include "layout/program_directory.h"
#include "layout/text_writing.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cardan::shaft_search {

namespace fs = std::filesystem;

const SizeList kFlangeList{program_directory::kFlangeListFileName, "ComboBox_T_vil_flan"};
const SizeList kJointList{program_directory::kJointListFileName, "ComboBox_Harnir"};

const std::vector<std::string>& builtInItems(const SizeList& list) {
    static const std::vector<std::string> flanges{"T-120", "T-150", "T-180", "Т-200", "Гладкий"};
    static const std::vector<std::string> joints{"КрАЗ",  "КамАЗ", "ЗИЛ", "Импорт",
                                                 "БелАЗ", "УАЗ",   "ВАЗ"};
    return list.fileName == kJointList.fileName ? joints : flanges;
}

fs::path listFilePath(const fs::path& programDir, const SizeList& list) {
    return programDir / program_directory::kSettingsFolder / list.fileName;
}

namespace {

enum Tag : std::uint8_t {
    kNull = 0,
    kList = 1,
    kInt8 = 2,
    kInt16 = 3,
    kInt32 = 4,
    kExtended = 5,
    kString = 6,
    kIdent = 7,
    kFalse = 8,
    kTrue = 9,
    kBinary = 10,
    kSet = 11,
    kLString = 12,
    kNil = 13,
    kCollection = 14,
    kSingle = 15,
    kCurrency = 16,
    kDate = 17,
    kWString = 18,
    kInt64 = 19,
    kUtf8String = 20,
    kDouble = 21,
};

constexpr std::string_view kSignature = "TPF0";
constexpr std::string_view kClassName = "TComboBox";
constexpr std::string_view kItemsRecord = "Items.Strings";
// Lists and collections inside one another; a list control's records need two levels.
constexpr int kMaxDepth = 32;
// A list of sizes is a few hundred bytes and a few dozen items; a file far beyond that is
// not one, and would only cost memory and time when the search window opens.
constexpr std::uintmax_t kMaxFileBytes = 256u << 10;
constexpr std::size_t kMaxItems = 1000;
// How long a save waits for another program's save of the same list to end.
constexpr int kLockWaitMs = 5000;

// UTF-8 to UTF-16 code units; a malformed byte stands for itself as U+FFFD.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xF4) {
            const std::size_t need = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (i + need <= utf8.size()) {
                std::uint32_t value = c & (0x7F >> need);
                bool good = true;
                for (std::size_t k = 1; k < need && good; ++k) {
                    const auto next = static_cast<unsigned char>(utf8[i + k]);
                    good = (next & 0xC0) == 0x80;
                    value = (value << 6) | (next & 0x3F);
                }
                const std::uint32_t least = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (good && value >= least && value <= 0x10FFFF &&
                    !(value >= 0xD800 && value <= 0xDFFF)) {
                    cp = value;
                    length = need;
                }
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

// UTF-16 code units to UTF-8; a lone half of a surrogate pair becomes U+FFFD.
std::string fromUtf16(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            unit = 0xFFFD;
        }
        appendUtf8(out, unit);
    }
    return out;
}

// The single-byte strings of the stream are in the Russian Windows code page.
std::uint32_t fromCp1251(unsigned char c) {
    static const std::uint16_t kHigh[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    if (c < 0x80)
        return c;
    if (c >= 0xC0)
        return 0x0410 + (c - 0xC0);
    return kHigh[c - 0x80];
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putShort(std::string& out, std::string_view text) {
    out += static_cast<char>(text.size());
    out += text;
}

// The shortest string form of the stream: wide when UTF-16 is no longer than UTF-8, UTF-8
// when the text is not plain ASCII, else a single-byte string, long when over 255 bytes.
void putItem(std::string& out, std::string_view item) {
    const std::u16string wide = toUtf16(item);
    if (item.size() >= 2 * wide.size()) {
        out += static_cast<char>(kWString);
        putU32(out, static_cast<std::uint32_t>(wide.size()));
        for (char16_t unit : wide) {
            out += static_cast<char>(unit & 0xFF);
            out += static_cast<char>(unit >> 8);
        }
        return;
    }
    bool ascii = true;
    for (char c : item)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        out += static_cast<char>(kUtf8String);
        putU32(out, static_cast<std::uint32_t>(item.size()));
    } else if (item.size() > 255) {
        out += static_cast<char>(kLString);
        putU32(out, static_cast<std::uint32_t>(item.size()));
    } else {
        out += static_cast<char>(kString);
        out += static_cast<char>(item.size());
    }
    out += item;
}

struct Damaged {
    std::string reason;
};

// A cursor over the file's bytes; every read is checked against the end first.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t position() const { return pos_; }

    std::string_view take(std::uint64_t n) {
        if (n > bytes_.size() - pos_)
            throw Damaged{"длина за концом файла (байт " + std::to_string(pos_) + ")"};
        const std::string_view part = bytes_.substr(pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return part;
    }
    std::uint8_t byte() {
        if (pos_ >= bytes_.size())
            throw Damaged{"файл обрывается (байт " + std::to_string(pos_) + ")"};
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint8_t peek() {
        if (pos_ >= bytes_.size())
            throw Damaged{"файл обрывается (байт " + std::to_string(pos_) + ")"};
        return static_cast<std::uint8_t>(bytes_[pos_]);
    }
    std::uint32_t length() {
        const std::size_t at = pos_;
        const std::string_view raw = take(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(raw[static_cast<std::size_t>(i)]);
        if (v & 0x80000000u)
            throw Damaged{"отрицательная длина (байт " + std::to_string(at) + ")"};
        return v;
    }
    std::string_view shortString() { return take(byte()); }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// One value after its tag byte; strings go to `text` when it is given.
void readValue(Reader& in, std::uint8_t tag, int depth, std::string* text);

void readProperties(Reader& in, int depth, std::vector<std::string>* items, bool* haveItems);

std::uint8_t readTag(Reader& in) {
    return in.byte();
}

void readValue(Reader& in, std::uint8_t tag, int depth, std::string* text) {
    if (depth > kMaxDepth)
        throw Damaged{"слишком глубокая вложенность (байт " + std::to_string(in.position()) + ")"};
    switch (tag) {
    case kList:
        for (std::uint8_t next = readTag(in); next != kNull; next = readTag(in))
            readValue(in, next, depth + 1, nullptr);
        return;
    case kInt8:
        in.take(1);
        return;
    case kInt16:
        in.take(2);
        return;
    case kInt32:
    case kSingle:
        in.take(4);
        return;
    case kExtended:
        in.take(10);
        return;
    case kCurrency:
    case kDate:
    case kInt64:
    case kDouble:
        in.take(8);
        return;
    case kFalse:
    case kTrue:
    case kNil:
        return;
    case kIdent:
        in.shortString();
        return;
    case kString:
    case kLString: {
        const std::string_view raw = tag == kString ? in.shortString() : in.take(in.length());
        if (text) {
            text->clear();
            for (char c : raw)
                appendUtf8(*text, fromCp1251(static_cast<unsigned char>(c)));
        }
        return;
    }
    case kUtf8String: {
        // Malformed bytes are replaced, so that every item is sound UTF-8 for the list.
        const std::string_view raw = in.take(in.length());
        if (text)
            *text = fromUtf16(toUtf16(raw));
        return;
    }
    case kWString: {
        const std::uint64_t units = in.length();
        const std::string_view raw = in.take(units * 2);
        if (text) {
            std::u16string wide(raw.size() / 2, u'\0');
            for (std::size_t i = 0; i < wide.size(); ++i)
                wide[i] = static_cast<char16_t>(
                    static_cast<std::uint8_t>(raw[2 * i]) |
                    (static_cast<std::uint16_t>(static_cast<std::uint8_t>(raw[2 * i + 1])) << 8));
            *text = fromUtf16(wide);
        }
        return;
    }
    case kBinary:
        in.take(in.length());
        return;
    case kSet:
        while (!in.shortString().empty()) {
        }
        return;
    case kCollection:
        for (std::uint8_t next = readTag(in); next != kNull; next = readTag(in)) {
            if (next == kInt8 || next == kInt16 || next == kInt32) {
                readValue(in, next, depth + 1, nullptr);
                next = readTag(in);
            }
            if (next != kList)
                throw Damaged{"элемент коллекции без начала (байт " +
                              std::to_string(in.position() - 1) + ")"};
            readProperties(in, depth + 1, nullptr, nullptr);
        }
        return;
    default:
        throw Damaged{"неизвестный тип значения " + std::to_string(tag) + " (байт " +
                      std::to_string(in.position() - 1) + ")"};
    }
}

void readProperties(Reader& in, int depth, std::vector<std::string>* items, bool* haveItems) {
    if (depth > kMaxDepth)
        throw Damaged{"слишком глубокая вложенность (байт " + std::to_string(in.position()) + ")"};
    for (std::string_view name = in.shortString(); !name.empty(); name = in.shortString()) {
        const std::uint8_t tag = readTag(in);
        if (items == nullptr || name != kItemsRecord) {
            readValue(in, tag, depth + 1, nullptr);
            continue;
        }
        if (tag != kList)
            throw Damaged{"список строк записан не списком"};
        std::vector<std::string> read;
        for (std::uint8_t next = readTag(in); next != kNull; next = readTag(in)) {
            if (read.size() == kMaxItems)
                throw Damaged{"в списке больше " + std::to_string(kMaxItems) + " строк (байт " +
                              std::to_string(in.position() - 1) + ")"};
            if (next != kString && next != kLString && next != kWString && next != kUtf8String)
                throw Damaged{"в списке строк значение не строка (байт " +
                              std::to_string(in.position() - 1) + ")"};
            std::string item;
            readValue(in, next, depth + 1, &item);
            read.push_back(std::move(item));
        }
        *items = std::move(read);
        *haveItems = true;
    }
}

std::string systemReason(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case EROFS:
        return "диск доступен только для чтения";
    case ENOENT:
        return "нет папки";
    default:
        return std::generic_category().message(code);
    }
}

// The file a list file's name stands for: a link (an office's Settings/ComboBox_Harnir.dat
// linked to a shared list) is followed to its target, so that saving updates the shared file
// and leaves the link a link. A link to a missing file names the file to be made.
fs::path throughLinks(const fs::path& file) {
    fs::path path = file;
    // As many links in a row as the system itself follows.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)) || error)
            break;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
    }
    return path;
}

} // namespace

std::string encodeListFile(std::string_view objectName, const std::vector<std::string>& items) {
    std::string out(kSignature);
    putShort(out, kClassName);
    putShort(out, objectName.substr(0, 255));
    putShort(out, kItemsRecord);
    out += static_cast<char>(kList);
    for (const std::string& item : items)
        putItem(out, item);
    out += static_cast<char>(kNull); // end of the list
    out += static_cast<char>(kNull); // end of properties
    out += static_cast<char>(kNull); // end of children
    return out;
}

ListRead decodeListFile(std::string_view bytes, std::string_view fileName) {
    ListRead result;
    try {
        if (bytes.size() > kMaxFileBytes)
            throw Damaged{"слишком большой для списка"};
        Reader in(bytes);
        if (in.take(std::min<std::size_t>(kSignature.size(), bytes.size())) != kSignature)
            throw Damaged{"нет подписи TPF0"};
        in.shortString(); // class name
        in.shortString(); // object name
        std::vector<std::string> items;
        bool haveItems = false;
        readProperties(in, 0, &items, &haveItems);
        if (in.byte() != 0)
            throw Damaged{"у списка не может быть вложенных объектов"};
        if (!in.atEnd())
            throw Damaged{"лишние данные после конца списка (байт " +
                          std::to_string(in.position()) + ")"};
        result.items = std::move(items);
    } catch (const Damaged& damage) {
        static_cast<Outcome&>(result) =
            Outcome::failed("Файл " + std::string(fileName) + " повреждён: " + damage.reason + ".");
    }
    return result;
}

ListRead readListFile(const fs::path& file) {
    const std::string name = file.filename().string();
    ListRead result;
    auto failed = [&result](std::string message) {
        static_cast<Outcome&>(result) = Outcome::failed(std::move(message));
        return result;
    };
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) {
        result.missing = true;
        return failed("Не найден файл: " + name + ".");
    }
    if (error || !fs::is_regular_file(status)) {
        return failed("Файл " + name + " не читается: это не файл.");
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        return failed("Файл " + name + " повреждён: слишком большой для списка.");
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return failed("Файл " + name + " не читается.");
    }
    // A file that grew meanwhile is not a list written whole.
    if (in.peek() != std::char_traits<char>::eof()) {
        return failed("Файл " + name + " меняется другой программой; повторите.");
    }
    return decodeListFile(bytes, name);
}

Outcome writeListFile(const fs::path& listFile, std::string_view objectName,
                      const std::vector<std::string>& items) {
    // The new file is made beside the real one and renamed onto it.
    const fs::path file = throughLinks(listFile);
    const std::string name = listFile.filename().string();
    auto failed = [&](int code) {
        if (isOutOfSpace(code))
            return Outcome::failed(outOfSpaceMessage(file.u8string()));
        return Outcome::failed("Не удалось записать файл " + name + ": " + systemReason(code) +
                               ".");
    };
    if (items.size() > kMaxItems)
        return Outcome::failed("Файл " + name + " не записан: в списке больше " +
                               std::to_string(kMaxItems) + " строк.");
    const std::string bytes = encodeListFile(objectName, items);
    if (bytes.size() > kMaxFileBytes)
        return Outcome::failed("Файл " + name + " не записан: список слишком большой.");
    std::string temp = (file.parent_path() / ("." + name + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failed(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.c_str());
            return failed(code);
        }
        written += static_cast<std::size_t>(n);
    }
    // The list file is read by others: the usual permissions, not mkstemp's private ones.
    (void)::fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return failed(code);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return failed(code);
    }
    const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return Outcome::done();
}

ListsLoad loadSizeLists(const fs::path& programDir) {
    ListsLoad load;
    auto stop = [&load](std::string message) {
        static_cast<Outcome&>(load) = Outcome::stopped(std::move(message));
        return load;
    };
    ListRead flanges = readListFile(listFilePath(programDir, kFlangeList));
    if (flanges.missing)
        return stop("Не найден файл: ComboBox_T_vil_flan.dat.\nСписок фланцев "
                    "останется старым.\nВы можете снова дополнить.");
    if (!flanges.isDone())
        return stop(flanges.message + "\nСписок фланцев останется старым.");
    load.flangeItems = std::move(flanges.items);
    ListRead joints = readListFile(listFilePath(programDir, kJointList));
    if (joints.missing)
        return stop("Не найден файл: ComboBox_Harnir.dat.\nСписок шарниров "
                    "останется старым.\nВы можете снова дополнить.");
    if (!joints.isDone())
        return stop(joints.message + "\nСписок шарниров останется старым.");
    load.jointItems = std::move(joints.items);
    return load;
}

namespace {

// Two programs on one program directory save the same list: the lock file beside the list
// lets one of them at a time read, change and write it. The lock file is removed by the
// holder before it lets go; a program that locked a file already removed takes a new one.
class ListLock {
  public:
    explicit ListLock(const fs::path& list)
        : path_(list.parent_path() / ("." + list.filename().string() + ".lock")) {}
    ~ListLock() {
        if (fd_ >= 0) {
            ::unlink(path_.c_str());
            ::close(fd_);
        }
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

    // 0 once held; else the system's error code, or EWOULDBLOCK after waiting in vain.
    int acquire() {
        for (int waited = 0;;) {
            const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0)
                return errno;
            while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kLockWaitMs) {
                    const int code = errno == EINTR ? EWOULDBLOCK : errno;
                    ::close(fd);
                    return code;
                }
                ::usleep(10000);
                waited += 10;
            }
            struct stat held = {};
            struct stat named = {};
            if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd_ = fd;
                return 0;
            }
            ::close(fd); // the holder before us removed it: lock the new one
        }
    }

  private:
    fs::path path_;
    int fd_ = -1;
};

// This program's change to a list: an item added at the end, or one of the items of that
// text deleted (the `occurrence`th of them, counted from 0, as the list showed it).
struct ListChange {
    bool add = true;
    std::string item;
    std::size_t occurrence = 0;
};

// Applies the change to the items as the file holds them now; false when there is nothing
// to change (the item to delete is gone already).
bool apply(const ListChange& change, std::vector<std::string>& items) {
    if (change.add) {
        items.push_back(change.item);
        return true;
    }
    std::vector<std::size_t> equal;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == change.item)
            equal.push_back(i);
    if (equal.empty())
        return false;
    items.erase(items.begin() +
                static_cast<std::ptrdiff_t>(equal[std::min(change.occurrence, equal.size() - 1)]));
    return true;
}

// Saving re-reads the file under the lock and applies this program's change to what is
// there now, so that another program's change saved meanwhile is kept. Without a file the
// change goes to the list as this window shows it; a file that cannot be read is left as
// it is and the change is not saved.
ListEdit save(const std::vector<std::string>& shownBefore, const ListChange& change,
              const fs::path& programDir, const SizeList& list) {
    ListEdit edit;
    edit.changed = true;
    // The lock stands beside the real file, so that program directories sharing one list
    // through links take turns on it too.
    const fs::path file = throughLinks(listFilePath(programDir, list));
    const std::string name(list.fileName);
    ListLock lock(file);
    if (const int code = lock.acquire(); code != 0) {
        static_cast<Outcome&>(edit) = Outcome::failed(
            code == EWOULDBLOCK ? "Файл " + name + " сохраняет другая программа; повторите."
            : isOutOfSpace(code)
                ? outOfSpaceMessage(file.u8string())
                : "Не удалось записать файл " + name + ": " + systemReason(code) + ".");
        return edit;
    }
    ListRead now = readListFile(file);
    if (!now.isDone() && !now.missing) {
        static_cast<Outcome&>(edit) = Outcome::failed(
            now.message + "\nИзменение списка не сохранено, файл оставлен как был.");
        return edit;
    }
    std::vector<std::string> items = now.missing ? shownBefore : std::move(now.items);
    if (apply(change, items)) {
        if (const Outcome written =
                writeListFile(listFilePath(programDir, list), list.objectName, items);
            !written.isDone()) {
            static_cast<Outcome&>(edit) = written;
            return edit;
        }
    }
    edit.saved = true;
    edit.savedMessage = "Данные сохранены в файле " + name + ".";
    return edit;
}

} // namespace

ListEdit addSize(std::vector<std::string>& items, const std::string& typed,
                 const fs::path& programDir, const SizeList& list) {
    if (typed.empty())
        return {Outcome::stopped("Вы не ввели размерность !"), false, false, {}};
    const std::vector<std::string> before = items;
    items.push_back(typed);
    return save(before, ListChange{true, typed, 0}, programDir, list);
}

ListEdit deleteSize(std::vector<std::string>& items, int selectedIndex, const fs::path& programDir,
                    const SizeList& list) {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size()))
        return {Outcome::stopped("Вы не выбрали размерность !"), false, false, {}};
    const std::vector<std::string> before = items;
    const auto chosen = items.begin() + selectedIndex;
    const ListChange change{false, *chosen,
                            static_cast<std::size_t>(std::count(items.begin(), chosen, *chosen))};
    items.erase(chosen);
    return save(before, change, programDir, list);
}

} // namespace cardan::shaft_search
