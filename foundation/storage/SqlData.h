#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Kestrel::Core {

// One open key/value database: the table `data` and a cache of it.
// Keys and values only ever reach SQLite as bound parameters.
class SqlData {
public:
    enum class EDataType : int { String = 1, Int = 2, Long = 3, Float = 4 };
    using Value = std::variant<std::string, int32_t, int64_t, float>;
    using Param = std::variant<std::nullptr_t, std::string, int64_t, double>;

    static inline const std::string _KEY = "key";
    static inline const std::string _VALUE_TYPE = "valueType";
    static inline const std::string _VALUE_INT = "valueInt";
    static inline const std::string _VALUE_STRING = "valueString";
    static inline const std::string _VALUE_FLOAT = "valueFloat";
    static inline const std::string _VALUE_LONG = "valueLong";
    static inline const std::string TABLE_NAME = "data";
    static inline const std::vector<std::string> COL_NAMES = {_KEY,          _VALUE_TYPE, _VALUE_INT,
                                                              _VALUE_STRING, _VALUE_FLOAT, _VALUE_LONG};
    static inline const std::vector<std::string> COL_TYPES = {"TEXT", "INTEGER", "INTEGER", "TEXT", "REAL", "TEXT"};

    // Opens (creating when missing) the database; a failure is logged and leaves no connection.
    SqlData();
    ~SqlData();
    SqlData(const SqlData&) = delete;
    SqlData& operator=(const SqlData&) = delete;

    // Creates the table, or fills the cache from it.
    void LoadData();

    // Each write changes the cache only when the table took it.
    bool SetValue_String(const std::string& key, const std::string& value);
    bool SetValue_Int(const std::string& key, int32_t value);
    bool SetValue_Long(const std::string& key, int64_t value);
    bool SetValue_Float(const std::string& key, float value);

    std::string GetValue_String(const std::string& key, const std::string& defaultValue) const;
    int32_t GetValue_Int(const std::string& key, int32_t defaultValue) const;
    int64_t GetValue_Long(const std::string& key, int64_t defaultValue) const;
    float GetValue_Float(const std::string& key, float defaultValue) const;

    bool ContainsKey(const std::string& key) const { return dataHashTable.count(key) > 0; }
    bool DeleteValue(const std::string& key);
    void Close();

    bool ExistTable(const std::string& tableName);
    bool SQL_CreateTable(const std::vector<std::string>& col, const std::vector<std::string>& colType);
    bool SQL_Insert_String(const std::string& key, const std::string& value);
    bool SQL_Insert_Int(const std::string& key, int32_t value);
    bool SQL_Insert_Long(const std::string& key, int64_t value);
    bool SQL_Insert_Float(const std::string& key, float value);
    // Also sets the type code and empties the other value columns, so a reload reads the new value.
    bool SQL_Update_String(const std::string& key, const std::string& value);
    bool SQL_Update_Int(const std::string& key, int32_t value);
    bool SQL_Update_Long(const std::string& key, int64_t value);
    bool SQL_Update_Float(const std::string& key, float value);
    bool SQL_Delete(const std::string& key);
    // Reads one column (by name, one of COL_NAMES) of every row into SqlDataReader.
    bool SQL_Select(const std::string& key);

    // The statement layer: `sql` is fixed text, every outside value is in `params`.
    bool ExecuteReader(const std::string& sql, const std::vector<Param>& params = {});
    bool ExecuteNonQuery(const std::string& sql, const std::vector<Param>& params = {});
    std::optional<int64_t> ExecuteScalar(const std::string& sql, const std::vector<Param>& params = {});
    void ReleaseCommand();
    // Prepares the database folder, takes over an older database once, and answers the database path.
    static std::string GetDataPath(const std::string& databasePath);

    sqlite3* SqlConnection = nullptr;
    sqlite3_stmt* SqlCommand = nullptr;
    // The current reader: the command stepped by ReadRow; none when no reader is open.
    sqlite3_stmt* SqlDataReader = nullptr;
    std::unordered_map<std::string, Value> dataHashTable;

    // Steps the open reader; false at its end or on an error (logged).
    bool ReadRow();

private:
    bool Prepare(const std::string& sql, const std::vector<Param>& params, const char* tag);
    bool Insert(const std::string& key, EDataType type, const Param& value);
    bool Update(const std::string& key, EDataType type, const Param& value);
    void Warn(const char* tag, const std::string& detail) const;
};

}  // namespace Kestrel::Core
