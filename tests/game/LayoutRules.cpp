/*
 * Checks authored UI templates and their texts without running the game. Flatten turns a
 * template's JSON tree into a list of nodes with absolute boxes, touch flags and screens, and the
 * Check functions scan such lists, some together with the text tables, and return one message per
 * problem, so an empty result means nothing was found. A parent comes before its children in the
 * list, and a later node is treated as drawn over an earlier one. Nodes point into the template
 * document, which must outlive them.
 */
#include "tests/game/LayoutRules.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/ui/Text.h"

namespace layout_rules {

namespace {

using Json = nlohmann::json;

// The fallback also covers an array that is too short or an entry that is not a number, so a
// partly written vector still gives usable values.
float At(const Json& v, size_t i, float fallback) {
    return v.is_array() && v.size() > i && v[i].is_number() ? v[i].get<float>() : fallback;
}

// The box of a node inside its parent's box, by its anchors, pivot, position and size.
Box Place(const Json& node, const Box& parent) {
    const Json r = node.value("rect", Json::object());
    const Json amin = r.value("anchorMin", Json::array({0.5, 0.5})), amax = r.value("anchorMax", Json::array({0.5, 0.5}));
    const Json pivot = r.value("pivot", Json::array({0.5, 0.5})), pos = r.value("pos", Json::array({0, 0}));
    const Json size = r.value("size", Json::array({100, 100}));
    Box b;
    // The same sum runs for x, then y. With both anchors and the pivot at 0.5, pos 0 and size 100
    // in a parent from -568 that is 1136 wide, lo and hi are 0, len is 100 and the box starts at
    // -50.
    for (int axis = 0; axis < 2; ++axis) {
        float p0 = axis == 0 ? parent.x : parent.y, ps = axis == 0 ? parent.w : parent.h;
        float lo = p0 + At(amin, axis, 0.5f) * ps, hi = p0 + At(amax, axis, 0.5f) * ps;
        // Size is added to the span between the anchors, not used instead of it: anchors 0 and 1
        // with size -40 in a parent 1136 wide give a length of 1096.
        float len = hi - lo + At(size, axis, 100);
        float pv = At(pivot, axis, 0.5f);
        // The pivot counts twice: it picks the point between the anchors that pos is measured
        // from, and the point of the box that lands there.
        float ref = lo + (hi - lo) * pv + At(pos, axis, 0);
        (axis == 0 ? b.x : b.y) = ref - pv * len;
        (axis == 0 ? b.w : b.h) = len;
    }
    return b;
}

// The array under key, or an empty one; a reference into the document, so pointers stay valid.
const Json& Items(const Json& node, const char* key) {
    // Static, because the function returns a reference that callers keep after the call; a local
    // empty array would be gone by then.
    static const Json kNone = Json::array();
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? *it : kNone;
}

// Gives the first component of that type, as a pointer into the document, or null when the node
// has none.
const Json* Component(const Json& node, const std::string& type) {
    for (const auto& c : Items(node, "components"))
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// One graphic that takes touches is enough, and a graphic without a raycastTarget field counts as
// taking them.
bool TakesTouches(const Json& node) {
    for (const char* graphic : {"Image", "Text"})
        if (const Json* c = Component(node, graphic)) {
            const Json f = c->value("fields", Json::object());
            if (f.value("raycastTarget", true)) return true;
        }
    return false;
}

// Pop-ups and rooms are authored inactive and shown on their own over the rest.
bool IsScreen(const Json& node, const content_rules::IsA& isA) {
    if (node.value("active", true)) return false;
    for (const auto& c : Items(node, "components")) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        if (isA(type, "PopBase") || isA(type, "PanelBase")) return true;
    }
    return false;
}

// Adds the node, then its subtree, so a node's index is its place in the drawing order and its
// descendants directly follow it.
void Walk(const Json& node, const std::string& path, const Box& parent, bool active, int parentIndex, bool isRoot,
          int screen, const content_rules::IsA& isA, std::vector<Node>& out) {
    Node n;
    n.path = path;
    n.json = &node;
    n.box = Place(node, parent);
    const bool ownScreen = isRoot || IsScreen(node, isA);
    // A screen is named by the index of the node that starts it. The node is not in the list yet,
    // so out.size() is the index it is about to get; other nodes inherit their parent's screen.
    n.screen = ownScreen ? static_cast<int>(out.size()) : screen;
    // A pop-up or a room counts as shown; what matters is the tree below it.
    n.active = ownScreen || (active && node.value("active", true));
    n.takesTouches = TakesTouches(node);
    // A control whose graphics ignore touches cannot be tapped, so it is no tap target.
    n.tapTarget = n.takesTouches && (Component(node, "Button") || Component(node, "GetOrSetItem"));
    n.parent = parentIndex;
    int index = static_cast<int>(out.size());
    // This may move the whole vector, and parent may refer to an element of it, so parent must not
    // be read from here on. For the same reason the loop below looks up out[index] again for each
    // child.
    out.push_back(n);
    for (const auto& child : Items(node, "children"))
        Walk(child, path + "/" + child.value("name", "?"), out[index].box, out[index].active, index, false, out[index].screen,
             isA, out);
}

// Climbs the parent links until the root's -1. A node is not its own ancestor.
bool IsAncestor(const std::vector<Node>& nodes, int ancestor, int node) {
    for (int i = nodes[node].parent; i >= 0; i = nodes[i].parent)
        if (i == ancestor) return true;
    return false;
}

// Text id -> its seven languages, over both text tables.
std::map<std::string, std::vector<std::string>> Languages(const content_rules::Content& content) {
    // An id in both tables ends up with the row from ChatTexts, which is read second. Entry 0 of a
    // row is the id and entries 1 to 7 are the languages; shorter rows are left out.
    std::map<std::string, std::vector<std::string>> out;
    for (const char* table : {"LanguageText", "ChatTexts"}) {
        auto it = content.tables.find(table);
        if (it == content.tables.end()) continue;
        for (const auto& row : it->second.value("Infos", Json::array())) {
            auto texts = row.value("Texts", std::vector<std::string>{});
            if (texts.size() >= 8) out[texts[0]] = std::vector<std::string>(texts.begin() + 1, texts.begin() + 8);
        }
    }
    return out;
}

std::string Filled(std::string s) {  // placeholders become the widest numbers they stand for
    // The search starts over after each replacement, which ends because "999" holds neither mark.
    // "[num]/[num]" becomes "999/999".
    for (const char* mark : {"[consume]", "[num]"})
        for (size_t at; (at = s.find(mark)) != std::string::npos;) s.replace(at, std::string(mark).size(), "999");
    return s;
}

// Decodes one UTF-8 character at i and moves i past it; i must be inside the string. The bytes E4
// B8 AD give 4, then 0x138, then 0x4E2D. A sequence cut off by the end of the string stops there
// instead of reading on.
char32_t Next(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

std::string Hex(char32_t cp) {
    // Room for "U+", the eight hex digits a 32-bit value can need, and the ending zero. Short
    // values are padded to four digits: 0x41 gives "U+0041".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// Scripts written without spaces, which may break between any two characters (as the engine's text does).
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Steps back over the continuation bytes (10xxxxxx) to the lead byte and decodes from there. An
// empty string gives 0, which BreaksAnywhere does not accept.
char32_t LastOf(const std::string& s) {
    size_t at = s.size();
    while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80) --at;
    if (at > 0) --at;
    return at < s.size() ? Next(s, at) : 0;
}

// The first line break of the laid-out text that falls inside a word, shown as "Einstellun|gen";
// empty when every break is at a space, a newline or beside a character of a script without spaces.
std::string BreakInsideWord(const std::string& shown, const std::vector<engine::TextLine>& lines) {
    // pos follows the laid-out lines through the shown text. Spaces and newlines are skipped
    // before each line, as the lines need not carry the ones they broke at.
    size_t pos = 0;
    // Stops before the last line, since no break follows it.
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        while (pos < shown.size() && (shown[pos] == ' ' || shown[pos] == '\n')) ++pos;
        const std::string line = lines[k].plain();
        if (shown.compare(pos, line.size(), line) != 0) return "";  // not the text's own characters
        pos += line.size();
        if (pos >= shown.size() || shown[pos] == ' ' || shown[pos] == '\n' || line.empty()) continue;
        // Next moves the index it is given, so it gets a copy and pos stays at the break.
        size_t at = pos;
        const char32_t before = LastOf(line), after = Next(shown, at);
        // One such character on either side is enough to make the break a proper one.
        if (BreaksAnywhere(before) || BreaksAnywhere(after)) continue;
        // Widens the break to the whole word for the message. For "Einstellungen" broken after ten
        // characters, start is 0, end is 13 and the result is "Einstellun|gen".
        size_t start = shown.rfind(' ', pos), end = shown.find_first_of(" \n", pos);
        start = start == std::string::npos ? 0 : start + 1;
        end = end == std::string::npos ? shown.size() : end;
        return shown.substr(start, pos - start) + "|" + shown.substr(pos, end - pos);
    }
    return "";
}

// For checks that do not use screens: with no type matching, Flatten makes the root the only
// screen.
content_rules::IsA NoTypes() {
    return [](const std::string&, const std::string&) { return false; };
}

// More than a sliver in common: a finger there hits the wrong thing.
bool Overlap(const Box& a, const Box& b) {
    constexpr float kSliver = 6;
    // The shared length on each axis, negative when the boxes are apart. Boxes 100 wide at x 0 and
    // 95 share 5 and do not count; at 0 and 90 they share 10, which counts if the heights share
    // more than 6 too.
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSliver && h > kSliver;
}

// What the node draws as authored: a picture or a coloured image that is not clear, or a text.
enum class Shows { Nothing, Picture, Text };
// A visible image wins over a text on the same node, while a fully clear one lets the text decide.
// A colour without a fourth entry counts as opaque.
Shows WhatItShows(const Json& node) {
    if (const Json* image = Component(node, "Image")) {
        const Json f = image->value("fields", Json::object());
        const Json color = f.value("color", Json::array({1, 1, 1, 1}));
        if (At(color, 3, 1) > 0) return Shows::Picture;
    }
    if (const Json* text = Component(node, "Text")) {
        const Json f = text->value("fields", Json::object());
        const Json color = f.value("color", Json::array({1, 1, 1, 1}));
        // A LanguageText component counts as text even when the authored text is empty.
        const bool hasText = (f.contains("text") && f["text"].is_string() && !f["text"].get<std::string>().empty()) ||
                             Component(node, "LanguageText");
        if (hasText && At(color, 3, 1) > 0) return Shows::Text;
    }
    return Shows::Nothing;
}

}  // namespace

// The exported form of IsAncestor, with the two indices in the opposite order.
bool IsBelow(const std::vector<Node>& nodes, int node, int ancestor) { return IsAncestor(nodes, ancestor, node); }

// The document must hold a "root" object, as a const lookup cannot add a missing one. The root is
// placed in a screen of 1136 by 640 centred on the origin, so x runs from -568 to 568 and y from
// -320 to 320.
std::vector<Node> Flatten(const Json& templateDoc, const content_rules::IsA& isA) {
    std::vector<Node> out;
    const Json& root = templateDoc["root"];
    Walk(root, root.value("name", "?"), Box{-568, -320, 1136, 640}, true, -1, true, 0, isA, out);
    return out;
}

// Lays out, with the engine's own text code, each string a text node may show: its authored text,
// the languages of its LanguageText key, and those of the ids that runtime lists for its path.
// Each string gives at most one problem: a broken word is looked for first, then width, then
// height.
std::vector<std::string> CheckTextsFit(const content_rules::Content& content, const RuntimeTexts& runtime) {
    std::vector<std::string> problems;
    const auto languages = Languages(content);
    for (const auto& [name, doc] : content.templates) {
        for (const Node& n : Flatten(doc, NoTypes())) {
            const Json* text = Component(*n.json, "Text");
            if (!text) continue;
            const Json f = text->value("fields", Json::object());
            if (f.value("horizontalOverflow", 0) == 1) continue;  // sized to its text at run time
            std::vector<std::pair<std::string, std::string>> shown;  // (what, text)
            if (f.contains("text") && f["text"].is_string() && !f["text"].get<std::string>().empty())
                shown.emplace_back("its text", f["text"].get<std::string>());
            std::vector<std::string> ids;
            if (const Json* lt = Component(*n.json, "LanguageText"))
                ids.push_back(lt->value("fields", Json::object()).value("m_LanguageKey", ""));
            if (auto it = runtime.find(n.path); it != runtime.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
            // An id found in neither text table adds nothing here and is not reported.
            for (const auto& id : ids)
                if (auto row = languages.find(id); row != languages.end())
                    for (size_t l = 0; l < row->second.size(); ++l)
                        shown.emplace_back("text " + id + " language " + std::to_string(l + 1), row->second[l]);
            // Just the font size and line spacing come from the template; other settings keep the
            // defaults of engine::Text.
            engine::Text t;
            t.fontSize = f.value("fontSize", 14);
            t.lineSpacing = f.value("lineSpacing", 1.0f);
            const bool wraps = f.value("horizontalOverflow", 0) == 0;
            const bool clips = f.value("verticalOverflow", 0) == 0;
            for (const auto& [what, s] : shown) {
                t.text = Filled(s);
                // Without wrapping the width passed is 0, so the box does not limit the lines.
                auto lines = t.LayoutLines(wraps ? n.box.w : 0);
                float widest = 0;
                for (const auto& line : lines) widest = std::max(widest, line.width);
                float height = t.HeightOf(lines.size());
                // The lines are compared as plain text, so rich text tags have to come out of the
                // source string first or the characters would not match.
                const std::string broken =
                    wraps ? BreakInsideWord(t.supportRichText ? engine::Text::StripRichText(t.text) : t.text, lines) : "";
                if (!broken.empty())
                    problems.push_back(n.path + ": " + what + " breaks inside a word (\"" + broken + "\") in a box of " +
                                       std::to_string(int(n.box.w)));
                else if (widest > n.box.w + 1)
                    problems.push_back(n.path + ": " + what + " is " + std::to_string(int(widest)) + " wide in a box of " +
                                       std::to_string(int(n.box.w)));
                else if (clips && height > n.box.h + 1)
                    problems.push_back(n.path + ": " + what + " needs " + std::to_string(int(height)) +
                                       " of height in a box of " + std::to_string(int(n.box.h)));
            }
        }
    }
    return problems;
}

// Looks for characters the font lacks in the language tables, the hints and the authored texts of
// the templates.
std::vector<std::string> CheckGlyphs(const content_rules::Content& content, const std::function<bool(char32_t)>& hasGlyph) {
    std::vector<std::string> problems;
    // Keeps a character that occurs many times in one text to one message; the same character in
    // another place is reported again.
    std::set<std::pair<std::string, char32_t>> reported;
    auto check = [&](const std::string& where, const std::string& s) {
        // No step in the loop header, since Next moves i past each character.
        for (size_t i = 0; i < s.size();) {
            char32_t cp = Next(s, i);
            // Control characters such as newlines need no glyph. The order matters: a pair is
            // stored as reported only once its glyph is known to be missing.
            if (cp < 0x20 || hasGlyph(cp) || !reported.emplace(where, cp).second) continue;
            problems.push_back(where + ": no glyph for " + Hex(cp) + " in the game's font");
        }
    };
    for (const auto& [id, texts] : Languages(content))
        for (size_t l = 0; l < texts.size(); ++l) check("text " + id + " language " + std::to_string(l + 1), texts[l]);
    // Each string column of a hint row is checked except ID, which serves to name the row in the
    // message.
    if (auto it = content.tables.find("Tipsword"); it != content.tables.end())
        for (const auto& row : it->second.value("tipsword", Json::array()))
            for (const auto& [key, value] : row.items())
                if (key != "ID" && value.is_string()) check("hint " + row.value("ID", "?") + " " + key, value.get<std::string>());
    for (const auto& [name, doc] : content.templates)
        for (const Node& n : Flatten(doc, NoTypes()))
            if (const Json* text = Component(*n.json, "Text")) {
                const Json f = text->value("fields", Json::object());
                if (f.contains("text") && f["text"].is_string()) check(n.path, f["text"].get<std::string>());
            }
    return problems;
}

// For each active tap target, looks through the nodes after it on the same screen for one that
// takes touches over it. The allowed pairs are (path of the taker, path of the target).
std::vector<std::string> CheckTouchTargets(const content_rules::Content& content, const content_rules::IsA& isA,
                                           const std::vector<std::pair<std::string, std::string>>& allowed) {
    std::vector<std::string> problems;
    std::set<std::pair<std::string, std::string>> exempt(allowed.begin(), allowed.end());
    for (const auto& [name, doc] : content.templates) {
        auto nodes = Flatten(doc, isA);
        for (size_t t = 0; t < nodes.size(); ++t) {
            const Node& target = nodes[t];
            if (!target.tapTarget || !target.active) continue;
            for (size_t c = t + 1; c < nodes.size(); ++c) {
                const Node& cover = nodes[c];
                if (cover.screen != target.screen || !cover.active || !cover.takesTouches || !Overlap(cover.box, target.box))
                    continue;
                // A node inside the target is part of it and does not steal its taps.
                if (IsAncestor(nodes, static_cast<int>(t), static_cast<int>(c))) continue;
                // A tap on a button's label goes to the button.
                int taker = static_cast<int>(c);
                // The climb starts at the cover itself and ends at the nearest tap target. If
                // there is none, the cover stays the taker, as with a plain picture that stops
                // touches.
                for (int i = taker; i >= 0; i = nodes[i].parent)
                    if (nodes[i].tapTarget) {
                        taker = i;
                        break;
                    }
                if (exempt.count({nodes[taker].path, target.path})) continue;
                problems.push_back(target.path + ": its taps go to " + nodes[taker].path + ", drawn over it");
                // The first node that takes the taps is enough, so a target is reported at most
                // once.
                break;
            }
        }
    }
    return problems;
}

// Looks for visible controls and texts with something visible drawn over them. Touch settings of
// the cover play no part, unlike in CheckTouchTargets, and the allowed pairs name the cover
// itself, not the control around it.
std::vector<std::string> CheckCovers(const content_rules::Content& content, const content_rules::IsA& isA,
                                     const std::vector<std::pair<std::string, std::string>>& allowed) {
    std::vector<std::string> problems;
    std::set<std::pair<std::string, std::string>> exempt(allowed.begin(), allowed.end());
    for (const auto& [name, doc] : content.templates) {
        auto nodes = Flatten(doc, isA);
        // Runs parallel to nodes: shows[i] belongs to nodes[i].
        std::vector<Shows> shows;
        for (const Node& n : nodes) shows.push_back(WhatItShows(*n.json));
        // A part authored inactive (a state shown later) is looked at as it shows: its nodes against
        // each other and against what is shown whenever it is.
        std::vector<int> group(nodes.size(), 0);
        // A parent has a lower index than its children, so group[parent] is already set when it is
        // read. A root 0 with a label 1, an inactive panel 2 holding a text 3, and a picture 4
        // gives the groups 0, 0, 2, 2, 0.
        for (size_t i = 0; i < nodes.size(); ++i) {
            const int parent = nodes[i].parent;
            group[i] = parent < 0 || !nodes[i].json->value("active", true) || nodes[i].screen == static_cast<int>(i)
                           ? static_cast<int>(i)
                           : group[parent];
        }
        // Not symmetric: the cover must be in the same part as the covered node or in one that
        // encloses it. In the example above picture 4 can cover text 3, but text 3 is not held
        // against label 1, as the panel may be hidden while the label shows.
        auto shownWith = [&](size_t cover, size_t covered) {
            return group[cover] == group[covered] || IsAncestor(nodes, group[cover], group[covered]);
        };
        for (size_t t = 0; t < nodes.size(); ++t) {
            const Node& covered = nodes[t];
            // A clear tap area shows nothing to cover; a full-screen dim lies under its dialog.
            const bool control = covered.tapTarget && shows[t] != Shows::Nothing, text = shows[t] == Shows::Text;
            // Skips nodes that are neither a visible control nor a text, and those that fill the
            // 1136 by 640 screen.
            if ((!control && !text) || (covered.box.w >= 1136 && covered.box.h >= 640)) continue;
            for (size_t c = t + 1; c < nodes.size(); ++c) {
                const Node& cover = nodes[c];
                // A full-screen image over everything is a dim or the loading cover, not a misplaced part.
                if (cover.screen != covered.screen || !shownWith(c, t) || shows[c] == Shows::Nothing ||
                    !Overlap(cover.box, covered.box) || (cover.box.w >= 1136 && cover.box.h >= 640))
                    continue;
                if (IsAncestor(nodes, static_cast<int>(t), static_cast<int>(c)) ||
                    IsAncestor(nodes, static_cast<int>(c), static_cast<int>(t)))
                    continue;
                // A button's own label and icons are part of it.
                bool partOfAControl = false;
                // Climbs from the cover's parent and stops at the covered node, or at a tap target
                // that holds both. An icon over the label of the same button is therefore no
                // problem, while an icon from another button is.
                for (int i = cover.parent; i >= 0 && !partOfAControl; i = nodes[i].parent)
                    partOfAControl = static_cast<size_t>(i) == t || (nodes[i].tapTarget && IsAncestor(nodes, i, static_cast<int>(t)));
                if (partOfAControl || exempt.count({cover.path, covered.path})) continue;
                problems.push_back(covered.path + ": " + (control ? "a control" : "a text") + " under " + cover.path +
                                   (shows[c] == Shows::Text ? " (a text)" : " (a picture)"));
                break;
            }
        }
    }
    return problems;
}

// Each node with a PopBase component needs a direct child named BtnClose near its top right
// corner; one nested deeper does not count.
std::vector<std::string> CheckCloseCrosses(const content_rules::Content& content, const content_rules::IsA& isA) {
    std::vector<std::string> problems;
    constexpr float kCorner = 70;  // how far the cross's centre may sit from the corner, each way
    for (const auto& [name, doc] : content.templates) {
        auto nodes = Flatten(doc, isA);
        for (size_t p = 0; p < nodes.size(); ++p) {
            bool pop = false;
            for (const auto& c : Items(*nodes[p].json, "components"))
                pop |= c.is_object() && isA(c.value("type", ""), "PopBase");
            if (!pop) continue;
            const Node* cross = nullptr;
            // There is no early exit, so with several such children the last one is used.
            for (size_t k = p + 1; k < nodes.size(); ++k)
                if (nodes[k].parent == static_cast<int>(p) && nodes[k].json->value("name", "") == "BtnClose") cross = &nodes[k];
            if (!cross) {
                problems.push_back(nodes[p].path + ": no close cross (BtnClose)");
                continue;
            }
            const Box& b = nodes[p].box;
            // The centre is compared, so the size of the cross does not matter. In a pop-up 400
            // wide starting at x 0, cx must be at least 330. y grows upwards, so the top edge is
            // b.y + b.h.
            const float cx = cross->box.x + cross->box.w / 2, cy = cross->box.y + cross->box.h / 2;
            if (cx < b.x + b.w - kCorner || cy < b.y + b.h - kCorner)
                problems.push_back(nodes[p].path + ": its close cross is not in its top right corner");
        }
    }
    return problems;
}

}  // namespace layout_rules
