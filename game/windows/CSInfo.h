#pragma once
#include <string>
#include <vector>

#include "engine/template/TypeRegistry.h"

// A combination or split rule, set in the bag window's layout. A split names its item in
// m_Part1Name and leaves m_Part2Name empty.
struct CSInfo {
    std::string m_Part1Name;
    std::string m_Part2Name;
    bool m_Destroy1 = true;
    bool m_Destroy2 = true;
    std::vector<std::string> m_CombiName;  // the results, first one first

    static void Reflect(engine::TypeBuilder<CSInfo>& t);
};
