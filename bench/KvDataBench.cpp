/*
 * Measures the SQL-backed key-value store against plain sqlite for typed writes, typed reads and a
 * full reload. The index of a key picks its type by i % 4 (int, long, float, string), and the
 * writers and readers here share that rule. BenchStore points the global store at a fresh folder,
 * while PlainTable keeps the reference database beside it in the same folder. Both sides therefore
 * work on the same disk and are timed in turn through bench::Reference.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "foundation/storage/KvData.h"
#include "foundation/storage/KvDataConfig.h"
#include "foundation/storage/SqlMgr.h"
#include "Reference.h"

namespace {

using Kestrel::Core::KvData;
using Kestrel::Core::KvDataConfig;
using Kestrel::Core::KvDataSaveType;
using Kestrel::Core::SqlMgr;

// Must stay a multiple of 1,000: the write benchmark works in whole blocks of that size and
// indexes the keys up to the end of each block.
constexpr int kValues = 10000;

// A fresh data folder with an open, empty database.
class BenchStore {
public:
    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a
        // zero byte.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_dir = mkdtemp(buf.data()) ? buf.data() : throw std::runtime_error("mkdtemp failed");
        // The folder and the save type are global settings, put in place before Init opens the
        // store.
        engine::Application::SetPersistentDataPath(m_dir);
        *KvDataConfig::saveType = KvDataSaveType::Sql;
        SqlMgr::Instance()->Init();
    }
    // Puts the typed rows straight into the table in one transaction, then reloads: a quick set-up.
    void Fill(const std::vector<std::string>& keys) {
        // Borrowed from the manager, which keeps ownership; it is not closed here.
        sqlite3* db = SqlMgr::Instance()->playerData->SqlConnection;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO data (key, valueType, valueInt, valueString, valueFloat, valueLong) VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kValues; ++i) {
            sqlite3_reset(st);
            // A reset keeps the old bindings, so without this a row would also carry values left
            // by earlier rows of other types.
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, keys[static_cast<size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
            // Type codes by remainder: 0 gives 2 (int), 1 gives 3 (long), 2 gives 4 (float) and 3
            // gives 1 (string). So i = 5 stores 3 and i = 7 stores 1.
            sqlite3_bind_int(st, 2, i % 4 == 3 ? 1 : i % 4 + 2);
            // Widening i first keeps the product in 64 bits: i = 5 gives 5000000035, already too
            // large for 32. Longs are stored as decimal text.
            std::string text = i % 4 == 1 ? std::to_string(int64_t{i} * 1000000007) : "value " + std::to_string(i);
            switch (i % 4) {
                case 0: sqlite3_bind_int(st, 3, i); break;
                case 1: sqlite3_bind_text(st, 6, text.c_str(), -1, SQLITE_TRANSIENT); break;
                case 2: sqlite3_bind_double(st, 5, static_cast<float>(i) / 7); break;
                default: sqlite3_bind_text(st, 4, text.c_str(), -1, SQLITE_TRANSIENT); break;
            }
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The rows went in behind the manager's back, so it has to load the table again before it
        // can serve them.
        SqlMgr::Instance()->Init();
    }
    const std::string& dir() const { return m_dir; }
    ~BenchStore() {
        // The store is cleared before its folder is deleted. The error_code form reports a failed
        // removal without throwing from the destructor.
        SqlMgr::Instance()->Clear();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::string m_dir;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kValues; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

// Each write is its own transaction on disk (one sync each), as the store makes it.
void TypedWrite(SqlMgr& mgr, const std::string& key, int i) {
    // Same values and the same choice of type as BenchStore::Fill, but through the manager's
    // setters.
    switch (i % 4) {
        case 0: mgr.SetInt(key, i); break;
        case 1: mgr.SetLong(key, int64_t{i} * 1000000007); break;
        case 2: mgr.SetFloat(key, static_cast<float>(i) / 7); break;
        default: mgr.SetString(key, "value " + std::to_string(i)); break;
    }
}

// The reference: plain sqlite on a table of the same shape, one autocommit statement per value.
class PlainTable {
public:
    // Both statements are prepared once here and reused, so the timed calls pay for binding and
    // stepping, not for parsing SQL.
    explicit PlainTable(const std::string& path) {
        sqlite3_open(path.c_str(), &m_db);
        sqlite3_exec(m_db,
                     "CREATE TABLE IF NOT EXISTS data (key TEXT PRIMARY KEY, valueType INTEGER, valueInt INTEGER, "
                     "valueString TEXT, valueFloat REAL, valueLong TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO data (key, valueType, valueInt, valueString, valueFloat, valueLong) "
                                 "VALUES (?, ?, ?, ?, ?, ?)", -1, &m_insert, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT valueType, valueInt, valueString, valueFloat, valueLong FROM data WHERE key = ?", -1,
                           &m_select, nullptr);
    }
    ~PlainTable() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        sqlite3_finalize(m_select);
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    void Write(const std::string& key, int i) {
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
        sqlite3_bind_text(m_insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Holds the bare remainder, not the codes BenchStore::Fill uses; Read never looks at this
        // column.
        sqlite3_bind_int(m_insert, 2, i % 4);
        const std::string text = i % 4 == 1 ? std::to_string(int64_t{i} * 1000000007) : "value " + std::to_string(i);
        switch (i % 4) {
            case 0: sqlite3_bind_int(m_insert, 3, i); break;
            case 1: sqlite3_bind_text(m_insert, 6, text.c_str(), -1, SQLITE_TRANSIENT); break;
            case 2: sqlite3_bind_double(m_insert, 5, static_cast<float>(i) / 7); break;
            default: sqlite3_bind_text(m_insert, 4, text.c_str(), -1, SQLITE_TRANSIENT); break;
        }
        // Outside a transaction this step also commits the row; between Fill's BEGIN and COMMIT it
        // does not.
        sqlite3_step(m_insert);
    }
    void Fill(const std::vector<std::string>& keys) {
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kValues; ++i) Write(keys[static_cast<size_t>(i)], i);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // A number standing for the value read: its int, or its text's length.
    int64_t Read(const std::string& key) {
        sqlite3_reset(m_select);
        // SQLITE_STATIC makes no copy, which works because key outlives the step below and the
        // next call binds again before stepping.
        sqlite3_bind_text(m_select, 1, key.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(m_select) != SQLITE_ROW) return 0;
        // Unset columns are NULL and add 0. Row 4 gives 4, row 5 gives 10 (the length of
        // "5000000035"), row 7 gives 7 (the length of "value 7") and a float row gives 0.
        return sqlite3_column_int64(m_select, 1) + sqlite3_column_bytes(m_select, 2) + sqlite3_column_bytes(m_select, 4);
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

// The store's writes and plain sqlite's, alternating in blocks of 1,000.
void BM_SqlTypedWrites(benchmark::State& state) {
    auto keys = Keys();
    bench::Reference ref(state);
    for (auto _ : state) {
        // A new store per iteration, so each key is inserted into an empty table. Creating and
        // removing it stays outside the manual time.
        BenchStore store;
        SqlMgr& mgr = *SqlMgr::Instance();
        // Declared after store, so it is destroyed first and its database is closed before the
        // folder is removed.
        PlainTable plain(store.dir() + "/plain.db");
        double measured = 0;
        for (int block = 0; block < kValues; block += 1000) {
            // MeasureOnly leaves the iteration's time alone; the ten block times are summed and
            // set once after the loop.
            measured += ref.MeasureOnly([&] {
                for (int i = block; i < block + 1000; ++i) TypedWrite(mgr, keys[static_cast<size_t>(i)], i);
            });
            ref.Baseline([&] {
                for (int i = block; i < block + 1000; ++i) plain.Write(keys[static_cast<size_t>(i)], i);
            });
        }
        state.SetIterationTime(measured);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    ref.Report();
}
// One iteration is already 10,000 separate commits on the reference side alone.
BENCHMARK(BM_SqlTypedWrites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Reads each key once by its own type, on tables filled before timing. Ints, longs and floats are
// asked of the manager directly, strings through KvData.
void BM_SqlTypedReads(benchmark::State& state) {
    auto keys = Keys();
    BenchStore store;
    store.Fill(keys);
    SqlMgr& mgr = *SqlMgr::Instance();
    PlainTable plain(store.dir() + "/plain.db");
    plain.Fill(keys);
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] {
            int64_t sum = 0;
            for (int i = 0; i < kValues; ++i) {
                const std::string& key = keys[static_cast<size_t>(i)];
                // Must follow the types BenchStore::Fill gave the keys.
                switch (i % 4) {
                    case 0: sum += mgr.GetInt(key, 0); break;
                    case 1: sum += mgr.GetLong(key, 0); break;
                    case 2: sum += static_cast<int64_t>(mgr.GetFloat(key, 0)); break;
                    default: sum += static_cast<int64_t>(KvData::GetString(key, "").size()); break;
                }
            }
            // Using the sum keeps the compiler from discarding the reads.
            benchmark::DoNotOptimize(sum);
        });
        // Plain sqlite: one prepared select per key on a keyed table.
        ref.Baseline([&] {
            int64_t sum = 0;
            for (const auto& key : keys) sum += plain.Read(key);
            benchmark::DoNotOptimize(sum);
        });
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    ref.Report();
}
BENCHMARK(BM_SqlTypedReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reopening reads the whole table back into the cache, against plain sqlite stepping every row
// into a map.
void BM_SqlReload(benchmark::State& state) {
    auto keys = Keys();
    BenchStore store;
    store.Fill(keys);
    SqlMgr& mgr = *SqlMgr::Instance();
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] { mgr.Init(); });
        ref.Baseline([&] {
            sqlite3* db = nullptr;
            // Adds the cost of opening and closing a database; the rows themselves come from the
            // manager's connection below.
            sqlite3_open((store.dir() + "/reference.db").c_str(), &db);
            sqlite3_close(db);
            sqlite3_stmt* all = nullptr;
            // The connection is fetched again in each pass because Init has just run.
            sqlite3_prepare_v2(mgr.playerData->SqlConnection,
                               "SELECT key, valueType, valueInt, valueString, valueFloat, valueLong FROM data", -1, &all, nullptr);
            std::map<std::string, std::string> rows;
            while (sqlite3_step(all) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 3));
                // Rows that are not strings have a NULL here, and a std::string must not be built
                // from a null pointer, so they store an empty text. The assignment copies the
                // text, as sqlite's pointer lasts only until the next step.
                rows[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = text ? text : "";
            }
            // Leaves no statement open on the manager's connection when the next pass calls Init.
            sqlite3_finalize(all);
            benchmark::DoNotOptimize(rows.size());
        });
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    ref.Report();
}
BENCHMARK(BM_SqlReload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
