// What both engines say the same way: a row as a message names it, the refusal of a post
// over a row someone else changed, the result columns matched to a table's fields, and the
// tables a catalogue lacks. Internal to the catalogue library.
#pragma once

#include "catalogue/schema.h"
#include "catalogue/status.h"
#include "catalogue/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace cardan::catalogue {

// The row as a message names it: its designation (the first text field) and its key.
std::string rowName(const TableDef& table, const Row& row);

// The refusal of a post over a row that someone else changed or deleted since it was read.
std::string changedByOtherMessage(const TableDef& table, const Row& row, bool deleted);

// Each field of `table` as the index of the result column of its name (letter case
// ignored), or a Russian failure naming the first field the result lacks.
Status matchColumns(const TableDef& table, const std::vector<std::string>& resultColumns,
                    std::vector<int>& sourceColumn);

// The index of the table's key field.
int keyColumnOf(const TableDef& table);

// "Запись в <table> не сохранена: <reason>."
std::string notSaved(const TableDef& table, const std::string& reason);

// The catalogue tables a catalogue lacks, as the message names them; "" when all are there.
std::string missingTablesText(const std::vector<std::string_view>& missing);

} // namespace cardan::catalogue
