#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "foundation/storage/KvData.h"
#include "foundation/storage/KvDataConfig.h"
#include "foundation/storage/SqlMgr.h"

namespace {

using Kestrel::Core::KvData;
using Kestrel::Core::KvDataConfig;
using Kestrel::Core::KvDataSaveType;
using Kestrel::Core::SqlMgr;

constexpr int kValues = 10000;

// A fresh data folder with an open, empty database.
class BenchStore {
public:
    BenchStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_dir = mkdtemp(buf.data()) ? buf.data() : throw std::runtime_error("mkdtemp failed");
        engine::Application::SetPersistentDataPath(m_dir);
        *KvDataConfig::saveType = KvDataSaveType::Sql;
        SqlMgr::Instance()->Init();
    }
    // Puts the typed rows straight into the table in one transaction, then reloads: a quick set-up.
    void Fill(const std::vector<std::string>& keys) {
        sqlite3* db = SqlMgr::Instance()->playerData->SqlConnection;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO data (key, valueType, valueInt, valueString, valueFloat, valueLong) VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kValues; ++i) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, keys[static_cast<size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, i % 4 == 3 ? 1 : i % 4 + 2);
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
        SqlMgr::Instance()->Init();
    }
    ~BenchStore() {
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
    switch (i % 4) {
        case 0: mgr.SetInt(key, i); break;
        case 1: mgr.SetLong(key, int64_t{i} * 1000000007); break;
        case 2: mgr.SetFloat(key, static_cast<float>(i) / 7); break;
        default: mgr.SetString(key, "value " + std::to_string(i)); break;
    }
}

void BM_SqlTypedWrites(benchmark::State& state) {
    auto keys = Keys();
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchStore store;
            SqlMgr& mgr = *SqlMgr::Instance();
            state.ResumeTiming();
            for (int i = 0; i < kValues; ++i) TypedWrite(mgr, keys[static_cast<size_t>(i)], i);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SqlTypedWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SqlTypedReads(benchmark::State& state) {
    auto keys = Keys();
    BenchStore store;
    store.Fill(keys);
    SqlMgr& mgr = *SqlMgr::Instance();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kValues; ++i) {
            const std::string& key = keys[static_cast<size_t>(i)];
            switch (i % 4) {
                case 0: sum += mgr.GetInt(key, 0); break;
                case 1: sum += mgr.GetLong(key, 0); break;
                case 2: sum += static_cast<int64_t>(mgr.GetFloat(key, 0)); break;
                default: sum += static_cast<int64_t>(KvData::GetString(key, "").size()); break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SqlTypedReads)->Unit(benchmark::kMillisecond);

// Reopening reads the whole table back into the cache.
void BM_SqlReload(benchmark::State& state) {
    auto keys = Keys();
    BenchStore store;
    store.Fill(keys);
    SqlMgr& mgr = *SqlMgr::Instance();
    for (auto _ : state) mgr.Init();
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SqlReload)->Unit(benchmark::kMillisecond);

}  // namespace
