/*
 * Runs the key-value store in SqlMgr against real SQLite files and checks the result from two
 * sides: through its own getters, and through an independent connection that reads the raw rows.
 * Values pass from a setter to both the file and a cache, so a getter alone can't show what was
 * saved; the fixture therefore closes and reopens the store before a second look. Rows the setters
 * would not produce are planted with raw SQL, and that has to happen before Init, which loads the
 * file. The later tests reach below the manager to its SqlData object, to check how column names,
 * column types and table names are handled.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "foundation/storage/SqlData.h"
#include "foundation/storage/SqlMgr.h"
#include "tests/foundation/KestrelWorld.h"

using engine::LogLevel;
using Kestrel::Core::SqlData;
using Kestrel::Core::SqlMgr;
namespace fs = std::filesystem;

namespace {

// A second, independent connection: how another process (or a damaged install) sees the file.
class RawDb {
public:
    // SQLite creates a missing file but not a missing folder, so the folders come first. This lets
    // a test plant a database before Init has ever run.
    explicit RawDb(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) throw std::runtime_error("open " + path);
    }
    // Closing also rolls back a transaction left open and drops its locks, which is why tests keep
    // these objects in short scopes.
    ~RawDb() { sqlite3_close_v2(m_db); }
    // Runs every statement in the text, not just the first. A failure throws with the SQL
    // attached, so broken set-up stops the test there instead of showing up as a puzzling mismatch
    // later.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases the buffer SQLite allocated for
            // it.
            std::string message = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    // The first column of the first row as text; none for no row or NULL.
    std::optional<std::string> Text(const std::string& sql, const std::string& param = {}) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
        // A non-empty param goes to the first placeholder; SQLITE_TRANSIENT makes SQLite take its
        // own copy of the bytes.
        if (!param.empty()) sqlite3_bind_text(st, 1, param.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> out;
        // The type is asked before the text, because sqlite3_column_text may convert the value and
        // leave the reported type undefined. Numbers arrive as decimal text, so a count is
        // compared with "2" and not 2.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text pointer dies with the statement; by now out holds its own copy.
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// The key column has no uniqueness constraint, so a test can plant two rows with the same key.
// valueLong is TEXT, unlike valueInt.
const char* kCreate =
    "CREATE TABLE data (key TEXT, valueType INTEGER, valueInt INTEGER, valueString TEXT, valueFloat REAL, valueLong TEXT)";

// Gives the tests the store's two file locations and a way to drop the cache.
class SqlStore : public testing_support::KestrelWorld {
protected:
    // Must match the path SqlMgr itself picks: tests plant files here before Init and inspect them
    // afterwards.
    std::string DbPath() const { return dataDir() + "/kestrel/db/data.db"; }
    std::string LegacyPath() const { return dataDir() + "/kestrel/kestrel.db"; }
    SqlMgr& Mgr() { return *SqlMgr::Instance(); }
    // Clear closes the store and Init loads it again, so a read after this shows what the file
    // held and not what a setter left in memory.
    void Reopen() {
        Mgr().Clear();
        Mgr().Init();
    }
};

// The values sit at the edges of their types: the smallest int, the largest long, the lowest
// finite float, and 0.1f, which has no exact binary form and so would expose a lossy conversion on
// the way to the file and back.
TEST_F(SqlStore, EachTypeRoundTripsThroughReopen) {
    Mgr().Init();
    ASSERT_TRUE(Mgr().IsOpen());
    EXPECT_TRUE(fs::is_regular_file(DbPath()));
    ASSERT_TRUE(Mgr().SetString("s", "héllo\nworld"));
    ASSERT_TRUE(Mgr().SetString("empty", ""));
    ASSERT_TRUE(Mgr().SetInt("i", INT32_MIN));
    ASSERT_TRUE(Mgr().SetLong("l", INT64_MAX));
    ASSERT_TRUE(Mgr().SetFloat("f", 0.1f));
    ASSERT_TRUE(Mgr().SetFloat("g", -3.4028235e38f));

    // Pass 0 reads what the setters left in memory. The Reopen at the end of the body makes pass 1
    // read the same values from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "cache" : "after reopen");
        EXPECT_EQ(Mgr().GetString("s", "?"), "héllo\nworld");
        // The default "?" separates a stored empty string from a missing key, which would return
        // the default.
        EXPECT_EQ(Mgr().GetString("empty", "?"), "");
        EXPECT_TRUE(Mgr().HasKey("empty"));
        EXPECT_EQ(Mgr().GetInt("i", 0), INT32_MIN);
        EXPECT_EQ(Mgr().GetLong("l", 0), INT64_MAX);
        EXPECT_EQ(Mgr().GetFloat("f", 0), 0.1f);
        EXPECT_EQ(Mgr().GetFloat("g", 0), -3.4028235e38f);
        EXPECT_EQ(Mgr().GetString("missing", "dflt"), "dflt");
        EXPECT_FALSE(Mgr().HasKey("missing"));
        Reopen();
    }
    // Longs are kept as decimal text.
    RawDb raw(DbPath());
    // The largest long would also fit an SQLite integer, so the digits alone don't prove how it is
    // stored; the typeof check below does.
    EXPECT_EQ(raw.Text("SELECT valueLong FROM data WHERE key='l'"), "9223372036854775807");
    EXPECT_EQ(raw.Text("SELECT typeof(valueLong) FROM data WHERE key='l'"), "text");
}

// Each string is used as a key and inside a value. If one were pasted into the SQL, it would break
// the statement, drop or change rows, or match too many of them; the reopened store and the raw
// row count would show it.
TEST_F(SqlStore, HostileKeysAndValuesAreStoredAsData) {
    // The last entry gives its length, 3 + 1 + 6 = 10, because a plain literal would end at the
    // embedded zero byte.
    const std::vector<std::string> hostile = {
        "it's",
        "\"quoted\"",
        "x'; DROP TABLE data; --",
        "' OR '1'='1",
        "k; DELETE FROM data WHERE 1=1; SELECT '",
        "Robert'); UPDATE data SET valueString='pwned';--",
        "?1 ?2 :name @p $v",
        std::string("nul\0inside", 10),
    };
    Mgr().Init();
    for (const auto& s : hostile) ASSERT_TRUE(Mgr().SetString(s, "v:" + s)) << s;
    ASSERT_TRUE(Mgr().SetString("plain", hostile[2]));
    // As raw SQL this key would turn the delete condition into one that is true for every row.
    // Here it may remove just its own row.
    ASSERT_TRUE(Mgr().DeleteValue(hostile[3]));
    Reopen();

    for (std::size_t i = 0; i < hostile.size(); ++i) {
        // Index 3 is the key deleted above; the rest must come back byte for byte.
        if (i == 3) EXPECT_FALSE(Mgr().HasKey(hostile[i]));
        else EXPECT_EQ(Mgr().GetString(hostile[i], "?"), "v:" + hostile[i]) << hostile[i];
    }
    EXPECT_EQ(Mgr().GetString("plain", "?"), hostile[2]);
    RawDb raw(DbPath());
    // Eight hostile keys plus "plain" minus the deleted one leaves eight rows, which happens to
    // equal the size of the list.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM data"), std::to_string(hostile.size()));
    EXPECT_EQ(raw.Text("SELECT count(*) FROM data WHERE valueString='pwned'"), "0");
}

// A key holds one value of one type. Overwriting it with another type must change the type code
// and empty the old type's column, or a reload could pick up the stale value.
TEST_F(SqlStore, TypeChangeIsWhatAReloadReads) {
    Mgr().Init();
    ASSERT_TRUE(Mgr().SetInt("k", 42));
    ASSERT_TRUE(Mgr().SetString("k", "now text"));
    EXPECT_EQ(Mgr().GetString("k", "?"), "now text");
    ASSERT_TRUE(Mgr().SetFloat("f", 1.25f));
    ASSERT_TRUE(Mgr().SetFloat("f", 2.5f));
    ASSERT_TRUE(Mgr().SetLong("n", 7));
    ASSERT_TRUE(Mgr().SetInt("n", 8));
    Reopen();

    EXPECT_EQ(Mgr().GetString("k", "?"), "now text");
    EXPECT_EQ(Mgr().GetFloat("f", 0), 2.5f);
    EXPECT_EQ(Mgr().GetInt("n", 0), 8);
    RawDb raw(DbPath());
    // Code 1 marks a string; the load test further down shows 2 for int, 3 for long and 4 for
    // float.
    EXPECT_EQ(raw.Text("SELECT valueType FROM data WHERE key='k'"), "1");
    // The 42 written first must be gone. Text gives none for a missing row as well, but the
    // GetString check above already shows that the row exists.
    EXPECT_EQ(raw.Text("SELECT valueInt FROM data WHERE key='k'"), std::nullopt);
    EXPECT_EQ(raw.Text("SELECT valueLong FROM data WHERE key='n'"), std::nullopt);
    // Writing the same key twice updates its row; a second insert would make this 2.
    EXPECT_EQ(raw.Text("SELECT count(*) FROM data WHERE key='f'"), "1");
}

// The file is written before the cache counts as changed. Otherwise the game would go on with a
// value that vanishes at the next start.
TEST_F(SqlStore, FailedWriteLeavesTheCacheAsItWas) {
    Mgr().Init();
    ASSERT_TRUE(Mgr().SetString("k", "old"));
    {
        // Another writer holds the database: every write of ours fails at once.
        RawDb other(DbPath());
        // An exclusive transaction keeps other connections from writing until the ROLLBACK below.
        other.Exec("BEGIN EXCLUSIVE");
        // Clearing here ties the warning checked below to these three refused writes.
        log().Clear();
        EXPECT_FALSE(Mgr().SetString("k", "new"));
        EXPECT_FALSE(Mgr().SetInt("fresh", 1));
        EXPECT_FALSE(Mgr().DeleteValue("k"));
        EXPECT_TRUE(log().Contains("==[SqlData ExecuteNonQuery]==:  ", LogLevel::Warning));
        // The read still works while the file is locked, and neither the failed overwrite nor the
        // failed delete has touched the entry.
        EXPECT_EQ(Mgr().GetString("k", "?"), "old");
        EXPECT_FALSE(Mgr().HasKey("fresh"));
        other.Exec("ROLLBACK");
    }
    // The failed insert left no cache entry, so this is an insert and reaches the file.
    ASSERT_TRUE(Mgr().SetInt("fresh", 2));
    Reopen();
    EXPECT_EQ(Mgr().GetString("k", "?"), "old");
    EXPECT_EQ(Mgr().GetInt("fresh", 0), 2);
}

// The older file is copied and not moved, and only while the current one does not exist. A second
// import would bring back old rows or lose newer ones.
TEST_F(SqlStore, OlderDatabaseIsTakenOverOnceAndNeverOverAnExistingOne) {
    {
        // The inner scope closes this connection before Init reads the file.
        RawDb legacy(LegacyPath());
        legacy.Exec(kCreate);
        legacy.Exec("INSERT INTO data (key, valueType, valueString) VALUES ('old', 1, 'from legacy')");
    }
    Mgr().Init();
    EXPECT_EQ(Mgr().GetString("old", "?"), "from legacy");
    ASSERT_TRUE(Mgr().SetString("new", "n"));
    {
        RawDb legacy(LegacyPath());
        // This row is added after the takeover, so it would show up in the store only if the older
        // file were imported again.
        legacy.Exec("INSERT INTO data (key, valueType, valueString) VALUES ('later', 1, 'x')");
    }
    Reopen();
    EXPECT_EQ(Mgr().GetString("new", "?"), "n");
    EXPECT_FALSE(Mgr().HasKey("later"));
    EXPECT_TRUE(fs::exists(LegacyPath()));
    // No file with this suffix may remain beside the database once the takeover is done.
    EXPECT_FALSE(fs::exists(DbPath() + ".part"));
}

// Plants rows that the setters would not write, to pin how a load treats each type code and each
// bad value.
TEST_F(SqlStore, LoadReadsRowsByTypeCode) {
    {
        RawDb raw(DbPath());
        raw.Exec(kCreate);
        raw.Exec(
            "INSERT INTO data (key, valueType, valueInt, valueString, valueFloat, valueLong) VALUES"
            " ('dup', 1, NULL, 'first', NULL, NULL),"
            " ('dup', 1, NULL, 'second', NULL, NULL),"
            " ('int', 2, -5, NULL, NULL, NULL),"
            " ('huge', 2, 9999999999, NULL, NULL, NULL),"
            " ('long', 3, NULL, NULL, NULL, '-9000000000'),"
            " ('badlong', 3, NULL, NULL, NULL, 'abc'),"
            " ('float', 4, NULL, NULL, 0.5, NULL),"
            " ('unknown', 9, 1, 'x', 1.0, '1'),"
            " ('nulltext', 1, NULL, NULL, NULL, NULL)");
    }
    Mgr().Init();
    // Rows are applied in order, so for a duplicate key the later one wins.
    EXPECT_EQ(Mgr().GetString("dup", "?"), "second");
    EXPECT_EQ(Mgr().GetInt("int", 0), -5);
    // 9999999999 is above the int limit of 2147483647. The row is dropped, not cut down to 32
    // bits.
    EXPECT_FALSE(Mgr().HasKey("huge"));
    EXPECT_TRUE(log().Contains("==[SqlData ExecuteReader]==:  ", LogLevel::Warning));
    EXPECT_EQ(Mgr().GetLong("long", 0), -9000000000LL);
    EXPECT_TRUE(Mgr().HasKey("badlong"));
    // The key exists, so its unreadable number counts as 0; the default of 7 is for keys that are
    // absent.
    EXPECT_EQ(Mgr().GetLong("badlong", 7), 0);
    EXPECT_EQ(Mgr().GetFloat("float", 0), 0.5f);
    // Type code 9 is none of the known ones, so the row is skipped even though all its value
    // columns are filled.
    EXPECT_FALSE(Mgr().HasKey("unknown"));
    // A string row with NULL text loads as an empty string and still counts as present.
    EXPECT_EQ(Mgr().GetString("nulltext", "?"), "");
}

// A getter converts whatever type is stored, and falls back to its default when the value can't be
// expressed in the type asked for.
TEST_F(SqlStore, ReadsConvertBetweenTypes) {
    Mgr().Init();
    ASSERT_TRUE(Mgr().SetLong("big", 5000000000LL));
    ASSERT_TRUE(Mgr().SetLong("small", -12));
    ASSERT_TRUE(Mgr().SetFloat("f", -2.75f));
    ASSERT_TRUE(Mgr().SetFloat("tenth", 0.1f));
    // Ten times 1e38 exceeds the float range of about 3.4e38 and becomes infinity, which no int
    // can hold.
    ASSERT_TRUE(Mgr().SetFloat("inf", 1e38f * 10));
    ASSERT_TRUE(Mgr().SetString("num", " 12 "));
    ASSERT_TRUE(Mgr().SetString("frac", "3.9"));
    ASSERT_TRUE(Mgr().SetString("word", "abc"));
    ASSERT_TRUE(Mgr().SetInt("i", 5));

    EXPECT_EQ(Mgr().GetInt("big", -1), -1);  // does not fit
    EXPECT_EQ(Mgr().GetInt("small", -1), -12);
    EXPECT_EQ(Mgr().GetInt("f", 0), -2);  // toward zero
    EXPECT_EQ(Mgr().GetLong("f", 0), -2);
    EXPECT_EQ(Mgr().GetInt("inf", -1), -1);
    // The text is the short form that reads back as the same float, not the longer expansion of
    // its binary value.
    EXPECT_EQ(Mgr().GetString("tenth", "?"), "0.1");
    EXPECT_EQ(Mgr().GetString("big", "?"), "5000000000");
    EXPECT_EQ(Mgr().GetString("i", "?"), "5");
    // Spaces around the digits are ignored; the fraction in "3.9" below is cut off, not rounded.
    EXPECT_EQ(Mgr().GetInt("num", 0), 12);
    EXPECT_EQ(Mgr().GetInt("frac", 0), 3);
    EXPECT_EQ(Mgr().GetInt("word", -1), -1);
    EXPECT_EQ(Mgr().GetFloat("frac", 0), 3.9f);
    EXPECT_EQ(Mgr().GetFloat("i", 0), 5.0f);
    EXPECT_EQ(Mgr().GetLong("word", 9), 9);
}

// Before Init, and for an empty key after it, setters report failure and getters hand back the
// default without throwing.
TEST_F(SqlStore, ClosedOrEmptyKeyDoesNothing) {
    EXPECT_FALSE(Mgr().IsOpen());
    EXPECT_FALSE(Mgr().SetString("k", "v"));
    EXPECT_EQ(Mgr().GetString("k", "d"), "d");
    EXPECT_EQ(Mgr().GetInt("k", 4), 4);
    EXPECT_FALSE(Mgr().HasKey("k"));
    Mgr().Init();
    EXPECT_FALSE(Mgr().SetString("", "v"));
    EXPECT_EQ(Mgr().GetString("", "d"), "d");
    Mgr().Clear();
    EXPECT_FALSE(Mgr().IsOpen());
}

// A column name can't be a bound parameter, so SQL_Select compares it with the names it knows and
// refuses anything else before it becomes SQL.
TEST_F(SqlStore, SelectTakesOnlyKnownColumns) {
    Mgr().Init();
    ASSERT_TRUE(Mgr().SetString("a", "x"));
    ASSERT_TRUE(Mgr().SetString("b", "y"));
    SqlData& data = *Mgr().playerData;

    // A successful select leaves its statement in SqlDataReader; ReadRow moves to the next row and
    // returns false after the last.
    ASSERT_TRUE(data.SQL_Select("valueString"));
    std::vector<std::string> seen;
    while (data.ReadRow()) seen.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(data.SqlDataReader, 0)));
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));

    // SQLite itself would accept rowid and the quoted "key"; they are refused because they are not
    // spelled exactly like a known column.
    for (const char* bad : {"key FROM data; DROP TABLE data; --", "rowid", "\"key\"", ""}) {
        // Cleared on each round, so that every refusal has to log its own warning.
        log().Clear();
        EXPECT_FALSE(data.SQL_Select(bad)) << bad;
        EXPECT_TRUE(log().Contains("==[SqlData SQL_Select]==:  ", LogLevel::Warning));
    }
    EXPECT_TRUE(data.ExistTable("data"));
    // Pasted into the lookup, this name would make the condition true and report a table that
    // isn't there.
    EXPECT_FALSE(data.ExistTable("data' OR '1'='1"));
}

// Names and types are paired by position, so lists of unequal length are refused. A type that
// carries further SQL is refused too, and the existing table survives both calls.
TEST_F(SqlStore, TableCreationChecksItsColumnLists) {
    Mgr().Init();
    SqlData& data = *Mgr().playerData;
    ExpectError("col Count != col Type Count.");
    EXPECT_FALSE(data.SQL_CreateTable({"a", "b"}, {"TEXT"}));
    EXPECT_TRUE(log().Contains("col Count != col Type Count.", LogLevel::Error));
    EXPECT_FALSE(data.SQL_CreateTable({"a"}, {"TEXT); DROP TABLE data; --"}));
    EXPECT_TRUE(data.ExistTable("data"));
}

TEST_F(SqlStore, UnopenableDatabaseIsLoggedAndRefusesWrites) {
    // A file where the folder should be.
    fs::create_directories(dataDir() + "/kestrel");
    { std::ofstream(dataDir() + "/kestrel/db") << "x"; }
    // With a plain file in the folder's place the database can't be created. Init logs an error
    // that names the path and leaves the store closed.
    ExpectError("kestrel/db");
    Mgr().Init();
    EXPECT_FALSE(Mgr().IsOpen());
    EXPECT_FALSE(Mgr().SetString("k", "v"));
    EXPECT_TRUE(log().Contains("==[SqlData ExecuteNonQuery]==:  no open database", LogLevel::Warning));
    EXPECT_EQ(Mgr().GetString("k", "d"), "d");
}

// Column names are quoted, not bound: each must arrive as one name, byte for byte.
TEST_F(SqlStore, ColumnNamesReachTheTableExactlyAsGiven) {
    Mgr().Init();
    SqlData& data = *Mgr().playerData;
    // These hold quotes, separators and comment marks. Inside a quoted SQL name a double quote has
    // to be doubled, so a"b must be written as "a""b".
    const std::vector<std::string> names = {
        "plain", "a\"b", "\"", "\"\"", "x\" TEXT, \"y", "semi;colon -- dash", "with space", "'single'",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // The table is dropped each round so that the next one is created with the new name. The
        // temporary connection closes at the end of this line.
        RawDb(DbPath()).Exec("DROP TABLE IF EXISTS data");
        ASSERT_TRUE(data.SQL_CreateTable({name, "other"}, {"TEXT", "INTEGER"}));
        RawDb raw(DbPath());
        // The fifth name would add a column if its quote ended the name early, giving 3 here
        // instead of 2.
        EXPECT_EQ(raw.Text("SELECT count(*) FROM pragma_table_info('data')"), "2");
        EXPECT_EQ(raw.Text("SELECT name FROM pragma_table_info('data') WHERE cid = 0"), name);
        EXPECT_EQ(raw.Text("SELECT name FROM pragma_table_info('data') WHERE cid = 1"), "other");
    }
}

}  // namespace
