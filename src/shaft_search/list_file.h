// The list files of the search window's size drop-downs (in the program directory's
// Settings/, their names in `layout/program_directory.h`): the binary object stream of the list
// control ("TPF0"), of which only the items of "Items.Strings" matter; every other record is
// skipped by its tag. A damaged file is refused whole with a message naming it, and so is a file
// beyond the size of any list of sizes (256 KiB, 1000 items); reading never allocates more than the
// file holds. Writing goes through a temporary file and a rename, so a list file is always either
// the old one or the new one; a list file that is a symbolic link (a list shared by several
// program directories) is written through the link: the real file gets the new list and the
// link stays. Standard C++ only.
#pragma once

#include "layout/outcome.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardan::shaft_search {

// One of the two lists: its file under "Settings" and the object name written into it.
struct SizeList {
    std::string_view fileName;   // within Settings/
    std::string_view objectName; // "ComboBox_T_vil_flan"
};
extern const SizeList kFlangeList; // ComboBox_T_vil_flan
extern const SizeList kJointList;  // ComboBox_Harnir

// The built-in items: "T-120", "T-150", "T-180" (Latin T), "Т-200" (Cyrillic Т), "Гладкий";
// and "КрАЗ", "КамАЗ", "ЗИЛ", "Импорт", "БелАЗ", "УАЗ", "ВАЗ".
const std::vector<std::string>& builtInItems(const SizeList& list);

// programDir/Settings/<file name>.
std::filesystem::path listFilePath(const std::filesystem::path& programDir, const SizeList& list);

// The bytes of a list file: signature, class name "TComboBox", the object name, the one
// record "Items.Strings" with each item in the shortest string form of the tag rule (6, 12,
// 18 or 20), and the two end bytes.
std::string encodeListFile(std::string_view objectName, const std::vector<std::string>& items);

// The items of "Items.Strings" (UTF-8), or failed with a message naming `fileName` (in
// Russian) when the bytes are not a sound list file. A file without that record gives an
// empty list.
struct [[nodiscard]] ListRead : Outcome {
    bool missing = false; // readListFile only: there is no such file
    std::vector<std::string> items;
};
ListRead decodeListFile(std::string_view bytes, std::string_view fileName);
ListRead readListFile(const std::filesystem::path& file);

// Writes the list through a temporary file beside it and a rename; for a link, beside the
// file the link leads to, renamed onto that file. On failure the old file stays as it was
// and the message names the file.
Outcome writeListFile(const std::filesystem::path& file, std::string_view objectName,
                      const std::vector<std::string>& items);

// --- The window's steps over the two lists -------------------------------------------------

// Loading on every showing of the window: the flange file first; when it is missing or
// damaged the joint file is not looked at. A list whose file was read gets its items;
// the other keeps what it had. A file missing or damaged stops the load with the message
// for the window's box.
struct [[nodiscard]] ListsLoad : Outcome {
    std::optional<std::vector<std::string>> flangeItems;
    std::optional<std::vector<std::string>> jointItems;
};
ListsLoad loadSizeLists(const std::filesystem::path& programDir);

// The add and delete buttons of the editing group. `items` is the drop-down's list; the
// change made to it stays even when saving fails. Saving takes the list file under a lock
// shared by every program on the program directory, re-reads it and applies this change
// (the item added, or the chosen item deleted) to what it holds now, so that another
// program's change saved meanwhile is never lost; without a file the drop-down's list is
// written. A file that cannot be read is left as it is and the change is not saved.
// Stopped with the check's message, failed with the file error, or done with `saved` and
// `savedMessage` naming the file written.
struct [[nodiscard]] ListEdit : Outcome {
    bool changed = false; // items changed
    bool saved = false;   // and the file written
    std::string savedMessage;
};
ListEdit addSize(std::vector<std::string>& items, const std::string& typed,
                 const std::filesystem::path& programDir, const SizeList& list);
ListEdit deleteSize(std::vector<std::string>& items, int selectedIndex,
                    const std::filesystem::path& programDir, const SizeList& list);

} // namespace cardan::shaft_search
