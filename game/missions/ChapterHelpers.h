#pragma once
#include <string>

class Window_Bag;

// What the chapter classes ask of the flags, the bag, the top strip and the cut-scenes.
namespace ChapterHelpers {

bool Flag(const std::string& key);
// The open bag window, or none.
Window_Bag* Bag();
void ShowTop(const std::string& id);
// Opens the cut-scene window with this cut-scene.
void OpenCutScene(const std::string& name);
// Puts the item in the bag with its fly-in, saved; false when the table has no such item.
bool Give(const std::string& name);

}  // namespace ChapterHelpers
