#pragma once
#include <string>
#include <vector>

namespace testing_support {

// Adds a description text (the name itself, in every language) for each test item, beside the
// game's own texts, so selecting the item in the bag finds its text.
void AddItemTexts(const std::vector<std::string>& names);

// Reads a test item table ({"Infos":[...]}) in place of the game's, keeping the game's own rows
// after the test's: the bag's shipped combination rules name game items.
void ReadItemRows(const std::string& table);

}  // namespace testing_support
