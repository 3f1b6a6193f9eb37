// Russian reasons for the engine's result codes.
#include "catalogue/engine_error.h"

#include "layout/disk_space.h"

#include <sqlcipher/sqlite3.h>

namespace cardan::catalogue {

// The extended code is tested whole before any masking, since its low byte alone would read as
// plain SQLITE_READONLY.
std::string engineReason(int resultCode) {
    // A program that began to open the file while a password change held it finds the file
    // replaced under its name once the change lets go.
    if (resultCode == SQLITE_READONLY_DBMOVED)
        return "файл базы заменён новым, подключитесь заново";
    // The low byte is the primary code, so an extended code such as a particular I/O error falls
    // into its primary case; the default names the full code, unmasked.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "база занята другой программой";
    case SQLITE_READONLY:
        return "база открыта только для чтения";
    case SQLITE_FULL:
        return "нет места на диске";
    case SQLITE_CORRUPT:
        return "файл базы повреждён";
    case SQLITE_NOTADB:
        return "неверный пароль или файл повреждён";
    case SQLITE_CONSTRAINT:
        return "значение нарушает ограничения таблицы";
    case SQLITE_IOERR:
        return "ошибка чтения или записи файла базы";
    case SQLITE_CANTOPEN:
        return "файл базы не открывается";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "нет доступа к файлу базы";
    case SQLITE_NOMEM:
        return "не хватило памяти";
    case SQLITE_TOOBIG:
        return "значение слишком велико";
    case SQLITE_MISMATCH:
        return "значение не того вида";
    case SQLITE_ERROR:
        return "в базе нет нужной таблицы или поля, или запрос неверен";
    default:
        return "ошибка базы данных (код " + std::to_string(resultCode) + ")";
    }
}

std::string engineReason(sqlite3* db) {
    // Without a connection there is no error code to ask for.
    if (db == nullptr)
        return "база не открыта";
    return engineReason(sqlite3_extended_errcode(db));
}

bool outOfSpace(sqlite3* db) {
    if (db == nullptr)
        return false;
    // A primary FULL counts at once; an I/O error counts only when the system's error number is
    // one isOutOfSpace accepts.
    const int code = sqlite3_extended_errcode(db) & 0xFF;
    return code == SQLITE_FULL ||
           (code == SQLITE_IOERR && cardan::isOutOfSpace(sqlite3_system_errno(db)));
}

} // namespace cardan::catalogue
