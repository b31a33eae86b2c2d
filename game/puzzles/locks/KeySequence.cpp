/*
 * Turns key text into numbers in one pass, by commas if the text holds one anywhere and otherwise
 * character by character.
 */
#include "game/puzzles/locks/KeySequence.h"

#include <charconv>

#include "engine/core/Debug.h"

std::vector<int> KeySequence::Parse(const std::string& key) {
    std::vector<int> out;
    // "12" gives 1 and 2, while "12,3" gives 12 and 3.
    const bool separated = key.find(',') != std::string::npos;
    size_t at = 0;
    while (at < key.size()) {
        size_t end = separated ? key.find(',', at) : at + 1;
        if (end == std::string::npos) end = key.size();
        size_t b = at, e = end;
        while (b < e && key[b] == ' ') ++b;
        while (e > b && key[e - 1] == ' ') --e;
        int n = -1;
        auto [ptr, ec] = std::from_chars(key.data() + b, key.data() + e, n);
        // A blank token, trailing characters, overflow or a negative number rejects the whole key,
        // not just that token.
        if (b == e || ec != std::errc() || ptr != key.data() + e || n < 0) {
            engine::Debug::LogWarning("lock key '" + key + "' is not a list of numbers");
            return {};
        }
        out.push_back(n);
        at = end + (separated ? 1 : 0);
    }
    return out;
}
