/*
 * Maps the row table to and from JSON under the single key "Infos"; reading passes through
 * RequireObject before that key is looked up, and writing begins from an empty object.
 */
#pragma once
#include <vector>

#include "foundation/core/JsonUtil.h"
#include "game/flow/GameData.h"

// A row table of the "gamedatas" bundle: {"Infos":[{"Texts":[...]},...]}.
class GameDatas {
public:
    std::vector<GameData> Infos;
};

inline void to_json(Kestrel::Core::JsonUtil::Json& j, const GameDatas& d) {
    j = Kestrel::Core::JsonUtil::Json::object();
    j["Infos"] = d.Infos;
}

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, GameDatas& d) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "Infos", d.Infos);
}
