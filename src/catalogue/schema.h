// The catalogue's eight tables: every column with its kind and limit, and how grids present
// it (label, width in characters, alignment, visibility); and the eight datasets with the
// statements that read them. This is the one place where the tables and fields are named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

enum class ColumnKind {
    Key,     // "Код": 32-bit number the database assigns on insert; never written
    Text,    // Unicode text of at most `textLimit` characters; missing reads as ""
    Double,  // missing reads as 0
    Integer, // 32-bit signed; missing reads as 0
    YesNo,   // missing reads as "no"
    Blob,    // the bytes of a model file, unchanged; missing has length 0
};

enum class Alignment { Left, Centre, Right };

struct FieldDef {
    std::string_view name;
    ColumnKind kind;
    int textLimit = 0; // characters, text columns only
    std::string_view label;
    int widthChars = 0; // 0: the grid's default width
    Alignment alignment = Alignment::Left;
    bool visible = true;
};

struct TableDef {
    std::string_view name;
    std::vector<FieldDef> fields; // in the order grids show them
};

inline constexpr std::string_view kKeyField = "Код";

// The tables in the order they are created.
const std::vector<TableDef>& catalogueTables();
const TableDef* findTable(std::string_view name);

// The statement that creates the table, with the text limits kept by the file itself.
std::string createTableStatement(const TableDef& table);

// Quotes a table or column name for a statement ("3D" begins with a digit, "Код" is
// Cyrillic). Names come only from the tables above, never from what a user typed.
std::string quotedName(std::string_view name);

// The order of names in sorted lists, registered on every connection: alphabetical by the
// Russian rules (Cyrillic, then Latin, Ё beside Е), letter case ignored.
inline constexpr std::string_view kAlphabeticalOrder = "RUSSIAN_NOCASE";

// The datasets, in the order the main window opens them on connecting.
enum class DatasetId {
    Query_Koordin,
    Query_KPP,
    Query_Most,
    Query_Vil_Flan,
    Query_Induk,
    Query_PerehSAE,
    Query_Inf_Podveska,
    Query_Kard,
};
inline constexpr int kDatasetCount = static_cast<int>(DatasetId::Query_Kard) + 1;

struct DatasetDef {
    DatasetId id;
    std::string_view name;
    std::string_view table;
    std::string_view statement; // the statement at start; Query_Kard's filters replace it
};

// Indexed by DatasetId, which is also the connect order.
const std::vector<DatasetDef>& catalogueDatasets();
const DatasetDef& datasetDef(DatasetId id);

} // namespace cardan::catalogue
