#pragma once
#include <string>
#include <vector>

// A lock key of numbers (cells, trigger indexes) written as text: one digit per number, or the
// numbers separated by commas where some have more than one digit.
class KeySequence {
public:
    // The numbers in order; a malformed key gives none, with a warning.
    static std::vector<int> Parse(const std::string& key);
};
