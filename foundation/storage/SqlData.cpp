/*
 * Stores typed key/value pairs in one SQLite table and mirrors them in dataHashTable. The
 * constructor opens the database and LoadData creates the table or fills the cache; after that the
 * getters answer from the cache alone, while the setters write the table first and the cache
 * second. The cache also decides between INSERT and UPDATE, so LoadData has to run before the
 * first write. All queries share one statement handle, so starting another query ends an open
 * reader.
 */
#include "foundation/storage/SqlData.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/Log.h"
#include "foundation/storage/NumberText.h"

namespace Kestrel::Core {

namespace fs = std::filesystem;

namespace {

// Log tags that tell which kind of call failed; ReadRow and LoadData warn under the reader's tag.
constexpr const char* kExecuteReader = "SqlData ExecuteReader";
constexpr const char* kExecuteNonQuery = "SqlData ExecuteNonQuery";
constexpr const char* kExecuteScalar = "SqlData ExecuteScalar";
constexpr const char* kClose = "SqlData Close";
constexpr const char* kSelect = "SqlData SQL_Select";

SqlData::Param TypeCode(SqlData::EDataType type) { return static_cast<int64_t>(type); }

// Column names and types are identifiers, which cannot be bound: they are quoted, and types checked.
std::string QuoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The type goes into the SQL text unquoted, so it must match one of these words exactly;
// lower-case "text" is refused.
bool IsColumnType(const std::string& type) {
    for (const char* known : {"TEXT", "INTEGER", "REAL", "BLOB", "NUMERIC"})
        if (type == known) return true;
    return false;
}

template <class To, class From>
std::optional<To> InRange(From value) {
    if constexpr (std::is_floating_point_v<From>) {
        // NaN and the infinities leave first, because casting them to an integer is undefined
        // behaviour.
        if (!std::isfinite(value)) return std::nullopt;
        // 3.9 becomes 3 and -0.9 becomes 0. For int32_t the upper bound is 2147483648, the negated
        // minimum, which a float holds exactly: that value is refused, while -2147483648 passes.
        value = std::trunc(value);
        // Bounds as From: the largest To may not be exact in From, so compare half-open.
        if (value < static_cast<From>(std::numeric_limits<To>::min()) ||
            value >= -static_cast<From>(std::numeric_limits<To>::min()))
            return std::nullopt;
        return static_cast<To>(value);
    } else {
        if (value < std::numeric_limits<To>::min() || value > std::numeric_limits<To>::max()) return std::nullopt;
        return static_cast<To>(value);
    }
}

}  // namespace

// The argument names only the older file directly under the kestrel folder; the path returned is
// that of db/data.db whatever is passed. Failures to create the folder, copy or rename come out as
// exceptions, which the constructor catches.
std::string SqlData::GetDataPath(const std::string& databasePath) {
    fs::path root = fs::path(engine::Application::persistentDataPath()) / "kestrel";
    fs::path folder = root / "db";
    fs::path data = folder / "data.db";
    fs::path legacy = root / databasePath;
    fs::create_directories(folder);
    // With ec a failed check counts as false instead of throwing.
    std::error_code ec;
    if (!fs::exists(data, ec) && fs::is_regular_file(legacy, ec)) {
        // Copied beside and renamed, so a broken copy never stands as the database.
        fs::path part = folder / "data.db.part";
        FileUtil::CopyFile(legacy.string(), part.string(), true);
        if (!fs::is_regular_file(part, ec)) throw std::runtime_error("cannot take over " + legacy.string());
        // Both names are in one folder, so the rename stays within one file system. Once data.db
        // exists, later calls skip the takeover.
        fs::rename(part, data);
    }
    return data.string();
}

// Nothing is thrown to the caller: after a failure SqlConnection stays null and Prepare turns down
// every statement.
SqlData::SqlData() {
    try {
        std::string path = GetDataPath("kestrel.db");
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which carries the message and has to be
            // closed. The text is copied before the close because the handle owns it; with no
            // handle, the text comes from the result code.
            std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            throw std::runtime_error("cannot open " + path + ": " + message);
        }
        SqlConnection = db;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

SqlData::~SqlData() { Close(); }

void SqlData::Warn(const char* tag, const std::string& detail) const { Log::w(tag, detail); }

// SqlDataReader is only a second pointer to SqlCommand, so it is reset and not finalized, which
// would free the statement twice. Calling this with no statement does nothing.
void SqlData::ReleaseCommand() {
    SqlDataReader = nullptr;
    if (SqlCommand) sqlite3_finalize(SqlCommand);
    SqlCommand = nullptr;
}

// On true, SqlCommand is bound but not yet stepped, and the caller has to see to its release. On
// false, no statement is left and the reason has been logged.
bool SqlData::Prepare(const std::string& sql, const std::vector<Param>& params, const char* tag) {
    ReleaseCommand();
    if (!SqlConnection) {
        Warn(tag, "no open database");
        return false;
    }
    if (sqlite3_prepare_v2(SqlConnection, sql.c_str(), static_cast<int>(sql.size()), &SqlCommand, nullptr) != SQLITE_OK) {
        // The message is read before the release, since later SQLite calls can replace it.
        Warn(tag, sqlite3_errmsg(SqlConnection));
        ReleaseCommand();
        return false;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to the first question mark.
        int index = static_cast<int>(i) + 1;
        int rc = std::visit(
            [&](const auto& v) -> int {
                using T = std::decay_t<decltype(v)>;
                // SQLITE_TRANSIENT makes SQLite copy the text. A reader is stepped after
                // ExecuteReader has returned, when the params may be gone. The explicit length
                // keeps text with embedded zero bytes whole.
                if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(SqlCommand, index);
                else if constexpr (std::is_same_v<T, std::string>)
                    return sqlite3_bind_text64(SqlCommand, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(SqlCommand, index, v);
                else return sqlite3_bind_double(SqlCommand, index, v);
            },
            params[i]);
        // A param with no matching placeholder fails here; a placeholder with no param stays NULL.
        if (rc != SQLITE_OK) {
            Warn(tag, sqlite3_errmsg(SqlConnection));
            ReleaseCommand();
            return false;
        }
    }
    return true;
}

bool SqlData::ExecuteNonQuery(const std::string& sql, const std::vector<Param>& params) {
    if (!Prepare(sql, params, kExecuteNonQuery)) return false;
    // Rows are stepped over, so a statement that returns some still runs to its end.
    int rc = sqlite3_step(SqlCommand);
    while (rc == SQLITE_ROW) rc = sqlite3_step(SqlCommand);
    if (rc != SQLITE_DONE) {
        Warn(kExecuteNonQuery, sqlite3_errmsg(SqlConnection));
        ReleaseCommand();
        return false;
    }
    ReleaseCommand();
    return true;
}

std::optional<int64_t> SqlData::ExecuteScalar(const std::string& sql, const std::vector<Param>& params) {
    if (!Prepare(sql, params, kExecuteScalar)) return std::nullopt;
    int rc = sqlite3_step(SqlCommand);
    // Stays empty both when there is no row and when the step fails; only the failure is logged. A
    // NULL in the first column reads as 0.
    std::optional<int64_t> out;
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(SqlCommand, 0);
    else if (rc != SQLITE_DONE) Warn(kExecuteScalar, sqlite3_errmsg(SqlConnection));
    ReleaseCommand();
    return out;
}

bool SqlData::ExecuteReader(const std::string& sql, const std::vector<Param>& params) {
    if (!Prepare(sql, params, kExecuteReader)) return false;
    // No row is current yet: the first ReadRow moves to the first one. The statement stays open
    // until ReleaseCommand or the next Prepare.
    SqlDataReader = SqlCommand;
    return true;
}

bool SqlData::ReadRow() {
    if (!SqlDataReader) return false;
    int rc = sqlite3_step(SqlDataReader);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Warn(kExecuteReader, sqlite3_errmsg(SqlConnection));
    // The end of the rows does not release the statement; that is left to the caller, as LoadData
    // does.
    return false;
}

bool SqlData::ExistTable(const std::string& tableName) {
    auto count = ExecuteScalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?", {tableName});
    return count && *count > 0;
}

bool SqlData::SQL_CreateTable(const std::vector<std::string>& col, const std::vector<std::string>& colType) {
    if (col.size() != colType.size()) {
        Log::e("col Count != col Type Count.");
        return false;
    }
    std::string sql = "CREATE TABLE " + QuoteIdentifier(TABLE_NAME) + " (";
    for (std::size_t i = 0; i < col.size(); ++i) {
        // Types are checked while the text is being built, so one unknown type means no SQL is
        // run.
        if (!IsColumnType(colType[i])) {
            Warn(kExecuteNonQuery, "unknown column type " + colType[i]);
            return false;
        }
        if (i > 0) sql += ", ";
        sql += QuoteIdentifier(col[i]) + " " + colType[i];
    }
    return ExecuteNonQuery(sql + ")");
}

void SqlData::LoadData() {
    if (!ExistTable(TABLE_NAME)) {
        SQL_CreateTable(COL_NAMES, COL_TYPES);
        return;
    }
    // Row order decides which of several rows of one key wins: the last one.
    if (!ExecuteReader("SELECT key, valueType, valueInt, valueString, valueFloat, valueLong FROM data ORDER BY rowid"))
        return;
    while (ReadRow()) {
        auto text = [this](int column) {
            // The text is fetched before its byte count, because the count refers to the converted
            // text. A NULL column gives an empty string.
            const unsigned char* t = sqlite3_column_text(SqlDataReader, column);
            return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(SqlDataReader, column)))
                     : std::string();
        };
        std::string key = text(0);
        // The type code selects the one column that holds the value: a row with code 2 and
        // valueInt 7 is cached as the int32_t 7, and its other value columns are ignored.
        switch (sqlite3_column_int64(SqlDataReader, 1)) {
            case static_cast<int64_t>(EDataType::String): dataHashTable[key] = text(3); break;
            case static_cast<int64_t>(EDataType::Int): {
                // SQLite integers have 64 bits, so a stored value may not fit; such a row is
                // logged and skipped.
                auto v = InRange<int32_t>(sqlite3_column_int64(SqlDataReader, 2));
                if (v) dataHashTable[key] = *v;
                else Warn(kExecuteReader, "integer out of range for key " + key);
                break;
            }
            // Longs are kept as decimal text in a TEXT column, so they are parsed here.
            case static_cast<int64_t>(EDataType::Long): dataHashTable[key] = EngineExtensions::ToLong(text(5)); break;
            case static_cast<int64_t>(EDataType::Float):
                dataHashTable[key] = static_cast<float>(sqlite3_column_double(SqlDataReader, 4));
                break;
            // A row with an unknown code adds nothing, and a value cached from an earlier row of
            // the same key stands.
            default: break;
        }
    }
    ReleaseCommand();
}

// Fills only the column that belongs to the type: Int 7 binds the key, 2, 7 and then three NULLs.
bool SqlData::Insert(const std::string& key, EDataType type, const Param& value) {
    Param none = nullptr;
    return ExecuteNonQuery(
        "INSERT INTO data (key, valueType, valueInt, valueString, valueFloat, valueLong) VALUES (?, ?, ?, ?, ?, ?)",
        {key, TypeCode(type), type == EDataType::Int ? value : none, type == EDataType::String ? value : none,
         type == EDataType::Float ? value : none, type == EDataType::Long ? value : none});
}

// The key is bound last because its placeholder is in the WHERE clause. No matching row is still a
// success, as only the statement's outcome is checked.
bool SqlData::Update(const std::string& key, EDataType type, const Param& value) {
    Param none = nullptr;
    return ExecuteNonQuery(
        "UPDATE data SET valueType = ?, valueInt = ?, valueString = ?, valueFloat = ?, valueLong = ? WHERE key = ?",
        {TypeCode(type), type == EDataType::Int ? value : none, type == EDataType::String ? value : none,
         type == EDataType::Float ? value : none, type == EDataType::Long ? value : none, key});
}

// Param has no int32_t or float alternative, so these are widened to int64_t and double without
// loss. Longs are turned into text to match the valueLong column, and LoadData parses them back.
bool SqlData::SQL_Insert_String(const std::string& key, const std::string& value) { return Insert(key, EDataType::String, value); }
bool SqlData::SQL_Insert_Int(const std::string& key, int32_t value) { return Insert(key, EDataType::Int, int64_t{value}); }
bool SqlData::SQL_Insert_Long(const std::string& key, int64_t value) { return Insert(key, EDataType::Long, std::to_string(value)); }
bool SqlData::SQL_Insert_Float(const std::string& key, float value) { return Insert(key, EDataType::Float, double{value}); }
bool SqlData::SQL_Update_String(const std::string& key, const std::string& value) { return Update(key, EDataType::String, value); }
bool SqlData::SQL_Update_Int(const std::string& key, int32_t value) { return Update(key, EDataType::Int, int64_t{value}); }
bool SqlData::SQL_Update_Long(const std::string& key, int64_t value) { return Update(key, EDataType::Long, std::to_string(value)); }
bool SqlData::SQL_Update_Float(const std::string& key, float value) { return Update(key, EDataType::Float, double{value}); }

// Deleting an absent key also answers true.
bool SqlData::SQL_Delete(const std::string& key) { return ExecuteNonQuery("DELETE FROM data WHERE key = ?", {key}); }

bool SqlData::SQL_Select(const std::string& key) {
    // The argument is a column name such as valueInt, not a stored key. Only a name found in
    // COL_NAMES gets into the SQL text. On success the reader is left open for ReadRow.
    for (const auto& name : COL_NAMES) {
        if (name != key) continue;
        if (!ExecuteReader("SELECT " + QuoteIdentifier(name) + " FROM data")) return false;
        return true;
    }
    Warn(kSelect, "unknown column " + key);
    return false;
}

// The type of a key may change: setting "a" on a key that held the integer 5 updates the row to
// String with valueInt NULL, and the cache entry switches alternative with it. The other setters
// work alike.
bool SqlData::SetValue_String(const std::string& key, const std::string& value) {
    bool ok = ContainsKey(key) ? SQL_Update_String(key, value) : SQL_Insert_String(key, value);
    if (ok) dataHashTable[key] = value;
    return ok;
}

bool SqlData::SetValue_Int(const std::string& key, int32_t value) {
    bool ok = ContainsKey(key) ? SQL_Update_Int(key, value) : SQL_Insert_Int(key, value);
    if (ok) dataHashTable[key] = value;
    return ok;
}

bool SqlData::SetValue_Long(const std::string& key, int64_t value) {
    bool ok = ContainsKey(key) ? SQL_Update_Long(key, value) : SQL_Insert_Long(key, value);
    if (ok) dataHashTable[key] = value;
    return ok;
}

bool SqlData::SetValue_Float(const std::string& key, float value) {
    bool ok = ContainsKey(key) ? SQL_Update_Float(key, value) : SQL_Insert_Float(key, value);
    if (ok) dataHashTable[key] = value;
    return ok;
}

// Any cached type can be read as text; the default is used only when the key is absent.
std::string SqlData::GetValue_String(const std::string& key, const std::string& defaultValue) const {
    auto it = dataHashTable.find(key);
    if (it == dataHashTable.end()) return defaultValue;
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, float>) return NumberText::FromFloat(v);
            else return std::to_string(v);
        },
        it->second);
}

// Numbers of another type convert when they fit (floats truncate toward zero); otherwise the default.
int32_t SqlData::GetValue_Int(const std::string& key, int32_t defaultValue) const {
    // A cached long 3000000000 does not fit and gives the default, while a float -2.7 gives -2.
    // Text goes to ToInt together with the default.
    auto it = dataHashTable.find(key);
    if (it == dataHashTable.end()) return defaultValue;
    return std::visit(
        [&](const auto& v) -> int32_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return EngineExtensions::ToInt(v, defaultValue);
            else return InRange<int32_t>(v).value_or(defaultValue);
        },
        it->second);
}

// A cached int32_t always fits; a float of 2^63 or more, or one that is not finite, gives the
// default.
int64_t SqlData::GetValue_Long(const std::string& key, int64_t defaultValue) const {
    auto it = dataHashTable.find(key);
    if (it == dataHashTable.end()) return defaultValue;
    return std::visit(
        [&](const auto& v) -> int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return EngineExtensions::ToLong(v, defaultValue);
            else return InRange<int64_t>(v).value_or(defaultValue);
        },
        it->second);
}

// Integers go to the nearest float, so large ones lose digits: 16777217 reads as 16777216.
float SqlData::GetValue_Float(const std::string& key, float defaultValue) const {
    auto it = dataHashTable.find(key);
    if (it == dataHashTable.end()) return defaultValue;
    return std::visit(
        [&](const auto& v) -> float {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return EngineExtensions::ToFloat(v, defaultValue);
            else return static_cast<float>(v);
        },
        it->second);
}

bool SqlData::DeleteValue(const std::string& key) {
    // The table goes first, so a failed delete leaves the cached value in place.
    if (!SQL_Delete(key)) return false;
    dataHashTable.erase(key);
    return true;
}

// The statement is finalized before the connection, since sqlite3_close_v2 keeps a connection
// alive while statements remain. A second call returns early, so the destructor may follow an
// explicit Close. The cache is not cleared and can still be read.
void SqlData::Close() {
    ReleaseCommand();
    if (!SqlConnection) return;
    if (sqlite3_close_v2(SqlConnection) != SQLITE_OK) Warn(kClose, sqlite3_errmsg(SqlConnection));
    SqlConnection = nullptr;
}

}  // namespace Kestrel::Core
