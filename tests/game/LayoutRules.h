#pragma once
// Layout rules over authored templates, as a player would meet them: texts fit their boxes in
// every language (laid out with the engine's text code and the game's font), every glyph is in
// that font, and no tap target is covered by an unrelated element that takes touches.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/ContentRules.h"

namespace layout_rules {

// A node's box in reference pixels of the 1136 x 640 canvas (origin at the centre, y up).
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Node {
    std::string path;
    const nlohmann::json* json = nullptr;
    Box box;
    bool active = true;  // the node and its ancestors below the template's root, as authored
    bool takesTouches = false;
    bool tapTarget = false;  // a button or a scene operation on a graphic that takes touches
    int parent = -1;
    int screen = 0;  // the template's root, or the pop-up or room the node belongs to
};

// The template's nodes in drawing order (a parent before its children, earlier siblings first).
// Pop-ups and rooms (authored inactive, with a PopBase or PanelBase) are screens of their own.
std::vector<Node> Flatten(const nlohmann::json& templateDoc, const content_rules::IsA& isA);

// True when node lies in the subtree of ancestor (not the ancestor itself).
bool IsBelow(const std::vector<Node>& nodes, int node, int ancestor);

// Texts a node shows at run time beyond its authored text: node path -> text ids.
using RuntimeTexts = std::map<std::string, std::vector<std::string>>;

// Every text a template's text node can show (its LanguageText key in all seven languages, its
// authored text, the runtime texts named for it) is laid out in its box; a text that needs more
// width (not wrapping) or more height (wrapping) than the box gives is a problem.
std::vector<std::string> CheckTextsFit(const content_rules::Content& content, const RuntimeTexts& runtime);

// Every character of every text column, hint text and template text is drawn by the font.
std::vector<std::string> CheckGlyphs(const content_rules::Content& content, const std::function<bool(char32_t)>& hasGlyph);

// A tap target partly under (more than a sliver) a later-drawn active element that takes touches and is
// neither its ancestor nor its descendant: that element would take the target's taps. Pairs
// (cover path, target path) in allowed are states of one thing that never show together.
std::vector<std::string> CheckTouchTargets(const content_rules::Content& content, const content_rules::IsA& isA,
                                           const std::vector<std::pair<std::string, std::string>>& allowed);

// A control (a tap target) or a text partly under (more than a sliver) a later-drawn element that shows
// (a picture, a coloured image or a text) and is neither its ancestor nor its descendant: the player
// does not see it whole. Pairs (cover path, covered path) in allowed are states that never show together.
std::vector<std::string> CheckCovers(const content_rules::Content& content, const content_rules::IsA& isA,
                                     const std::vector<std::pair<std::string, std::string>>& allowed);

// Every pop-up and close-up (a PopBase) has its close cross, the child "BtnClose", in its top right
// corner, where the player looks for it.
std::vector<std::string> CheckCloseCrosses(const content_rules::Content& content, const content_rules::IsA& isA);

}  // namespace layout_rules
