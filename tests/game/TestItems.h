#pragma once
#include <string>
#include <vector>

namespace testing_support {

// Adds a description text (the name itself, in every language) for each test item, beside the
// game's own texts, so selecting the item in the bag finds its text.
void AddItemTexts(const std::vector<std::string>& names);

}  // namespace testing_support
