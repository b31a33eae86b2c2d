/*
 * Files the two play-time labels and the log viewer's button on the root page, as foldRoot is
 * empty. The labels pass functions, so their times are read at each draw.
 */
#include "devtools/panel/DevBase_Main.h"

#include <fmt/format.h>

#include "devtools/panel/DevLogViewer.h"
#include "devtools/panel/DevelopeManager.h"
#include "engine/core/Time.h"
#include "foundation/core/EngineExtensions.h"
#include "services/sdk/Tools.h"

std::string DevBase_Main::TotalTimeText(int64_t seconds) { return "总游戏时长:" + EngineExtensions::_ToDayHourMin(seconds); }

std::string DevBase_Main::RunTimeText(double seconds) {
    // The cast drops the fraction: 59.9 seconds shows as 59.
    return fmt::format("本次游戏时长:{0}秒", static_cast<int64_t>(seconds));
}

void DevBase_Main::Init() {
    AddLabel("总游戏时长", [] { return TotalTimeText(K_SDK::Tools::GameTotalTime()); });
    AddLabel("本次游戏时长", [] { return RunTimeText(engine::Time::realtimeSinceStartupAsDouble()); });
    AddDelegateButton(std::string("打开") + Kestrel::Develope::DevLogViewer::kName, [] {
        Kestrel::Develope::DevLogViewer::Show();
        // Closing after Show keeps the pointer blocked throughout, as the viewer already counts as
        // shown.
        if (auto* manager = Kestrel::Develope::DevelopeManager::Instance()) manager->Close();
    });
}
