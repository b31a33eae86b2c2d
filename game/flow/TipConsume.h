#pragma once
#include <algorithm>
#include <string>
#include <vector>

// One chapter's row of the picture-hint table: the price and the name text id of each picture.
struct TipConsume {
    std::vector<int> m_TipConsumes;
    std::vector<std::string> m_TipNamesID;

    // Pictures that have both a price and a name.
    size_t Count() const { return std::min(m_TipConsumes.size(), m_TipNamesID.size()); }
};
