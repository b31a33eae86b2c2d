#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "game/flow/GameDataManager.h"

namespace {

// A data folder of its own for the run, removed afterwards.
class TempData {
public:
    TempData() {
        char tmpl[] = "/tmp/kestrel-bench-XXXXXX";
        m_path = mkdtemp(tmpl);
        engine::Application::SetPersistentDataPath(m_path);
    }
    ~TempData() { std::filesystem::remove_all(m_path); }

private:
    std::string m_path;
};

// The cost of every tap that saves: one flag changes, the whole chapter file is rewritten.
void BM_RewriteChapterFile(benchmark::State& state) {
    TempData data;
    GameDataManager::GetMissionDatas(0);
    const int flags = static_cast<int>(state.range(0));
    for (int i = 0; i < flags; ++i) GameDataManager::m_MissionDic->Set("Pop" + std::to_string(i) + "Flag", "1");
    bool on = false;
    for (auto _ : state) {
        GameDataManager::SaveMissionData("Pop250Flag", on ? "1" : "0");
        on = !on;
    }
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_RewriteChapterFile)->Arg(500)->Unit(benchmark::kMicrosecond);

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

void BM_ParseItemTable(benchmark::State& state) {
    const std::string text = RowTable(static_cast<int>(state.range(0)), 4, "M1Item");
    for (auto _ : state) {
        GameDataManager::ReadBagItems(text);
        benchmark::DoNotOptimize(GameDataManager::m_BagItemDic->size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_ParseItemTable)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ParseChatTable(benchmark::State& state) {
    const std::string text = RowTable(static_cast<int>(state.range(0)), 2, "");
    for (auto _ : state) {
        GameDataManager::ReadChats(text);
        benchmark::DoNotOptimize(GameDataManager::m_ChatParagraphDic->size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    GameDataManager::ResetForTests();
}
BENCHMARK(BM_ParseChatTable)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
