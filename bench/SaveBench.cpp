/*
 * Measures two costs of the game's data layer: saving one flag, and parsing item and chat tables.
 * Saving is compared with an atomic write of equally many bytes, parsing with a bare JSON parse of
 * the same text. GameDataManager holds its dictionaries in static members, so each benchmark
 * resets it at the end to keep its data out of the next one.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "game/flow/GameDataManager.h"
#include "Reference.h"

#include <nlohmann/json.hpp>

namespace {

// A data folder of its own for the run, removed afterwards.
class TempData {
public:
    TempData() {
        // A local array and not a literal, because mkdtemp writes the final name into it.
        char tmpl[] = "/tmp/kestrel-bench-XXXXXX";
        m_path = mkdtemp(tmpl);
        engine::Application::SetPersistentDataPath(m_path);
    }
    ~TempData() { std::filesystem::remove_all(m_path); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The cost of every tap that saves: one flag changes, the whole chapter file is rewritten. The
// reference is one atomic write (temp, sync, rename) of the largest file in the data folder.
void BM_RewriteChapterFile(benchmark::State& state) {
    // Comes first so the data folder is set before GameDataManager is used, and it is still there
    // when the reset runs at the end.
    TempData data;
    GameDataManager::GetMissionDatas(0);
    const int flags = static_cast<int>(state.range(0));
    // Set straight in the dictionary, which avoids a file save per flag; the one save after the
    // loop puts a file on disk. With 500 flags Pop250Flag is already among them.
    for (int i = 0; i < flags; ++i) GameDataManager::m_MissionDic->Set("Pop" + std::to_string(i) + "Flag", "1");
    bool on = false;
    GameDataManager::SaveMissionData("Pop250Flag", "0");
    std::string bytes;
    // Keeps the largest file found. The comparison is strict, so empty files are never taken and a
    // tie keeps the earlier one.
    for (const auto& item : std::filesystem::recursive_directory_iterator(data.path()))
        if (item.is_regular_file() && item.file_size() > bytes.size()) bytes = engine::ReadFile(item.path()).value_or("");
    // Named after the scan, so the reference's own output cannot be picked as the largest file.
    const std::string side = data.path() + "/reference.bin";
    bench::Reference ref(state);
    for (auto _ : state) {
        ref.Measure([&] { GameDataManager::SaveMissionData("Pop250Flag", on ? "1" : "0"); });
        // The saved values run "0", "1", "0", so from the second pass on each save changes the
        // flag.
        on = !on;
        ref.Baseline([&] { benchmark::DoNotOptimize(engine::WriteFileAtomic(side, bytes)); });
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    ref.Report();
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_RewriteChapterFile)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
