/*
 * Turns one table row into JSON and back, as an object whose "Texts" member holds the row's cells
 * in column order.
 */
#pragma once
#include <string>
#include <vector>

#include "foundation/core/JsonUtil.h"

// One row of a row table.
class GameData {
public:
    std::vector<std::string> Texts;
};

inline void to_json(Kestrel::Core::JsonUtil::Json& j, const GameData& d) {
    j = Kestrel::Core::JsonUtil::Json::object();
    j["Texts"] = d.Texts;
}

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, GameData& d) {
    Kestrel::Core::JsonUtil::RequireObject(j);
    Kestrel::Core::JsonUtil::Read(j, "Texts", d.Texts);
}
