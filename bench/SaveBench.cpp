#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "foundation/storage/SerializationDictionary.h"
#include "game/flow/GameDataManager.h"
#include "Reference.h"

#include <nlohmann/json.hpp>

namespace {

// A data folder of its own for the run, removed afterwards.
class TempData {
public:
    TempData() {
        char tmpl[] = "/tmp/kestrel-bench-XXXXXX";
        m_path = mkdtemp(tmpl);
        engine::Application::SetPersistentDataPath(m_path);
    }
    ~TempData() {
        engine::FlushFileWrites();
        std::filesystem::remove_all(m_path);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A chapter of `flags` flags, saved once; the bytes of its file as written.
std::string ChapterWithFlags(const TempData& data, int flags) {
    GameDataManager::GetMissionDatas(0);
    for (int i = 0; i < flags; ++i) GameDataManager::m_MissionDic->Set("Pop" + std::to_string(i) + "Flag", "1");
    GameDataManager::SaveMissionData("Pop250Flag", "0");
    engine::FlushFileWrites();
    return engine::ReadFile(data.path() + "/Mission1").value_or("");
}

// The reference of the save benchmarks: a plain write, fsync and rename of the same bytes.
void PlainWriteSyncRename(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fsync(fd);
    ::close(fd);
    std::rename(tmp.c_str(), path.c_str());
}

// What a tap that saves costs the frame: one flag changes and the chapter's text is handed to the
// background writer (the write and its syncs happen there, outside the timing).
void BM_SaveInAFrame(benchmark::State& state) {
    TempData data;
    const std::string bytes = ChapterWithFlags(data, static_cast<int>(state.range(0)));
    const std::string side = data.path() + "/reference.bin";
    bench::Reference ref(state);
    bool on = false;
    for (auto _ : state) {
        ref.Measure([&] { GameDataManager::SaveMissionData("Pop250Flag", on ? "1" : "0"); });
        on = !on;
        engine::FlushFileWrites();
        ref.Baseline([&] { PlainWriteSyncRename(side, bytes); });
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["main_thread_us"] = ref.measuredMean() * 1e6;
    ref.Report();
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_SaveInAFrame)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A save rewrite until it is durable (file synced, renamed, folder synced), against a plain
// write+fsync+rename of the same bytes.
void BM_RewriteChapterFile(benchmark::State& state) {
    TempData data;
    const std::string bytes = ChapterWithFlags(data, static_cast<int>(state.range(0)));
    const std::string side = data.path() + "/reference.bin";
    bench::Reference ref(state);
    bool on = false;
    double durable = 0;
    for (auto _ : state) {
        ref.Measure([&] {
            GameDataManager::SaveMissionData("Pop250Flag", on ? "1" : "0");
            engine::FlushFileWrites();
        });
        on = !on;
        ref.Baseline([&] { PlainWriteSyncRename(side, bytes); });
        // The floor the sync order sets: the same write done durably on this thread.
        const auto start = std::chrono::steady_clock::now();
        engine::WriteFileNow(side, bytes);
        durable += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["durable_write_us"] = durable * 1e6 / static_cast<double>(state.iterations());
    ref.Report();
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_RewriteChapterFile)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Writing a chapter's text, against the JSON writer building and dumping the same text as a tree.
void BM_ChapterText(benchmark::State& state) {
    GameDataManager::Dictionary dic;
    for (int i = 0; i < state.range(0); ++i) dic.Set("Pop" + std::to_string(i) + "Flag", "1");
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] { benchmark::DoNotOptimize(GameDataManager::ToText(dic)); });
        ref.Baseline([&] {
            nlohmann::ordered_json j = SerializationDictionary<std::string, std::string>(dic);
            benchmark::DoNotOptimize(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        });
    }
    ref.Report(static_cast<double>(state.range(0)), "us_per_flag");
}
BENCHMARK(BM_ChapterText)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Builds {"Infos":[{"Texts":[...]},...]} with one Texts list per row. Row 7 of a four-column table
// with prefix M1Item is "M1Item7", "t7_1;x;y", "2", "t7_3;x;y", the third cell being 7 % 5.
// Nothing is escaped, so the prefix must not need JSON escaping.
std::string RowTable(int rows, int columns, const std::string& prefix) {
    std::string text = "{\"Infos\":[";
    for (int r = 0; r < rows; ++r) {
        text += r ? ",{\"Texts\":[" : "{\"Texts\":[";
        for (int c = 0; c < columns; ++c) {
            if (c) text += ',';
            text += '"' + (c == 0 ? prefix + std::to_string(r) : c == 2 ? std::to_string(r % 5) : "t" + std::to_string(r) + "_" + std::to_string(c) + ";x;y") + '"';
        }
        text += "]}";
    }
    return text + "]}";
}

// Parsing a table into the game's dictionaries, against parsing its JSON alone.
void BM_ParseItemTable(benchmark::State& state) {
    const std::string text = RowTable(static_cast<int>(state.range(0)), 4, "M1Item");
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] {
            GameDataManager::ReadBagItems(text);
            benchmark::DoNotOptimize(GameDataManager::m_BagItemDic->size());
        });
        ref.Baseline([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    }
    ref.Report();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_ParseItemTable)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ParseChatTable(benchmark::State& state) {
    // Two columns leave out the r % 5 cell, so a row is its first cell and one "t" text.
    const std::string text = RowTable(static_cast<int>(state.range(0)), 2, "");
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] {
            GameDataManager::ReadChats(text);
            benchmark::DoNotOptimize(GameDataManager::m_ChatParagraphDic->size());
        });
        ref.Baseline([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    }
    ref.Report();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_ParseChatTable)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
