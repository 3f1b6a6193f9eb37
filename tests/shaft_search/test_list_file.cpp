// The size lists' files: the exact bytes of the object stream for Latin, Cyrillic and long
// items, a round trip, foreign records skipped by their tag, damaged files refused whole
// with a message naming the file (at every point of truncation too), missing files, the
// window's load order, and adding and deleting sizes through a temporary file.
#include "shaft_search/list_file.h"
#include "temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cardan;
using namespace cardan::shaft_search;
using fixtures::readFile;
using fixtures::TempDir;
using fixtures::writeFile;
namespace fs = std::filesystem;

namespace {

using Items = std::vector<std::string>;

// Each int is cast to char, so values 128..255 give the raw byte of that value; this lets tests
// spell exact stream bytes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Concatenates text times times; with times ≤ 0 it gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The head of every list file written for the flange list, up to the item list's tag.
const std::string kFlangeHead = std::string("TPF0") +
                                "\x09"
                                "TComboBox" +
                                "\x13" + "ComboBox_T_vil_flan" +
                                "\x0D"
                                "Items.Strings" +
                                "\x01";
// Three zero bytes close the item list, the object's properties and its children, in that order.
const std::string kEnd = bytes({0, 0, 0}); // end of the list, of properties, of children

// The expected stream is kFlangeHead, then each item with its tag and length, then kEnd. The
// built-in flange items come in the order T-120, T-150, T-180, Т-200, Гладкий.
TEST(ListFileBytes, BuiltInFlangeSizesInTheirShortestForms) {
    const std::string expected =
        kFlangeHead + //
        "\x06\x05"
        "T-120" + // Latin: a short string
        "\x06\x05"
        "T-150" + //
        "\x06\x05"
        "T-180" +                             //
        bytes({20, 6, 0, 0, 0, 0xD0, 0xA2}) + // Cyrillic Т: UTF-8 is shorter than UTF-16
        "-200" +                              //
        bytes({18, 7, 0, 0, 0,                // all Cyrillic: UTF-16 is as short
               0x13, 0x04, 0x3B, 0x04, 0x30, 0x04, 0x34, 0x04, 0x3A, 0x04, 0x38, 0x04, 0x39,
               0x04}) +
        kEnd;
    EXPECT_EQ(encodeListFile("ComboBox_T_vil_flan", builtInItems(kFlangeList)), expected);
}

// A short string has one length byte, so 255 is its last length. At 256 the long form is used,
// with a four-byte little-endian length: 0, 1, 0, 0 reads as 256. A wide string counts UTF-16
// units, so the character outside the basic plane counts 2.
TEST(ListFileBytes, TheTagRuleAtItsEdges) {
    struct Case {
        const char* name;
        std::string item;
        std::string encoded;
    };
    const std::string x255(255, 'x'), x256(256, 'x');
    const Case cases[] = {
        {"255 ASCII bytes: short string", x255, "\x06\xFF" + x255},
        {"256 ASCII bytes: long string", x256, bytes({12, 0, 1, 0, 0}) + x256},
        {"long Cyrillic-led text: UTF-8", "Ж" + x256, bytes({20, 2, 1, 0, 0, 0xD0, 0x96}) + x256},
        {"joint size КрАЗ: UTF-16", "КрАЗ",
         bytes({18, 4, 0, 0, 0, 0x1A, 0x04, 0x40, 0x04, 0x10, 0x04, 0x17, 0x04})},
        {"outside the basic plane: a surrogate pair", "\xF0\x9F\x98\x80",
         bytes({18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE})},
        {"empty text: a wide string of none", "", bytes({18, 0, 0, 0, 0})},
        {"apostrophe, per-cent, underscore", "O'1%_", std::string("\x06\x05") + "O'1%_"},
    };
    // Each edge is checked twice: as exact bytes, and as a round trip that must give back the item
    // unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(encodeListFile("ComboBox_T_vil_flan", {c.item}), kFlangeHead + c.encoded + kEnd)
            << c.name;
        const ListRead back =
            decodeListFile(encodeListFile("ComboBox_T_vil_flan", {c.item}), "x.dat");
        ASSERT_TRUE(back.isDone()) << c.name << ": " << back.message;
        EXPECT_EQ(back.items, Items{c.item}) << c.name;
    }
}

// Covers an empty list, duplicates, surrounding spaces, a tab and a 70000-character Cyrillic item.
// That last item is 140000 bytes in UTF-16, still under the size the reader accepts.
TEST(ListFileBytes, RoundTrip) {
    const std::vector<Items> cases = {
        {},
        builtInItems(kFlangeList),
        builtInItems(kJointList),
        {"T-250", "T-250", " пробел ", "ё", repeat("я", 70000), "Ω≈ç√∫", "\t"},
    };
    for (const Items& items : cases) {
        const ListRead back = decodeListFile(encodeListFile("ComboBox_Harnir", items), "f.dat");
        ASSERT_TRUE(back.isDone()) << back.message;
        EXPECT_EQ(back.items, items);
    }
}

// A file as the original control writes it, with every kind of value around the items.
std::string fileWithForeignRecords() {
    // A record is one length byte, the name, then the value starting with its tag. Names must stay
    // under 256 bytes for the cast to hold.
    auto record = [](const std::string& name, const std::string& value) {
        return static_cast<char>(name.size()) + name + value;
    };
    // The object's class and name, then property records directly: unlike kFlangeHead, the items
    // are not the first property here.
    std::string f = std::string("TPF0") +
                    "\x09"
                    "TComboBox" +
                    "\x0F"
                    "ComboBox_Harnir";
    f += record("Left", bytes({3, 0x10, 0x02}));
    f += record("Top", bytes({2, 8}));
    f += record("Width", bytes({4, 0x91, 0, 0, 0}));
    f += record("Font.Charset", std::string("\x07\x0F") + "DEFAULT_CHARSET");
    f += record("Font.Color", std::string("\x07\x0C") + "clWindowText");
    f += record("Font.Name", std::string("\x06\x06") + "Tahoma");
    f += record("Font.Style", std::string("\x0B\x06") + "fsBold" +
                                  "\x08"
                                  "fsItalic" +
                                  bytes({0}));
    f += record("ParentFont", bytes({8}));
    f += record("Visible", bytes({9}));
    f += record("Hint", bytes({12, 3, 0, 0, 0, 'a', 'b', 'c'}));
    // The items mix the single-byte, wide, UTF-8 and long forms, so the reader must decode each
    // form inside the list and not just skip it.
    f += record("Items.Strings",
                bytes({1,    6,    1,  'A', 6, 3, 0xCA, 0xF0, 0xC0, 18, 2, 0, 0, 0, 0x17, 0x04,
                       0x18, 0x04, 20, 2,   0, 0, 0,    0xD0, 0x96, 12, 1, 0, 0, 0, 'z',  0}));
    f += record("Text", bytes({18, 1, 0, 0, 0, 0x41, 0}));
    f += record("ItemIndex", bytes({2, 0xFF}));
    f += record("Ratio", bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    f += record("Blob", bytes({10, 3, 0, 0, 0, 1, 2, 3}));
    f += record("Nothing", bytes({13}));
    f += record("Single", bytes({15, 0, 0, 0x80, 0x3F}));
    f += record("Money", bytes({16, 1, 2, 3, 4, 5, 6, 7, 8}));
    f += record("When", bytes({17, 1, 2, 3, 4, 5, 6, 7, 8}));
    f += record("Big", bytes({19, 1, 2, 3, 4, 5, 6, 7, 8}));
    f += record("Ratio2", bytes({21, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A list nested in a list, so skipping must follow the depth and not stop at the first end
    // byte.
    f += record("Nested", bytes({1, 1, 2, 5, 0, 6, 1, 'q', 0}));
    // A collection: one item with an order value, one without.
    f += record("Columns", bytes({14, 2, 0, 1, 5, 'W', 'i', 'd', 't', 'h', 2, 40, 0, 1, 0, 0}));
    f += record("TabOrder", bytes({2, 3}));
    // The end of the properties and the end of the children; after them there must be nothing.
    f += bytes({0, 0});
    return f;
}

TEST(ListFileRead, TakesOnlyTheItemsAndSkipsEveryOtherRecordByItsTag) {
    // Every record that is not Items.Strings, whatever its tag, is passed over, and only the five
    // strings of the item list are returned.
    const ListRead read = decodeListFile(fileWithForeignRecords(), "ComboBox_Harnir.dat");
    ASSERT_TRUE(read.isDone()) << read.message;
    // Single-byte strings are in the Russian Windows code page: КрА.
    EXPECT_EQ(read.items, (Items{"A", "КрА", "ЗИ", "Ж", "z"}));
}

// Text the list could not show is mended to U+FFFD, so every item read is sound UTF-8.
TEST(ListFileRead, UnsoundTextIsMended) {
    const std::string file = kFlangeHead + bytes({20, 3, 0, 0, 0, 'a', 0xFF, 0xD0}) + // bad UTF-8
                             bytes({18, 2, 0, 0, 0, 0x00, 0xD8, 0x41, 0x00}) + // lone surrogate
                             bytes({6, 1, 0x98}) + kEnd; // a hole in the code page
    const ListRead read = decodeListFile(file, "f.dat");
    ASSERT_TRUE(read.isDone()) << read.message;
    // Each unusable unit becomes one U+FFFD: the 0xFF and the cut-off 0xD0 give two, and the lone
    // surrogate gives one before "A".
    EXPECT_EQ(read.items, (Items{"a\uFFFD\uFFFD", "\uFFFDA", "\uFFFD"}));
}

// An object with only a Top property and no Items.Strings record is read as an empty list, not
// refused.
TEST(ListFileRead, WithoutItemsTheListIsEmpty) {
    const std::string file = std::string("TPF0") +
                             "\x09"
                             "TComboBox" +
                             "\x01"
                             "C" +
                             "\x03" + "Top" + bytes({2, 8, 0, 0});
    const ListRead read = decodeListFile(file, "C.dat");
    ASSERT_TRUE(read.isDone()) << read.message;
    EXPECT_TRUE(read.items.empty());
}

struct DamageCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

TEST(ListFileRead, DamagedFilesAreRefusedWholeNamingTheFile) {
    const std::string head = kFlangeHead;
    // Up to the first property record.
    const std::string props = kFlangeHead.substr(0, kFlangeHead.size() - 15);
    // A property whose value opens 100000 nested lists. The reader refuses it at a bounded depth
    // instead of following every level.
    std::string deep = props + "\x04"
                               "Deep";
    deep += std::string(100000, '\x01');
    // kFlangeHead is 49 bytes, so a tag right after it is at byte 49. The positions follow from
    // there: a cut item's data would start at 49 + 2 = 51, and the 1001st empty item's tag at 49 +
    // 1000 × 2 = 2049.
    const DamageCase cases[] = {
        {"no signature", "TPF1" + kFlangeHead.substr(4) + kEnd, "нет подписи TPF0"},
        {"empty file", "", "нет подписи TPF0"},
        {"unknown tag",
         props +
             "\x04"
             "Left" +
             bytes({22, 0, 0, 0}),
         "неизвестный тип значения 22 (байт 39)"},
        {"length past the end", head + bytes({12, 0xE8, 3, 0, 0, 'a'}) + kEnd,
         "длина за концом файла (байт 54)"},
        {"negative length", head + bytes({20, 0xFF, 0xFF, 0xFF, 0xFF}) + kEnd,
         "отрицательная длина (байт 50)"},
        {"wide count past the end", head + bytes({18, 0xFF, 0xFF, 0xFF, 0x7F, 0x41}) + kEnd,
         "длина за концом файла (байт 54)"},
        {"deep nesting", deep, "слишком глубокая вложенность (байт 72)"},
        {"not a string in the items", head + bytes({2, 5}) + kEnd,
         "в списке строк значение не строка (байт 49)"},
        {"items not a list",
         kFlangeHead.substr(0, kFlangeHead.size() - 1) + bytes({6, 1, 'a'}) + bytes({0, 0}),
         "список строк записан не списком"},
        {"a child object", head + bytes({0, 0, 9}), "у списка не может быть вложенных объектов"},
        {"bytes after the end", head + kEnd + "x", "лишние данные после конца списка (байт 52)"},
        {"cut in the middle", head + bytes({6, 5}) + "T-1", "длина за концом файла (байт 51)"},
        // 8 million empty items would cost gigabytes in the list; 1001 are already no list
        // of sizes.
        {"1001 empty items", head + repeat(bytes({6, 0}), 1001) + kEnd,
         "в списке больше 1000 строк (байт 2049)"},
        {"one item past the size of a list",
         head + bytes({12, 0xF4, 0, 4, 0}) + std::string(0x400F4 - 60, 'x') + kEnd,
         "слишком большой для списка"},
        {"16 MB of empty items", head + repeat(bytes({6, 0}), 8 << 20) + kEnd,
         "слишком большой для списка"},
    };
    // Each refusal has no items and a message of the form "Файл <name> повреждён: <reason>."; the
    // file name is the one passed in.
    for (const DamageCase& c : cases) {
        const ListRead read = decodeListFile(c.bytes, "ComboBox_T_vil_flan.dat");
        EXPECT_FALSE(read.isDone()) << c.name;
        EXPECT_TRUE(read.items.empty()) << c.name;
        EXPECT_EQ(read.message,
                  "Файл ComboBox_T_vil_flan.dat повреждён: " + std::string(c.reason) + ".")
            << c.name;
    }
}

// These are the largest inputs still read: 1000 items, and a single item of 0x40000 − 60 bytes.
// Sixty bytes leaves room for the 49-byte head, the 5-byte tag and length, and the 3 end bytes.
TEST(ListFileRead, ListsUpToTheLimitsAreRead) {
    const Items thousand(1000, "T-250");
    const ListRead read = decodeListFile(encodeListFile("ComboBox_T_vil_flan", thousand), "f.dat");
    ASSERT_TRUE(read.isDone()) << read.message;
    EXPECT_EQ(read.items, thousand);
    const Items big{std::string(0x40000 - 60, 'x')};
    ASSERT_LE(encodeListFile("ComboBox_T_vil_flan", big).size(), 0x40000u);
    EXPECT_TRUE(decodeListFile(encodeListFile("ComboBox_T_vil_flan", big), "f.dat").isDone());
}

// Every prefix of a readable file, from empty up to one byte short, is refused with the named-file
// message. No cut point ends up as a shorter valid list.
TEST(ListFileRead, EveryTruncationIsRefused) {
    for (const std::string& whole :
         {fileWithForeignRecords(),
          encodeListFile("ComboBox_T_vil_flan", builtInItems(kFlangeList))}) {
        ASSERT_TRUE(decodeListFile(whole, "f.dat").isDone());
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const ListRead read = decodeListFile(whole.substr(0, length), "f.dat");
            EXPECT_FALSE(read.isDone()) << "cut at " << length;
            EXPECT_EQ(read.message.rfind("Файл f.dat повреждён: ", 0), 0u) << read.message;
        }
    }
}

// Each test gets its own temporary program directory with an empty Settings folder.
class ListFiles : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir / "Settings"); }
    // listFilePath puts each list at Settings/<control name>.dat, as PathsUnderSettings pins down.
    fs::path flangeFile() const { return listFilePath(dir.path(), kFlangeList); }
    fs::path jointFile() const { return listFilePath(dir.path(), kJointList); }
    // Sorted directory names, used to prove that no temporary or lock file stays beside the list.
    Items filesIn(const fs::path& folder) const {
        Items names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

TEST_F(ListFiles, PathsUnderSettings) {
    EXPECT_EQ(flangeFile(), dir.path() / "Settings" / "ComboBox_T_vil_flan.dat");
    EXPECT_EQ(jointFile(), dir.path() / "Settings" / "ComboBox_Harnir.dat");
}

// Saving twice leaves just the list file, with the second list in it, and mode 0644.
TEST_F(ListFiles, WrittenThroughATemporaryFileAndReadBack) {
    ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", {"T-250"}).isDone());
    ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", {"T-250", "Т-300"}).isDone());
    EXPECT_EQ(filesIn(dir / "Settings"), Items{"ComboBox_T_vil_flan.dat"});
    // The file's permission bits are checked after a temporary file has replaced it.
    struct stat st {};
    ::stat(flangeFile().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const ListRead read = readListFile(flangeFile());
    ASSERT_TRUE(read.isDone()) << read.message;
    EXPECT_EQ(read.items, (Items{"T-250", "Т-300"}));
}

// Without the Settings folder the write fails, its message names the file, and no folder is
// created to make it succeed.
TEST_F(ListFiles, AFailedWriteLeavesNothingAndNamesTheFile) {
    fs::remove_all(dir / "Settings");
    const Outcome written = writeListFile(flangeFile(), "ComboBox_T_vil_flan", {"a"});
    EXPECT_TRUE(written.isFailed());
    EXPECT_EQ(written.message, "Не удалось записать файл ComboBox_T_vil_flan.dat: нет папки.");
    EXPECT_FALSE(fs::exists(dir / "Settings"));
}

// Three different refusals: a missing file sets missing, a directory is "не файл", and an
// oversized file is refused as damaged.
TEST_F(ListFiles, ReadingRefusesWhatIsNotAListFile) {
    const ListRead missing = readListFile(flangeFile());
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.isDone());
    fs::create_directories(flangeFile());
    const ListRead folder = readListFile(flangeFile());
    EXPECT_FALSE(folder.isDone());
    EXPECT_FALSE(folder.missing);
    EXPECT_EQ(folder.message, "Файл ComboBox_T_vil_flan.dat не читается: это не файл.");
    fs::remove(flangeFile());
    // A huge file is refused before anything is read into memory.
    { std::ofstream(flangeFile(), std::ios::binary) << "TPF0"; }
    // The file only starts with the signature and is grown to 2^31 bytes. It is refused by its
    // size alone, before it is read into memory.
    fs::resize_file(flangeFile(), std::uintmax_t{1} << 31);
    const ListRead huge = readListFile(flangeFile());
    EXPECT_FALSE(huge.isDone());
    EXPECT_EQ(huge.message, "Файл ComboBox_T_vil_flan.dat повреждён: слишком большой для списка.");
}

const std::string kFlangeMissing = "Не найден файл: ComboBox_T_vil_flan.dat.\nСписок фланцев "
                                   "останется старым.\nВы можете снова дополнить.";
const std::string kJointMissing = "Не найден файл: ComboBox_Harnir.dat.\nСписок шарниров "
                                  "останется старым.\nВы можете снова дополнить.";

// loadSizeLists reads the flange file first. A missing or damaged flange file stops it before the
// joint file is looked at. An empty optional means that list keeps its current items.
TEST_F(ListFiles, LoadingOrder) {
    // Both missing: only the flange message, the lists keep their items.
    ListsLoad load = loadSizeLists(dir.path());
    EXPECT_EQ(load.message, kFlangeMissing);
    EXPECT_FALSE(load.flangeItems);
    EXPECT_FALSE(load.jointItems);

    // The joint file alone is not looked at either.
    ASSERT_TRUE(writeListFile(jointFile(), "ComboBox_Harnir", {"МАЗ"}).isDone());
    load = loadSizeLists(dir.path());
    EXPECT_EQ(load.message, kFlangeMissing);
    EXPECT_FALSE(load.jointItems);

    // Flange file present, joint file missing: the flange list is read, the joint notice.
    fs::remove(jointFile());
    ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", {"T-250"}).isDone());
    load = loadSizeLists(dir.path());
    EXPECT_EQ(load.message, kJointMissing);
    EXPECT_EQ(load.flangeItems, Items{"T-250"});
    EXPECT_FALSE(load.jointItems);

    // Both present: both read, nothing shown.
    ASSERT_TRUE(writeListFile(jointFile(), "ComboBox_Harnir", {"МАЗ"}).isDone());
    load = loadSizeLists(dir.path());
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(load.flangeItems, Items{"T-250"});
    EXPECT_EQ(load.jointItems, Items{"МАЗ"});

    // A damaged flange file: its message, neither list changes.
    writeFile(flangeFile(), "TPF0\x09TComboBox");
    load = loadSizeLists(dir.path());
    ASSERT_TRUE(load.isStopped());
    EXPECT_EQ(load.message, "Файл ComboBox_T_vil_flan.dat повреждён: файл обрывается (байт "
                            "14).\nСписок фланцев останется старым.");
    EXPECT_FALSE(load.flangeItems);
    EXPECT_FALSE(load.jointItems);

    // A damaged joint file: the flange list is read, the joint list keeps its items.
    ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", {"T-250"}).isDone());
    writeFile(jointFile(), "XXXX");
    load = loadSizeLists(dir.path());
    EXPECT_EQ(load.message, "Файл ComboBox_Harnir.dat повреждён: нет подписи TPF0.\n"
                            "Список шарниров останется старым.");
    EXPECT_EQ(load.flangeItems, Items{"T-250"});
    EXPECT_FALSE(load.jointItems);
}

// addSize refuses empty text and writes nothing. Otherwise it appends even a duplicate, as typed:
// " МАЗ " keeps its spaces. deleteSize removes by index and refuses -1. Index 3 of the seven
// flanges is Т-200.
TEST_F(ListFiles, AddingAndDeletingSizes) {
    Items flanges = builtInItems(kFlangeList);
    ListEdit edit = addSize(flanges, "", dir.path(), kFlangeList);
    EXPECT_EQ(edit.message, "Вы не ввели размерность !");
    EXPECT_FALSE(edit.changed);
    EXPECT_FALSE(fs::exists(flangeFile()));

    edit = addSize(flanges, "T-250", dir.path(), kFlangeList);
    EXPECT_EQ(edit.savedMessage, "Данные сохранены в файле ComboBox_T_vil_flan.dat.");
    EXPECT_TRUE(edit.saved);
    EXPECT_EQ(flanges.back(), "T-250");
    // Five built-in flanges plus T-250 give the 6 items in the file.
    EXPECT_EQ(readListFile(flangeFile()).items.size(), 6u);
    ASSERT_TRUE(addSize(flanges, "T-250", dir.path(), kFlangeList).saved);
    EXPECT_EQ(readListFile(flangeFile()).items,
              (Items{"T-120", "T-150", "T-180", "Т-200", "Гладкий", "T-250", "T-250"}));

    edit = deleteSize(flanges, -1, dir.path(), kFlangeList);
    EXPECT_EQ(edit.message, "Вы не выбрали размерность !");
    EXPECT_EQ(flanges.size(), 7u);
    edit = deleteSize(flanges, 3, dir.path(), kFlangeList);
    EXPECT_TRUE(edit.saved);
    EXPECT_EQ(readListFile(flangeFile()).items,
              (Items{"T-120", "T-150", "T-180", "Гладкий", "T-250", "T-250"}));

    Items joints = builtInItems(kJointList);
    edit = addSize(joints, " МАЗ ", dir.path(), kJointList);
    EXPECT_EQ(edit.savedMessage, "Данные сохранены в файле ComboBox_Harnir.dat.");
    EXPECT_EQ(readListFile(jointFile()).items.back(), " МАЗ ");
}

// The file already holds the 1000-item limit, so the 1001st item is not written, and the file
// keeps its 1000 items.
TEST_F(ListFiles, AListBeyondTheLimitIsNotWritten) {
    Items flanges(1000, "T-250");
    ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", flanges).isDone());
    const ListEdit edit = addSize(flanges, "T-300", dir.path(), kFlangeList);
    EXPECT_FALSE(edit.saved);
    EXPECT_EQ(edit.message, "Файл ComboBox_T_vil_flan.dat не записан: в списке больше 1000 строк.");
    EXPECT_EQ(readListFile(flangeFile()).items, Items(1000, "T-250"));
}

// Two programs on one program directory, each with the list as it loaded it, change the
// same list one after the other: the second save keeps what the first saved.
TEST_F(ListFiles, TwoProgramsChangingOneListLoseNothing) {
    using Edit = std::function<ListEdit(Items&, const fs::path&)>;
    // Wraps addSize so a case can name its edit without choosing the list or directory yet.
    const auto add = [](std::string item) {
        return Edit([item](Items& items, const fs::path& dir) {
            return addSize(items, item, dir, kFlangeList);
        });
    };
    const auto remove = [](int index) {
        return Edit([index](Items& items, const fs::path& dir) {
            return deleteSize(items, index, dir, kFlangeList);
        });
    };
    struct Case {
        const char* name;
        // An empty optional means no file exists, and both programs show the built-in flanges.
        std::optional<Items> file; // as both programs loaded it; none: no file yet
        Edit first, second;
        Items expected;
    };
    const Items builtIn = builtInItems(kFlangeList);
    const Case cases[] = {
        {"both add", Items{"T-120"}, add("T-250"), add("T-300"), Items{"T-120", "T-250", "T-300"}},
        {"both add without a file", std::nullopt, add("T-250"), add("T-300"),
         Items{"T-120", "T-150", "T-180", "Т-200", "Гладкий", "T-250", "T-300"}},
        {"the same item added twice", Items{}, add("T-250"), add("T-250"), Items{"T-250", "T-250"}},
        {"one adds, the other deletes", builtIn, add("T-250"), remove(1),
         Items{"T-120", "T-180", "Т-200", "Гладкий", "T-250"}},
        {"one deletes, the other adds", builtIn, remove(4), add("T-250"),
         Items{"T-120", "T-150", "T-180", "Т-200", "T-250"}},
        {"both delete different items", builtIn, remove(0), remove(4),
         Items{"T-150", "T-180", "Т-200"}},
        {"both delete the same item", builtIn, remove(2), remove(2),
         Items{"T-120", "T-150", "Т-200", "Гладкий"}},
        {"the second of two equal items", Items{"A", "B", "A"}, add("C"), remove(2),
         Items{"A", "B", "C"}},
    };
    // Both views are copied before either edit, so the second program edits a list that does not
    // contain the first program's change.
    for (const Case& c : cases) {
        fs::remove(flangeFile());
        if (c.file) {
            ASSERT_TRUE(writeListFile(flangeFile(), "ComboBox_T_vil_flan", *c.file).isDone());
        }
        Items shownByFirst = c.file ? *c.file : builtIn;
        Items shownBySecond = shownByFirst;
        const ListEdit first = c.first(shownByFirst, dir.path());
        const ListEdit second = c.second(shownBySecond, dir.path());
        EXPECT_TRUE(first.saved && second.saved) << c.name << ": " << second.message;
        EXPECT_EQ(second.savedMessage, "Данные сохранены в файле ComboBox_T_vil_flan.dat.")
            << c.name;
        EXPECT_EQ(readListFile(flangeFile()).items, c.expected) << c.name;
        // The other program sees it when its window is shown next.
        EXPECT_EQ(loadSizeLists(dir.path()).flangeItems, c.expected) << c.name;
        EXPECT_EQ(filesIn(dir / "Settings"), Items{"ComboBox_T_vil_flan.dat"}) << c.name;
    }
}

// A file damaged between loading and saving is not written over: the message names it, the
// bytes stay, and the drop-down keeps the change.
TEST_F(ListFiles, AFileThatCannotBeReadIsNotOverwritten) {
    Items flanges = builtInItems(kFlangeList);
    writeFile(flangeFile(), "TPF0\x09TComboBox");
    const ListEdit edit = addSize(flanges, "T-250", dir.path(), kFlangeList);
    EXPECT_TRUE(edit.changed);
    EXPECT_FALSE(edit.saved);
    EXPECT_EQ(edit.message, "Файл ComboBox_T_vil_flan.dat повреждён: файл обрывается (байт 14).\n"
                            "Изменение списка не сохранено, файл оставлен как был.");
    EXPECT_EQ(readFile(flangeFile()), "TPF0\x09TComboBox");
    EXPECT_EQ(flanges.back(), "T-250");
    EXPECT_EQ(filesIn(dir / "Settings"), Items{"ComboBox_T_vil_flan.dat"});
}

// Programs in processes of their own add items to one list at the same time, each from the
// list as it loaded it: every addition is in the file at the end.
TEST_F(ListFiles, ProgramsSavingAtTheSameTimeKeepEveryAddition) {
    // Each child starts from the built-in joints and adds 25 items named P<program>-<i>. The file
    // must end with the built-in items plus all 4 × 25 additions, each program's in its own order.
    constexpr int kPrograms = 4, kAdditions = 25;
    ASSERT_TRUE(writeListFile(jointFile(), "ComboBox_Harnir", builtInItems(kJointList)).isDone());
    std::vector<pid_t> programs;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Items shown = builtInItems(kJointList);
            int failures = 0;
            for (int i = 0; i < kAdditions; ++i)
                failures += addSize(shown, "P" + std::to_string(p) + "-" + std::to_string(i),
                                    dir.path(), kJointList)
                                    .saved
                                ? 0
                                : 1;
            ::_exit(failures == 0 ? 0 : 1);
        }
        programs.push_back(pid);
    }
    for (pid_t pid : programs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was refused";
    }
    const ListRead read = readListFile(jointFile());
    ASSERT_TRUE(read.isDone()) << read.message;
    EXPECT_EQ(read.items.size(), builtInItems(kJointList).size() + kPrograms * kAdditions);
    for (int p = 0; p < kPrograms; ++p) {
        // Each program's additions in its own order.
        std::vector<std::string> own;
        for (const std::string& item : read.items)
            if (item.rfind("P" + std::to_string(p) + "-", 0) == 0)
                own.push_back(item);
        ASSERT_EQ(own.size(), std::size_t(kAdditions)) << "program " << p;
        for (int i = 0; i < kAdditions; ++i)
            EXPECT_EQ(own[i], "P" + std::to_string(p) + "-" + std::to_string(i));
    }
    EXPECT_EQ(filesIn(dir / "Settings"), Items{"ComboBox_Harnir.dat"});
}

// The in-memory list keeps МАЗ even though saving failed: the seven built-in joints plus one give
// 8.
TEST_F(ListFiles, WithoutTheSettingsFolderTheListKeepsTheChangeAndTheErrorIsTold) {
    fs::remove_all(dir / "Settings");
    Items joints = builtInItems(kJointList);
    const ListEdit edit = addSize(joints, "МАЗ", dir.path(), kJointList);
    EXPECT_TRUE(edit.changed);
    EXPECT_FALSE(edit.saved);
    EXPECT_EQ(edit.message, "Не удалось записать файл ComboBox_Harnir.dat: нет папки.");
    EXPECT_EQ(joints.size(), 8u);
}

// An office links Settings/ComboBox_Harnir.dat to a list it shares: saving writes the new
// list into the shared file and the link stays a link, however it is written.
TEST_F(ListFiles, AListSharedThroughASymbolicLinkIsSavedIntoTheSharedFile) {
    const fs::path shared = dir / "shared";
    const fs::path otherProgram = dir / "other";
    struct Case {
        const char* name;
        fs::path target;   // where the list's link points (relative to Settings/ or absolute)
        bool throughTwo;   // a link to a link to the shared file
        bool sharedExists; // the shared file is there before the save
    };
    const Case cases[] = {
        {"relative link", "../shared/joints.dat", false, true},
        {"absolute link", shared / "joints.dat", false, true},
        {"a link to a link", "../shared/joints.dat", true, true},
        {"the shared file not made yet", "../shared/joints.dat", false, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(shared);
        fs::remove_all(otherProgram);
        fs::remove(jointFile());
        fs::create_directories(shared);
        fs::create_directories(otherProgram / "Settings");
        const fs::path sharedFile = shared / "joints.dat";
        if (c.sharedExists) {
            ASSERT_TRUE(writeListFile(sharedFile, "ComboBox_Harnir", {"КамАЗ", "ЗИЛ"}).isDone());
        }
        if (c.throughTwo) {
            fs::create_symlink("joints.dat", shared / "current.dat");
            fs::create_symlink("../shared/current.dat", jointFile());
        } else {
            fs::create_symlink(c.target, jointFile());
        }
        // A second program directory linked to the same file, absolutely.
        const fs::path otherLink = listFilePath(otherProgram, kJointList);
        // A second program directory points to the same file through an absolute link. It adds ГАЗ
        // from a view lacking МАЗ, and both additions must end up in the shared file.
        fs::create_symlink(sharedFile, otherLink);

        Items shown = c.sharedExists ? Items{"КамАЗ", "ЗИЛ"} : builtInItems(kJointList);
        Items shownByOther = shown;
        const ListEdit edit = addSize(shown, "МАЗ", dir.path(), kJointList);
        EXPECT_TRUE(edit.saved) << c.name << ": " << edit.message;
        EXPECT_EQ(edit.savedMessage, "Данные сохранены в файле ComboBox_Harnir.dat.") << c.name;
        const ListEdit other = addSize(shownByOther, "ГАЗ", otherProgram, kJointList);
        EXPECT_TRUE(other.saved) << c.name << ": " << other.message;

        EXPECT_TRUE(fs::is_symlink(jointFile())) << c.name;
        EXPECT_TRUE(fs::is_symlink(otherLink)) << c.name;
        if (c.throughTwo) {
            EXPECT_TRUE(fs::is_symlink(shared / "current.dat"));
        }
        // symlink_status does not follow links, so this checks that the shared file itself is
        // still a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sharedFile))) << c.name;
        Items expected = c.sharedExists ? Items{"КамАЗ", "ЗИЛ"} : builtInItems(kJointList);
        expected.push_back("МАЗ");
        expected.push_back("ГАЗ");
        EXPECT_EQ(readListFile(sharedFile).items, expected) << c.name;
        EXPECT_EQ(readListFile(jointFile()).items, expected) << c.name;
        // No temporary file or lock is left behind in either folder.
        EXPECT_EQ(filesIn(dir / "Settings"), Items{"ComboBox_Harnir.dat"}) << c.name;
        const Items sharedFiles =
            c.throughTwo ? Items{"current.dat", "joints.dat"} : Items{"joints.dat"};
        EXPECT_EQ(filesIn(shared), sharedFiles) << c.name;
    }
}

} // namespace
