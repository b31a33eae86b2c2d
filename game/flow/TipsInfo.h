/*
 * Describes one hint and reads it from JSON, with a price for each price mode that Gold chooses
 * between.
 */
#pragma once
#include <string>

#include "foundation/core/BuildSetting.h"
#include "foundation/core/JsonUtil.h"

// One hint of the hint table.
struct TipsInfo {
    // The integer before the first "_" assigns the hint to a chapter.
    std::string ID;
    std::string PicName;
    int UseGold = 0;
    int UseGold_Free = 0;
    // Comma-separated flag names; once all are set, TipManager stops offering the hint.
    std::string Condition;
    std::string InScene;
    std::string Des;

    // The price in the build's price mode.
    int Gold() const { return Kestrel::Core::BuildSetting::IsFreePrice() ? UseGold_Free : UseGold; }
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, TipsInfo& r) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "ID", r.ID);
    JsonUtil::Read(j, "PicName", r.PicName);
    JsonUtil::Read(j, "UseGold", r.UseGold);
    JsonUtil::Read(j, "UseGold_Free", r.UseGold_Free);
    JsonUtil::Read(j, "Condition", r.Condition);
    JsonUtil::Read(j, "InScene", r.InScene);
    JsonUtil::Read(j, "Des", r.Des);
}
