#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Helpers on scene objects and on text.
class EngineExtensions {
public:
    // Breadth-first, the start node first; names compared exactly. Null when none.
    static engine::GameObject* FindChild_ByName(engine::GameObject* node, std::string_view Name);

    // Empty text or no number: the default. Of a text with exactly one "." only the part before it
    // is read (3.7 gives 3, 1.2.3 the default). Blanks around and a sign are allowed; overflow gives
    // the default.
    static int ToInt(std::string_view text, int defaultValue = 0);
    static int64_t ToLong(std::string_view text, int64_t defaultValue = 0);
    // Any number style of the invariant culture: blanks, leading or trailing sign, parentheses,
    // thousands separators, exponent, the currency sign; "." is the decimal point.
    static float ToFloat(std::string_view text, float defaultValue = 0);

    // "{0}天{1}时", "{0}时{1}分", "{0}分{1}秒" or "{0}秒", by the largest unit present.
    static std::string _ToDayHourMin(int64_t seconds);

    // A uniform whole number between the two items, both included. Anything but two items logs an
    // error and gives 0.
    static int64_t ToRandomValue(const std::vector<int64_t>& list);
    static int64_t ToRandomValue(const std::vector<std::string>& list);
};
