// The messages and the column matching both engines share.
#include "catalogue/engine_common.h"

#include "catalogue/text.h"

namespace cardan::catalogue {

// Returns the first field of kind Key; a table without one yields 0, so callers then treat the
// first field as the key.
int keyColumnOf(const TableDef& table) {
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].kind == ColumnKind::Key)
            return static_cast<int>(i);
    return 0;
}

// The reason is placed before the closing period, so it should not end with one of its own.
std::string notSaved(const TableDef& table, const std::string& reason) {
    return "Запись в " + std::string(table.name) + " не сохранена: " + reason + ".";
}

// An empty list gives the empty text callers test for; all tables missing gives one phrase instead
// of the list, otherwise the names are joined with commas, e.g. Tab_Most and Tab_model give "в нём
// нет таблиц Tab_Most, Tab_model".
std::string missingTablesText(const std::vector<std::string_view>& missing) {
    if (missing.empty())
        return {};
    if (missing.size() == catalogueTables().size())
        return "в нём нет таблиц каталога";
    std::string names;
    for (std::string_view name : missing)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return (missing.size() == 1 ? "в нём нет таблицы " : "в нём нет таблиц ") + names;
}

// Only the first Text field is looked at; if it holds no string there is no designation. E.g.
// designation "A1" and key 7 in Tab_KPP give "Запись «A1» в Tab_KPP (код 7)".
std::string rowName(const TableDef& table, const Row& row) {
    std::string designation;
    for (std::size_t f = 0; f < table.fields.size() && f < row.size(); ++f)
        if (table.fields[f].kind == ColumnKind::Text) {
            if (const auto* s = std::get_if<std::string>(&row[f]))
                designation = *s;
            break;
        }
    std::string key;
    const int keyColumn = keyColumnOf(table);
    if (keyColumn < static_cast<int>(row.size()))
        if (const auto* k = std::get_if<std::int64_t>(&row[keyColumn]))
            key = std::to_string(*k);
    std::string name = "Запись";
    if (!designation.empty())
        name += " «" + designation + "»";
    name += " в " + std::string(table.name);
    if (!key.empty())
        name += " (код " + key + ")";
    return name;
}

std::string changedByOtherMessage(const TableDef& table, const Row& row, bool deleted) {
    return rowName(table, row) +
           (deleted ? " удалена другим пользователем" : " изменена другим пользователем") +
           " после того, как вы её прочитали. Ваши изменения не сохранены, чужие не "
           "тронуты: обновите данные и внесите изменения заново.";
}

Status matchColumns(const TableDef& table, const std::vector<std::string>& resultColumns,
                    std::vector<int>& sourceColumn) {
    const auto& fs = table.fields;
    sourceColumn.assign(fs.size(), -1);
    for (std::size_t f = 0; f < fs.size(); ++f) {
        const std::string wanted = foldCase(fs[f].name);
        // There is no break, so when several result columns match a field, the last one wins.
        for (std::size_t c = 0; c < resultColumns.size(); ++c)
            if (foldCase(resultColumns[c]) == wanted)
                sourceColumn[f] = static_cast<int>(c);
        // Stops at the first field the result lacks; the fields after it stay at -1.
        if (sourceColumn[f] < 0)
            return Status::failed("В таблице " + std::string(table.name) + " нет поля «" +
                                  std::string(fs[f].name) + "».");
    }
    return Status::done();
}

} // namespace cardan::catalogue
