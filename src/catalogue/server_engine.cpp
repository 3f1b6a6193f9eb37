// The server engine: connecting with the installation's settings, the Russian reasons for
// the server's answers, statements with bound values only, and the optimistic check that
// keeps one engineer's post from overwriting another's.
#include "catalogue/server_engine.h"

#include "catalogue/engine_common.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <limits>
#include <new>
#include <system_error>

namespace cardan::catalogue {

namespace {

// Type numbers of the server's catalogue (pg_type), for the values bound.
constexpr Oid kInt8 = 20;
constexpr Oid kFloat8 = 701;
// Also used by fieldValue to recognise a bytea column in an answer, whose text must be unescaped.
constexpr Oid kBytea = 17;

// The Russian order by the ICU rules of the Russian language at the second strength (case
// ignored); deterministic, so names that differ only in case keep the order of their bytes,
// as in the file. The prefix test folds case by the Unicode rules through ICU, whatever
// locale the server's database was made with, and takes "%" and "_" literally.
constexpr const char* kServerFunctions[] = {
    "CREATE COLLATION IF NOT EXISTS russian_nocase "
    "(provider = icu, locale = 'ru-RU-u-ks-level2', deterministic = true)",
    "CREATE OR REPLACE FUNCTION cardan_begins(value text, prefix text) RETURNS boolean "
    "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
    "$$ SELECT starts_with(lower(value COLLATE \"und-x-icu\"), "
    "lower(prefix COLLATE \"und-x-icu\")) $$",
};

// Lets Result release a PGresult with PQclear when it leaves scope, so every early return below
// frees its answer.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Folds only A to Z and leaves other bytes alone, so "Tab_KPP" becomes "tab_kpp" while the UTF-8
// bytes of Cyrillic letters pass through unchanged.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Returns an empty string for a null result or for one without a SQLSTATE field; serverReason
// reads an empty state as a lost connection.
std::string sqlState(const PGresult* result) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The reason for a failed statement, in Russian words, by the server's error class.
std::string serverReason(pg_conn* connection, const PGresult* result) {
    if (PQstatus(connection) == CONNECTION_BAD)
        return "связь с сервером каталога потеряна";
    const std::string state = sqlState(result);
    if (state.empty())
        return "связь с сервером каталога потеряна";
    if (startsWith(state, "23"))
        return "значение нарушает ограничения таблицы";
    if (state == "42P01")
        return "в базе нет нужной таблицы";
    if (state == "42703")
        return "в базе нет нужного поля";
    if (state == "42883")
        return "в базе нет нужной функции";
    if (state == "42501")
        return "нет прав на эту таблицу";
    if (startsWith(state, "42"))
        return "запрос неверен";
    if (state == "25006")
        return "база открыта только для чтения";
    if (state == "53100")
        return "нет места на диске сервера";
    if (startsWith(state, "53"))
        return "серверу не хватило ресурсов";
    if (startsWith(state, "57P"))
        return "сервер каталога останавливается или перезапускается";
    if (startsWith(state, "08"))
        return "связь с сервером каталога потеряна";
    if (state == "40001" || state == "40P01")
        return "конфликт с другим пользователем, повторите";
    if (state == "55P03")
        return "запись занята другим пользователем";
    if (startsWith(state, "22"))
        return "значение не того вида или слишком велико";
    if (startsWith(state, "28"))
        return "неверное имя пользователя или пароль";
    if (state == "3D000")
        return "на сервере нет такой базы";
    return "ошибка сервера каталога (код " + state + ")";
}

// A null result counts as a fatal error, so callers never need to test for null themselves.
bool succeeded(const PGresult* result) {
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Values bound to a statement: texts the server reads by the column's type, numbers as
// 64-bit integers and doubles, models as bytes unchanged.
class Parameters {
  public:
    // Integers and doubles go as text typed int8 and float8, texts go with type 0 so the server
    // infers the type from the column, models go as binary bytea with no escaping, and any other
    // alternative is bound as SQL NULL. For example, 42 is sent as "42" typed int8.
    void add(const Value& value) {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            push(std::to_string(*i), kInt8, 0);
        else if (const auto* d = std::get_if<double>(&value))
            push(doubleText(*d), kFloat8, 0);
        else if (const auto* s = std::get_if<std::string>(&value))
            push(*s, 0, 0);
        else if (const auto* b = std::get_if<Bytes>(&value))
            push(std::string(b->begin(), b->end()), kBytea, 1);
        else
            pushNull();
    }
    void addText(std::string text) { push(std::move(text), 0, 0); }
    // A NULL keeps a slot in every array, so the placeholder numbers stay aligned with count().
    void pushNull() {
        texts_.emplace_back();
        nulls_.push_back(true);
        types_.push_back(0);
        formats_.push_back(0);
    }
    int count() const { return static_cast<int>(texts_.size()); }

    // The arrays libpq takes; valid until the next add.
    const char* const* values() {
        values_.clear();
        lengths_.clear();
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            values_.push_back(nulls_[i] ? nullptr : texts_[i].data());
            lengths_.push_back(static_cast<int>(texts_[i].size()));
        }
        return values_.data();
    }
    const int* lengths() const { return lengths_.data(); }
    const int* formats() const { return formats_.data(); }
    const Oid* types() const { return types_.data(); }

  private:
    // NaN and the infinities are spelled the way the server reads float8 input. to_chars writes
    // the shortest round-tripping form, which fits in 32 characters; "0" is sent only if to_chars
    // reports an error.
    static std::string doubleText(double value) {
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value > 0 ? "Infinity" : "-Infinity";
        char buffer[32];
        // The shortest text that reads back as the same double.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string("0");
    }
    void push(std::string text, Oid type, int format) {
        texts_.push_back(std::move(text));
        nulls_.push_back(false);
        types_.push_back(type);
        formats_.push_back(format);
    }

    std::vector<std::string> texts_;
    std::vector<bool> nulls_;
    std::vector<Oid> types_;
    std::vector<int> formats_;
    std::vector<const char*> values_;
    std::vector<int> lengths_;
};

// values() is called before the call's arguments are evaluated because it is what fills lengths_,
// which lengths() then reads. The final 0 asks for answers in text form, which fieldValue parses.
Result run(pg_conn* connection, const std::string& sql, Parameters& parameters) {
    const int count = parameters.count();
    const char* const* values = parameters.values();
    return Result(PQexecParams(connection, sql.c_str(), count, parameters.types(), values,
                               parameters.lengths(), parameters.formats(), 0));
}

Result run(pg_conn* connection, const std::string& sql) {
    Parameters none;
    return run(connection, sql, none);
}

// A field of the server's text answer as the column kind wants it.
Value fieldValue(const PGresult* result, int row, int column, ColumnKind kind) {
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    const auto length = static_cast<std::size_t>(PQgetlength(result, row, column));
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Integer:
    case ColumnKind::YesNo: {
        // The server writes a boolean as t or f, and these read as 1 and 0.
        if (length == 1 && (text[0] == 't' || text[0] == 'f')) // a boolean column
            return std::int64_t{text[0] == 't' ? 1 : 0};
        std::int64_t value = 0;
        // The whole text must parse as an integer. Otherwise it is read as a double and truncated:
        // "12.0" stops at the dot, so it is read as 12.0 and gives 12, and "3.7" gives 3.
        const auto [end, error] = std::from_chars(text, text + length, value);
        if (error == std::errc() && end == text + length)
            return value;
        double number = 0;
        std::from_chars(text, text + length, number);
        return static_cast<std::int64_t>(number);
    }
    case ColumnKind::Double: {
        const std::string_view shown(text, length);
        if (shown == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (shown == "Infinity" || shown == "-Infinity")
            return shown[0] == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
        double value = 0;
        // If the text does not parse, the value stays 0.
        std::from_chars(text, text + length, value);
        return value;
    }
    case ColumnKind::Text:
        return std::string(text, length);
    case ColumnKind::Blob: {
        // A model column whose answer is not bytea, such as text, is taken byte for byte.
        if (PQftype(result, column) != kBytea)
            return Bytes(text, text + length);
        std::size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        // A null from PQunescapeBytea is taken as memory exhaustion; readRows catches this
        // bad_alloc. The unescaped copy is freed with PQfreemem once it has been copied into the
        // Bytes.
        if (bytes == nullptr)
            throw std::bad_alloc();
        Bytes value(bytes, bytes + size);
        PQfreemem(bytes);
        return value;
    }
    }
    return {};
}

std::string columnType(const FieldDef& field) {
    switch (field.kind) {
    case ColumnKind::Key:
        // Keys come from the server's sequence: engineers inserting at once never collide,
        // and a key is never given twice.
        return "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // char_length counts characters, not bytes, matching textLimit, which is counted in
    // characters.
    case ColumnKind::Text:
        return "text CHECK (char_length(" + serverName(field.name) +
               ") <= " + std::to_string(field.textLimit) + ")";
    case ColumnKind::Double:
        return "double precision";
    case ColumnKind::Integer:
        return "integer";
    case ColumnKind::YesNo:
        return "integer CHECK (" + serverName(field.name) + " IN (0, 1))";
    case ColumnKind::Blob:
        return "bytea";
    }
    // Reached only for a value outside the enumerators.
    return "bytea";
}

// The fingerprint a model is compared by, so that the check does not send it back whole.
std::string modelDigest(const Bytes& bytes) {
    return QCryptographicHash::hash(
               QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<int>(bytes.size())),
               QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// The same words said of a database ("в ней") rather than a file ("в нём").
std::string forDatabase(std::string text) {
    const std::string file = "в нём", base = "в ней";
    if (text.rfind(file, 0) == 0)
        text.replace(0, file.size(), base);
    return text;
}

// Why a connection was not made, told apart by asking the server whether it answers at all.
std::string connectFailure(pg_conn* connection, const char* const* keywords,
                           const char* const* values, const std::string& shown) {
    const std::string prefix = "Не удалось подключиться к серверу каталога " + shown + ": ";
    switch (PQpingParams(keywords, values, 1)) {
    case PQPING_NO_RESPONSE:
        return prefix + "сервер не отвечает. Он выключен, недоступен по сети или адрес в "
                        "настройках неверен.";
    case PQPING_REJECT:
        return prefix + "сервер запускается или останавливается; повторите позже.";
    case PQPING_NO_ATTEMPT:
        return prefix + "параметры подключения неверны.";
    default:
        break;
    }
    const std::string text = connection != nullptr ? PQerrorMessage(connection) : "";
    if (text.find("does not exist") != std::string::npos ||
        text.find("не существует") != std::string::npos)
        return prefix + "на сервере нет такой базы или такого пользователя.";
    if (connection != nullptr && PQconnectionNeedsPassword(connection))
        return prefix + "сервер требует пароль, а он не задан ни в настройках, ни в файле "
                        "паролей.";
    if (connection != nullptr && PQconnectionUsedPassword(connection))
        return prefix + "неверное имя пользователя или пароль.";
    return prefix + "сервер отказал в подключении (имя пользователя, права доступа или TLS).";
}

// The file gives rows in key order where a statement names no order, and rows of equal
// order keys in key order too; the server keeps no order of its own (a changed row moves),
// so the key is asked of it as the last order key. Missing values come first, as in the
// file.
std::string inKeyOrder(std::string sql) {
    // Strips trailing semicolons and blanks, so a key order appended at the end stays inside the
    // statement.
    while (!sql.empty() &&
           (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
        sql.pop_back();
    // A lower-case copy with the literals blanked, at the same positions as the statement.
    std::string words = sql;
    bool inLiteral = false;
    for (char& c : words) {
        const bool quote = c == '\'';
        if (inLiteral || quote)
            c = ' ';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (std::isspace(static_cast<unsigned char>(c)))
            c = ' ';
        if (quote)
            inLiteral = !inLiteral;
    }
    std::size_t order = std::string::npos;
    // Keeps the last "order" that starts a word and is followed by at least one blank and then
    // "by".
    for (std::size_t at = words.find("order"); at != std::string::npos;
         at = words.find("order", at + 1)) {
        const std::size_t by = words.find_first_not_of(' ', at + 5);
        const bool wordStart = at == 0 || words[at - 1] == ' ' || words[at - 1] == ')';
        if (wordStart && by != std::string::npos && by > at + 5 && words.compare(by, 2, "by") == 0)
            order = at;
    }
    const std::string key = serverName(kKeyField);
    // With no ORDER BY, "SELECT * FROM Tab_KPP" becomes SELECT * FROM (SELECT * FROM Tab_KPP) AS
    // cardan_rows ORDER BY the quoted key.
    if (order == std::string::npos)
        return "SELECT * FROM (" + sql + ") AS cardan_rows ORDER BY " + key;
    const std::string tail = words.substr(order);
    // A parenthesis or any later clause after ORDER BY means the order list cannot simply be
    // appended to; this also keeps the comma split below away from function calls.
    for (const char* clause : {")", " limit ", " offset ", " fetch ", " for "})
        if ((tail + ' ').find(clause) != std::string::npos)
            return sql; // the order is not the statement's last clause: left as it is
    // The file counts a missing value as the smallest of all; the server as the largest.
    const std::size_t listStart = words.find("by", order + 5) + 2;
    std::string ordered = sql.substr(0, listStart);
    std::size_t itemStart = listStart;
    // Splits the order list at commas. An item gets NULLS FIRST, or NULLS LAST when it is DESC,
    // unless it already names a NULLS order. Query_Kard's "... order by Lmin" becomes "... order
    // by Lmin NULLS FIRST, " followed by the quoted key. After the last item, comma is sql.size(),
    // so itemStart passes the end and the loop stops.
    while (itemStart <= sql.size()) {
        std::size_t comma = sql.find(',', itemStart);
        if (comma == std::string::npos)
            comma = sql.size();
        const std::string item = sql.substr(itemStart, comma - itemStart);
        const std::string lower = words.substr(itemStart, comma - itemStart) + ' ';
        ordered += item;
        if (lower.find(" nulls ") == std::string::npos)
            ordered += lower.find(" desc ") != std::string::npos ? " NULLS LAST" : " NULLS FIRST";
        ordered += ", ";
        itemStart = comma + 1;
    }
    return ordered + key;
}

// The condition that holds only while the row with the key of `asRead` is still as it was
// read; models are compared by their digest, not sent back whole.
std::string asReadCondition(const TableDef& table, const Row& asRead, Parameters& bound) {
    const int keyColumn = keyColumnOf(table);
    bound.add(asRead[keyColumn]);
    std::string condition = serverName(kKeyField) + " = $" + std::to_string(bound.count());
    for (std::size_t f = 0; f < asRead.size(); ++f) {
        if (static_cast<int>(f) == keyColumn)
            continue;
        const std::string field = serverName(table.fields[f].name);
        if (table.fields[f].kind == ColumnKind::Blob) {
            const auto* bytes = std::get_if<Bytes>(&asRead[f]);
            // A missing model binds NULL, and md5 of a NULL column is NULL, so an absent model
            // still matches.
            if (bytes != nullptr)
                bound.addText(modelDigest(*bytes));
            else
                bound.pushNull();
            condition += " AND md5(" + field + ") IS NOT DISTINCT FROM $" +
                         std::to_string(bound.count()) + "::text";
        } else {
            bound.add(asRead[f]);
            condition +=
                " AND " + field + " IS NOT DISTINCT FROM $" + std::to_string(bound.count());
        }
    }
    return condition;
}

// Nothing was written under the condition above: the row was changed or deleted by someone
// else since it was read.
Status changedByOther(pg_conn* connection, const TableDef& table, const Row& asRead) {
    Parameters key;
    key.add(asRead[keyColumnOf(table)]);
    Result there =
        run(connection,
            "SELECT 1 FROM " + serverName(table.name) + " WHERE " + serverName(kKeyField) + " = $1",
            key);
    const bool deleted = succeeded(there.get()) && PQntuples(there.get()) == 0;
    return Status::failed(changedByOtherMessage(table, asRead, deleted));
}

} // namespace

// Folds ASCII letters and quotes the result: "Tab_KPP" becomes "tab_kpp" in double quotes.
// Embedded quotes are not doubled.
std::string serverName(std::string_view name) {
    return "\"" + asciiLower(name) + "\"";
}

// Rewrites one statement for libpq. "a = ? AND b = ?" becomes $1 and $2 with placeholders 2, and
// "?2 … ?" becomes $2 then $3, because a bare ? takes one more than the highest number seen so
// far. Literals are copied exactly, ? and quotes inside them included. For "SELECT 1; SELECT 2",
// placeholders is -1 and the text is returned only up to the semicolon.
std::string serverStatement(std::string_view statement, int& placeholders) {
    std::string out;
    out.reserve(statement.size() + 8);
    placeholders = 0;
    int next = 0; // the number of a bare "?"
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '\'') { // a literal, copied as it is
            const std::size_t end = statement.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? statement.size() : end + 1;
            out.append(statement.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '"') { // a quoted name, folded as the server folds bare names
            const std::size_t end = statement.find('"', i + 1);
            const std::size_t stop = end == std::string_view::npos ? statement.size() : end + 1;
            out += asciiLower(statement.substr(i, stop - i));
            i = stop - 1;
        } else if (c == ';') { // only blanks and semicolons may follow the one statement
            if (statement.find_first_not_of(" \t\r\n;", i) != std::string_view::npos) {
                placeholders = -1;
                return out;
            }
            out += c;
        } else if (c == '?') {
            std::size_t digits = i + 1;
            while (digits < statement.size() && statement[digits] >= '0' &&
                   statement[digits] <= '9')
                ++digits;
            const int number = digits > i + 1
                                   ? std::stoi(std::string(statement.substr(i + 1, digits - i - 1)))
                                   : ++next;
            next = std::max(next, number);
            placeholders = std::max(placeholders, number);
            out += '$' + std::to_string(number);
            i = digits - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Takes ownership of the libpq connection; the destructor closes it with PQfinish.
ServerEngine::ServerEngine(pg_conn* connection, std::string shownName)
    : connection_(connection), shownName_(std::move(shownName)) {}

ServerEngine::~ServerEngine() {
    PQfinish(connection_);
}

Status ServerEngine::connect(const ServerSettings& settings, OpenMode mode,
                             std::unique_ptr<ServerEngine>& engine) {
    std::vector<const char*> keywords, values;
    // Empty settings are left out so that libpq's own defaults apply. Only c_str pointers are
    // kept, so every value must outlive both PQconnectdbParams and PQpingParams, which is why the
    // constants below are named locals.
    auto set = [&](const char* keyword, const std::string& value) {
        if (!value.empty()) {
            keywords.push_back(keyword);
            values.push_back(value.c_str());
        }
    };
    const std::string timeout = "5", name = "cardan-shaft", encoding = "UTF8";
    const std::string keepalives = "1", idle = "30", interval = "10", count = "3";
    if (!settings.uri.empty()) {
        set("dbname", settings.uri); // expanded by libpq as a URI
    } else {
        set("host", settings.host);
        set("port", settings.port);
        set("dbname", settings.database);
        set("user", settings.user);
        set("sslmode", settings.tlsMode);
    }
    set("password", settings.password);
    set("connect_timeout", timeout);
    set("application_name", name);
    set("client_encoding", encoding);
    // A desk whose server went away learns it within a minute even with nothing to send.
    set("keepalives", keepalives);
    set("keepalives_idle", idle);
    set("keepalives_interval", interval);
    set("keepalives_count", count);
    // libpq reads both arrays up to a null entry.
    keywords.push_back(nullptr);
    values.push_back(nullptr);

    const std::string shown = settings.shownName();
    // The last argument makes libpq expand the dbname value when it holds a URI. A null result
    // means only that libpq could not allocate memory.
    pg_conn* made = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (made == nullptr)
        return Status::failed("Не удалось подключиться к серверу каталога " + shown +
                              ": не хватило памяти.");
    if (PQstatus(made) != CONNECTION_OK) {
        std::string message = connectFailure(made, keywords.data(), values.data(), shown);
        PQfinish(made);
        return Status::failed(std::move(message));
    }
    // The server's own notices ("WARNING: terminating connection…") are English text for
    // its administrator; the engineer reads the catalogue's Russian message instead.
    PQsetNoticeProcessor(
        made, [](void*, const char*) {}, nullptr);
    // Owned from here on, so the early returns below close the connection through the destructor.
    std::unique_ptr<ServerEngine> connection(new ServerEngine(made, shown));
    // Doubles travel as the shortest text that reads back exactly (the default since
    // version 12, set here for older servers too).
    Result set3 = run(made, "SET extra_float_digits = 3");
    (void)set3;
    // A connection opened to create a new catalogue is not checked for the catalogue's tables.
    if (mode != OpenMode::CreateNew) {
        std::vector<std::string_view> missing;
        Status status = connection->missingTables(missing);
        if (!status.ok())
            return status;
        if (!missing.empty())
            return Status::failed("База " + connection->shownName() +
                                  " на сервере не является каталогом: " +
                                  forDatabase(missingTablesText(missing)) + ".");
    }
    engine = std::move(connection);
    return Status::done();
}

// A socket that closed while idle only shows up once input has been consumed, so input is taken in
// before the status is tested.
Status ServerEngine::ensureConnected() {
    // Whatever the server sent while idle is taken in; a closed socket shows here.
    if (PQstatus(connection_) == CONNECTION_OK && !inTransaction_)
        PQconsumeInput(connection_);
    if (PQstatus(connection_) == CONNECTION_OK)
        return Status::done();
    // Resetting in the middle of a transaction would lose it without a sign, so the loss is
    // reported instead.
    if (inTransaction_) {
        lastError_ = "связь с сервером каталога потеряна";
        return Status::failed("Связь с сервером каталога " + shownName_ + " потеряна.");
    }
    // PQreset blocks until the new connection is made or fails.
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        lastError_ = "нет связи с сервером каталога";
        return Status::failed("Нет связи с сервером каталога " + shownName_ +
                              ": сервер не отвечает. Проверьте сеть и сервер и повторите; "
                              "несохранённая запись остаётся на экране.");
    }
    // Session settings do not survive a reset, so extra_float_digits is set again.
    Result set3 = run(connection_, "SET extra_float_digits = 3");
    (void)set3;
    return Status::done();
}

Status ServerEngine::execute(const std::string& sql) {
    Status status = ensureConnected();
    if (!status.ok())
        return status;
    Result result = run(connection_, sql);
    if (!succeeded(result.get())) {
        lastError_ = serverReason(connection_, result.get());
        // A failed COMMIT or ROLLBACK still ends the transaction here, so later statements do not
        // believe one is still open.
        if (inTransaction_ && (sql == "COMMIT" || sql == "ROLLBACK"))
            inTransaction_ = false;
        return Status::failed("Ошибка базы: " + lastError_ + ".");
    }
    // The transaction state follows only the exact texts BEGIN, COMMIT and ROLLBACK.
    if (sql == "BEGIN")
        inTransaction_ = true;
    else if (sql == "COMMIT" || sql == "ROLLBACK")
        inTransaction_ = false;
    return Status::done();
}

Status ServerEngine::missingTables(std::vector<std::string_view>& missing) {
    Status status = ensureConnected();
    if (!status.ok())
        return status;
    missing.clear();
    // One query per table, looking in the current schema for the lower-case name that createTables
    // uses. It returns at the first failure and leaves `missing` only partly filled.
    for (const TableDef& table : catalogueTables()) {
        Parameters name;
        name.addText(asciiLower(table.name));
        Result result = run(connection_,
                            "SELECT 1 FROM information_schema.tables "
                            "WHERE table_schema = current_schema() AND table_name = $1",
                            name);
        if (!succeeded(result.get()))
            return Status::failed("Не удалось прочитать состав базы " + shownName_ + ": " +
                                  serverReason(connection_, result.get()) + ".");
        if (PQntuples(result.get()) == 0)
            missing.push_back(table.name);
    }
    return Status::done();
}

Status ServerEngine::createTables() {
    // The collation and the prefix function come first, then the tables in catalogueTables order.
    // All of them run in one transaction, so a failure leaves none of them behind.
    std::vector<std::string> statements(std::begin(kServerFunctions), std::end(kServerFunctions));
    for (const TableDef& table : catalogueTables()) {
        std::string sql = "CREATE TABLE " + serverName(table.name) + " (";
        for (std::size_t f = 0; f < table.fields.size(); ++f)
            sql += (f == 0 ? "" : ", ") + serverName(table.fields[f].name) + " " +
                   columnType(table.fields[f]);
        statements.push_back(sql + ")");
    }
    Status status = execute("BEGIN");
    for (std::size_t i = 0; status.ok() && i < statements.size(); ++i)
        status = execute(statements[i]);
    if (status.ok())
        status = execute("COMMIT");
    if (!status.ok()) {
        (void)execute("ROLLBACK");
        return Status::failed("Не удалось создать таблицы каталога на сервере " + shownName_ +
                              ": " + lastError_ + ".");
    }
    return Status::done();
}

Status ServerEngine::readRows(std::string_view what, const TableDef& table,
                              const std::string& statement, const std::vector<Value>& parameters,
                              RowStore& rows) {
    const std::string name(what);
    int placeholders = 0;
    std::string sql = serverStatement(statement, placeholders);
    // Placeholder count and bound values must match one for one; for example, a statement using ?1
    // and ?2 needs exactly two values.
    if (placeholders < 0)
        return Status::failed("Не удалось открыть " + name + ": в запросе больше одной команды.");
    if (placeholders != static_cast<int>(parameters.size()))
        return Status::failed("Запрос " + name + ": число значений не совпадает с запросом.");
    Parameters bound;
    for (const Value& value : parameters)
        bound.add(value);
    sql = inKeyOrder(std::move(sql));

    // A read-only transaction: a statement that would change the catalogue is refused by
    // the server itself. A reading that finds the connection lost reads once more.
    Result result;
    // Makes at most two tries, and tries again only when the connection was found broken; the
    // second ensureConnected then resets it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Status status = ensureConnected();
        if (!status.ok())
            return Status::failed("Не удалось открыть " + name + ": " + lastError_ + ".");
        // Inside a caller's transaction the read joins that transaction and neither begins nor
        // ends one.
        const bool own = !inTransaction_;
        if (own) {
            Result begun = run(connection_, "BEGIN READ ONLY");
            if (!succeeded(begun.get())) {
                lastError_ = serverReason(connection_, begun.get());
                if (PQstatus(connection_) == CONNECTION_BAD)
                    continue;
                return Status::failed("Не удалось открыть " + name + ": " + lastError_ + ".");
            }
        }
        result = run(connection_, sql, bound);
        if (own)
            Result ended(PQexec(connection_, succeeded(result.get()) ? "COMMIT" : "ROLLBACK"));
        if (succeeded(result.get()) || PQstatus(connection_) != CONNECTION_BAD)
            break;
    }
    // If both tries broke off at BEGIN, result is still null, and the reason given is a lost
    // connection.
    if (!succeeded(result.get())) {
        const std::string state = sqlState(result.get());
        lastError_ = serverReason(connection_, result.get());
        // 25006 from a read-only transaction means the statement tried to write.
        if (state == "25006")
            return Status::failed("Запрос " + name + " изменяет базу: отказано.");
        return Status::failed("Не удалось открыть " + name + ": " + lastError_ + ".");
    }
    // A statement that succeeds without returning rows is refused as a change to the database.
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        return Status::failed("Запрос " + name + " изменяет базу: отказано.");

    std::vector<std::string> columns;
    for (int c = 0; c < PQnfields(result.get()); ++c)
        columns.emplace_back(PQfname(result.get(), c));
    std::vector<int> sourceColumn;
    // sourceColumn[f], as matchColumns fills it, is the answer column read for table field f.
    Status status = matchColumns(table, columns, sourceColumn);
    if (!status.ok())
        return status;
    const auto& fs = table.fields;
    try {
        const int count = PQntuples(result.get());
        // Rows are appended after any already in the store.
        rows.reserve(rows.size() + static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            Row row(fs.size());
            for (std::size_t f = 0; f < fs.size(); ++f)
                row[f] = fieldValue(result.get(), r, sourceColumn[f], fs[f].kind);
            rows.push_back(std::move(row));
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation clears the whole store, including rows held before this call.
        rows.clear();
        return Status::failed("Не хватило памяти, чтобы прочитать " + std::string(table.name) +
                              ".");
    }
    return Status::done();
}

Status ServerEngine::insertRow(const TableDef& table, Row& row, bool keepKey) {
    const int keyColumn = keyColumnOf(table);
    std::string columns, placeholders;
    Parameters bound;
    // The key is left out unless keepKey is set, and missing values are left out so that the
    // column defaults apply. A row with nothing to write becomes DEFAULT VALUES.
    for (std::size_t f = 0; f < row.size(); ++f) {
        if ((static_cast<int>(f) == keyColumn && !keepKey) ||
            std::holds_alternative<std::monostate>(row[f]))
            continue;
        bound.add(row[f]);
        columns += (columns.empty() ? "" : ", ") + serverName(table.fields[f].name);
        placeholders += (placeholders.empty() ? "$" : ", $") + std::to_string(bound.count());
    }
    const std::string name = serverName(table.name);
    const std::string sql = (bound.count() == 0 ? "INSERT INTO " + name + " DEFAULT VALUES"
                                                : "INSERT INTO " + name + " (" + columns +
                                                      ") VALUES (" + placeholders + ")") +
                            " RETURNING " + serverName(kKeyField);
    Status status = ensureConnected();
    if (!status.ok())
        return Status::failed(notSaved(table, lastError_));
    Result result = run(connection_, sql, bound);
    if (!succeeded(result.get()) || PQntuples(result.get()) != 1) {
        lastError_ = serverReason(connection_, result.get());
        return Status::failed(notSaved(table, lastError_));
    }
    // The key the server assigned or kept, from RETURNING, is written back into the caller's row.
    row[keyColumn] = fieldValue(result.get(), 0, 0, ColumnKind::Key);
    return Status::done();
}

Status ServerEngine::keysFollowCopy(const TableDef& table) {
    const std::string name = serverName(table.name);
    Parameters names;
    names.addText(name);
    names.addText(std::string(kKeyField));
    // setval with false makes the next key exactly max + 1: a highest key of 41 gives 42 next, and
    // an empty table gives 1.
    Result moved = run(connection_,
                       "SELECT setval(pg_get_serial_sequence($1, $2), "
                       "(SELECT coalesce(max(" +
                           serverName(kKeyField) + "), 0) + 1 FROM " + name + "), false)",
                       names);
    if (!succeeded(moved.get())) {
        lastError_ = serverReason(connection_, moved.get());
        return Status::failed("Не удалось продолжить нумерацию " + std::string(table.name) + ": " +
                              lastError_ + ".");
    }
    return Status::done();
}

Status ServerEngine::updateRow(const TableDef& table, const Row& asRead, const Row& row,
                               const std::vector<bool>& changed) {
    Parameters bound;
    std::string assignments;
    // changed must have one entry per field of row. With two changed fields, the values become $1
    // and $2, and the condition's key becomes $3.
    for (std::size_t f = 0; f < row.size(); ++f) {
        if (!changed[f])
            continue;
        bound.add(row[f]);
        assignments += (assignments.empty() ? "" : ", ") + serverName(table.fields[f].name) +
                       " = $" + std::to_string(bound.count());
    }
    // The row is written only while every field is as it was read.
    const std::string condition = asReadCondition(table, asRead, bound);
    const std::string name = serverName(table.name);
    Status status = ensureConnected();
    if (!status.ok())
        return Status::failed(notSaved(table, lastError_));
    Result result =
        run(connection_, "UPDATE " + name + " SET " + assignments + " WHERE " + condition, bound);
    if (!succeeded(result.get())) {
        lastError_ = serverReason(connection_, result.get());
        return Status::failed(notSaved(table, lastError_));
    }
    // PQcmdTuples gives the number of rows affected as text; "0" means the condition no longer
    // held.
    if (std::strcmp(PQcmdTuples(result.get()), "0") != 0)
        return Status::done();
    return changedByOther(connection_, table, asRead);
}

// As a change, a delete goes through only while the row is as it was read: deleting a row
// someone else changed would lose his change unseen.
Status ServerEngine::deleteRow(const TableDef& table, const Row& asRead) {
    const std::string notDeleted = "Запись из " + std::string(table.name) + " не удалена: ";
    Status status = ensureConnected();
    if (!status.ok())
        return Status::failed(notDeleted + lastError_ + ".");
    Parameters bound;
    // Only the condition is bound here, so the key is $1.
    const std::string condition = asReadCondition(table, asRead, bound);
    Result result =
        run(connection_, "DELETE FROM " + serverName(table.name) + " WHERE " + condition, bound);
    if (!succeeded(result.get())) {
        lastError_ = serverReason(connection_, result.get());
        return Status::failed(notDeleted + lastError_ + ".");
    }
    // Any other count means the row was deleted; with "0", the row is checked to tell a deleted
    // row from a changed one.
    if (std::strcmp(PQcmdTuples(result.get()), "0") != 0)
        return Status::done();
    return changedByOther(connection_, table, asRead);
}

} // namespace cardan::catalogue
