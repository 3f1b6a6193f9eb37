// The catalogue's tables, fields and datasets as the windows present them, and the
// statements that create the tables of a new catalogue file.
#include "catalogue/schema.h"

#include "catalogue/fields.h"

namespace cardan::catalogue {

namespace {

using A = Alignment;
using K = ColumnKind;

// The autonumber key field that every table starts with. Its label is its own name, width 0 leaves
// the grid's default, and it is hidden.
FieldDef key() {
    return {kKeyField, K::Key, 0, kKeyField, 0, A::Right, false};
}

// A text column limited to `limit` characters, visible unless the caller says otherwise.
FieldDef text(std::string_view name, int limit, std::string_view label, int width, A align,
              bool visible = true) {
    return {name, K::Text, limit, label, width, align, visible};
}

// A numeric column of the given kind; textLimit stays 0 because only text columns use it.
FieldDef number(std::string_view name, K kind, std::string_view label, int width, A align) {
    return {name, kind, 0, label, width, align, true};
}

// Called once, by catalogueTables. The order of tables here is the order they are created, and
// each table's field order is the order grids show them. Blob and YesNo fields are written out in
// full because the helpers above make only key, text and numeric fields.
std::vector<TableDef> makeTables() {
    using namespace fields;
    return {
        {"Tab_KPP",
         {key(),
          text(Tab_KPP::Obozn, 255, "Обозначение", 17, A::Centre),
          number(Tab_KPP::L, K::Double, "Длина L", 12, A::Centre),
          text(Tab_KPP::Flanec, 255, "Фланец выходной", 20, A::Centre),
          text(Tab_KPP::SAE, 255, "Размерность картера", 23, A::Centre),
          text(Tab_KPP::Opisanie, 255, "Описание", 37, A::Centre),
          {Tab_KPP::Model3D, K::Blob, 0, "3D модель", 13, A::Centre, true},
          text(Tab_KPP::Rashirenie, 20, "Rashirenie", 0, A::Left, false)}},
        {"Tab_Induk",
         {key(),
          text(Tab_Induk::Obozn_induk, 255, "Обозначение", 50, A::Centre),
          number(Tab_Induk::L_induk, K::Double, "Длина L", 13, A::Centre),
          {Tab_Induk::Model3D_induk, K::Blob, 0, "3D модель", 13, A::Centre, true}}},
        {"Tab_PerehSAE",
         {key(),
          text(Tab_PerehSAE::Obozn_pereh, 255, "Обозначение", 37, A::Left),
          number(Tab_PerehSAE::L_pereh, K::Double, "Длина", 13, A::Right),
          {Tab_PerehSAE::Model3D_pereh, K::Blob, 0, "3D_модель", 13, A::Left, true}}},
        {"Tab_Most",
         {key(), text(Tab_Most::Obozn_most, 255, "Обозначение", 29, A::Centre),
          number(Tab_Most::Lx_reduk, K::Double, "Lx", 15, A::Centre),
          number(Tab_Most::Ly_reduk, K::Double, "Ly", 15, A::Centre),
          number(Tab_Most::Lz_reduk, K::Double, "Lz", 15, A::Centre),
          number(Tab_Most::al_v_reduk, K::Double, "al_v", 15, A::Centre),
          number(Tab_Most::al_g_reduk, K::Double, "al_g", 15, A::Centre)}},
        {"Tab_Vil_Flan",
         {key(), text(Tab_Vil_Flan::Identifikator, 255, "Идентификатор", 27, A::Centre),
          number(Tab_Vil_Flan::L_vil_flan, K::Double, "Длина L", 15, A::Centre),
          text(Tab_Vil_Flan::T_vil_flan, 255, "Размерность", 21, A::Centre)}},
        {"Tab_Koordin",
         {key(), text(Tab_Koordin::Obozn_koordin, 255, "Обозначение", 23, A::Left),
          number(Tab_Koordin::X, K::Double, "X", 7, A::Centre),
          number(Tab_Koordin::Y, K::Double, "Y", 7, A::Centre),
          number(Tab_Koordin::Z, K::Double, "Z", 7, A::Centre),
          number(Tab_Koordin::al_v, K::Double, "Угол сбоку", 13, A::Centre),
          number(Tab_Koordin::al_g, K::Double, "Угол сверху", 13, A::Centre)}},
        {"Tab_model",
         {key(), text(Tab_model::Model, 255, "Модель", 15, A::Left),
          text(Tab_model::Info, 250, "Информация", 50, A::Left)}},
        {"Tab_Search_Kardan",
         {key(),
          {Tab_Search_Kardan::V, K::YesNo, 0, "V", 6, A::Left, false},
          text(Tab_Search_Kardan::Nomer, 50, "Обозначение", 28, A::Left),
          number(Tab_Search_Kardan::Lmin, K::Integer, "Lmin", 12, A::Centre),
          number(Tab_Search_Kardan::Lmax, K::Integer, "Lmax", 12, A::Centre),
          text(Tab_Search_Kardan::L_vilki, 255, "Длина вилок", 17, A::Centre),
          text(Tab_Search_Kardan::Primeniaemost, 50, "Применяемость", 28, A::Centre),
          text(Tab_Search_Kardan::Flanec_vxod, 50, "Фланец вход", 20, A::Centre),
          text(Tab_Search_Kardan::Flanec_vyxod, 50, "Фланец выход", 20, A::Centre),
          text(Tab_Search_Kardan::Massa, 10, "Масса(кг)", 14, A::Centre),
          text(Tab_Search_Kardan::Sharnir, 50, "Шарнир", 14, A::Centre),
          text(Tab_Search_Kardan::Proizvoditel, 255, "Производитель", 26, A::Centre),
          number(Tab_Search_Kardan::Mmax, K::Integer, "Момент(Nm)", 17, A::Centre)}},
    };
}

// Integer and YesNo share one declared type; createTableStatement tells them apart with its CHECK
// constraints.
std::string_view declaredType(ColumnKind kind) {
    // Autonumber keys are never reused (AUTOINCREMENT), as an Access catalogue's are not.
    switch (kind) {
    case K::Key:
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case K::Text:
        return "TEXT";
    case K::Double:
        return "REAL";
    case K::Integer:
        return "INTEGER";
    case K::YesNo:
        return "INTEGER";
    case K::Blob:
        return "BLOB";
    }
    // Reached only for a value outside the enumerators.
    return "BLOB";
}

} // namespace

const std::vector<TableDef>& catalogueTables() {
    // Built on the first call and kept for the rest of the program, so references and findTable's
    // pointers stay valid. C++ runs this initialisation once, even when the first calls come at
    // the same time.
    static const std::vector<TableDef> tables = makeTables();
    return tables;
}

// Linear search comparing names exactly, letter case included; returns nullptr when no table has
// that name.
const TableDef* findTable(std::string_view name) {
    for (const TableDef& table : catalogueTables())
        if (table.name == name)
            return &table;
    return nullptr;
}

// Wraps the name in double quotes and doubles any quote inside it: a"b becomes "a""b".
std::string quotedName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// For a table with a key and one text column N limited to 255, this gives CREATE TABLE "T" ("Код"
// INTEGER PRIMARY KEY AUTOINCREMENT, "N" TEXT CHECK (length("N") <= 255)).
std::string createTableStatement(const TableDef& table) {
    std::string sql = "CREATE TABLE " + quotedName(table.name) + " (";
    bool first = true;
    for (const FieldDef& field : table.fields) {
        if (!first)
            sql += ", ";
        first = false;
        sql += quotedName(field.name) + ' ' + std::string(declaredType(field.kind));
        // The file itself keeps the limits, also against other programs writing to it.
        if (field.kind == K::Text)
            sql += " CHECK (length(" + quotedName(field.name) +
                   ") <= " + std::to_string(field.textLimit) + ")";
        // Integers are held to the 32-bit signed range that ColumnKind::Integer promises.
        if (field.kind == K::Integer)
            sql += " CHECK (" + quotedName(field.name) + " BETWEEN -2147483648 AND 2147483647)";
        // A yes/no value may only be stored as 0 or 1.
        if (field.kind == K::YesNo)
            sql += " CHECK (" + quotedName(field.name) + " IN (0, 1))";
    }
    return sql + ")";
}

// The entries must stay in DatasetId order, because datasetDef indexes this vector by the
// enumerator's value: Query_Most, the third enumerator, is entry 2. The ordered datasets rely on
// the RUSSIAN_NOCASE collation being registered on the connection.
const std::vector<DatasetDef>& catalogueDatasets() {
    static const std::vector<DatasetDef> datasets = {
        {DatasetId::Query_Koordin, "Query_Koordin", "Tab_Koordin", "SELECT * FROM Tab_Koordin"},
        {DatasetId::Query_KPP, "Query_KPP", "Tab_KPP", "SELECT * FROM Tab_KPP"},
        {DatasetId::Query_Most, "Query_Most", "Tab_Most", "SELECT * FROM Tab_Most"},
        {DatasetId::Query_Vil_Flan, "Query_Vil_Flan", "Tab_Vil_Flan", "SELECT * FROM Tab_Vil_Flan"},
        {DatasetId::Query_Induk, "Query_Induk", "Tab_Induk", "SELECT * FROM Tab_Induk"},
        {DatasetId::Query_PerehSAE, "Query_PerehSAE", "Tab_PerehSAE", "SELECT * FROM Tab_PerehSAE"},
        // By the names as people read them, not by the bytes of their letters.
        {DatasetId::Query_Inf_Podveska, "Query_Inf_Podveska", "Tab_model",
         "SELECT * FROM Tab_model ORDER BY Model COLLATE RUSSIAN_NOCASE"},
        {DatasetId::Query_Kard, "Query_Kard", "Tab_Search_Kardan",
         "Select * From Tab_Search_Kardan order by Lmin"},
    };
    return datasets;
}

// id must be one of DatasetId's enumerators; the index is not checked.
const DatasetDef& datasetDef(DatasetId id) {
    return catalogueDatasets()[static_cast<int>(id)];
}

} // namespace cardan::catalogue
