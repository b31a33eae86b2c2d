/*
 * Four checks walk the loaded templates and return one line of text per problem, so an empty list
 * means the content passes. Three of them flatten a template into nodes in drawing order and judge
 * each node's Image component through the shared helpers; the hint check instead searches the raw
 * JSON for texture names and compares them with a table. They keep no state between calls and
 * change nothing in the content. The flattened nodes and the image pointers refer into the
 * content's JSON, so it must outlive them.
 */
#include "tests/game/PictureRules.h"

#include <functional>
#include <map>

#include "tests/game/LayoutRules.h"

namespace picture_rules {

namespace {

using Json = nlohmann::json;

// Flatten needs a class test; this one denies every relation. That is enough here, because these
// rules read only a node's path, parent, box and JSON, never its screen or touch flags.
const content_rules::IsA kNoTypes = [](const std::string&, const std::string&) { return false; };

// The result points into the given node, so pass a node that outlives its use, not a temporary.
// Null means no Image component; with several, the first one counts.
const Json* ImageOf(const Json& node) {
    auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return nullptr;
    for (const auto& c : *comps)
        if (c.is_object() && c.value("type", "") == "Image") return &c;
    return nullptr;
}

// A sprite that is missing, not a string or empty counts as none.
bool HasSprite(const Json& image) {
    const Json f = image.value("fields", Json::object());
    auto it = f.find("sprite");
    return it != f.end() && it->is_string() && !it->get<std::string>().empty();
}

// Calls visit(field, reference) for each node reference held by a field, records and arrays included.
void VisitRefs(const std::string& field, const Json& value, const std::function<void(const std::string&, const Json&)>& visit) {
    if (value.is_array()) {
        // Elements keep the array's field name, so a list of two references under m_ShowImages is
        // visited twice as m_ShowImages.
        for (const auto& e : value) VisitRefs(field, e, visit);
    } else if (value.is_object() && value.contains("ref")) {
        visit(field, value);
    } else if (value.is_object() && !value.contains("asset")) {
        // Members of a record are visited under their own key, not the record's, so callers match
        // on the innermost field name. Asset objects hold no node reference and are passed over.
        for (const auto& [key, v] : value.items()) VisitRefs(key, v, visit);
    }
}

}  // namespace

std::vector<std::string> CheckTapAreasStayHidden(const content_rules::Content& content, const content_rules::IsA& isA,
                                                 const std::set<std::string>& fieldsShownByCode) {
    std::vector<std::string> problems;
    for (const auto& [name, doc] : content.templates) {
        auto nodes = layout_rules::Flatten(doc, kNoTypes);
        if (nodes.empty()) continue;
        std::map<std::string, const Json*> byPath;  // path below the root -> node
        const std::string root = nodes[0].path;
        // Keys drop the root's name and the slash: Mission9/ChestTrigger is stored as
        // ChestTrigger, and the root itself as the empty string. The reference lookup below relies
        // on this form.
        for (const auto& n : nodes) byPath[n.path == root ? "" : n.path.substr(root.size() + 1)] = n.json;
        for (const auto& n : nodes)
            for (const auto& comp : n.json->value("components", Json::array())) {
                if (!comp.is_object()) continue;
                const std::string type = comp.value("type", "");
                auto shownByCode = [&](const std::string& field) {
                    for (const auto& entry : fieldsShownByCode) {
                        const size_t dot = entry.find('.');
                        // "MissionBase.m_AxeTrigger" splits into class and field. The field name
                        // must match exactly, while the class goes through isA, so a Mission9
                        // component matches when Mission9 derives from MissionBase.
                        if (entry.substr(dot + 1) == field && isA(type, entry.substr(0, dot))) return true;
                    }
                    return false;
                };
                VisitRefs("", comp.value("fields", Json::object()), [&](const std::string& field, const Json& ref) {
                    if (field != "m_ShowImages" && field != "m_VisiableImages" && !shownByCode(field)) return;
                    std::string target = ref.value("ref", "");
                    // References are resolved from the template's root, not from the node that
                    // holds them: "./Lid" becomes "Lid", and "." becomes the root's empty key.
                    if (target.starts_with("./")) target = target.substr(2);
                    if (target == ".") target = "";
                    auto it = byPath.find(target);
                    if (it == byPath.end()) return;  // the load check reports references to nothing
                    const Json* image = ImageOf(*it->second);
                    if (image && !HasSprite(*image))
                        problems.push_back(n.path + ": " + comp.value("type", "?") + "." + field + " shows " +
                                           (target.empty() ? root : root + "/" + target) +
                                           ", an image without a sprite (a tap area), as an opaque box");
                });
            }
    }
    return problems;
}

std::vector<std::string> CheckNoFlatBoxes(const content_rules::Content& content,
                                          const std::set<std::string>& spriteAtRunTime) {
    std::vector<std::string> problems;
    for (const auto& [name, doc] : content.templates)
        for (const auto& n : layout_rules::Flatten(doc, kNoTypes)) {
            const Json* image = ImageOf(*n.json);
            if (!image || HasSprite(*image) || spriteAtRunTime.count(n.path)) continue;
            const Json color = image->value("fields", Json::object()).value("color", Json::array({1, 1, 1, 1}));
            // A missing or non-numeric channel reads as 1, so an image without an authored colour
            // counts as opaque white and is reported.
            auto channel = [&](size_t i) { return color.is_array() && color.size() > i && color[i].is_number() ? color[i].get<float>() : 1.f; };
            if (channel(3) <= 0) continue;  // a tap area
            constexpr float kDark = 0.1f;  // a dim: a dark veil over what lies beneath
            // All three channels must be dark: 0, 0, 0 with alpha 0.6 passes as a dim, but 0.2, 0,
            // 0 is reported.
            if (channel(0) <= kDark && channel(1) <= kDark && channel(2) <= kDark) continue;
            problems.push_back(n.path + ": an image without a sprite drawn as a flat box");
        }
    return problems;
}

std::vector<std::string> CheckDims(const content_rules::Content& content, const std::string& rootTemplate,
                                   const std::set<std::string>& dimmedLayers, const std::set<std::string>& meantAbove) {
    std::vector<std::string> problems;
    auto root = content.templates.find(rootTemplate);
    if (root == content.templates.end()) return {rootTemplate + ": no such template"};
    auto nodes = layout_rules::Flatten(root->second, kNoTypes);
    std::string dimmedBy;  // the first dimmed layer met so far
    for (size_t i = 1; i < nodes.size(); ++i) {
        // Only direct children of the root are layers; what lies deeper is judged with its layer
        // in the inner loop.
        if (nodes[i].parent != 0) continue;
        if (dimmedLayers.count(nodes[i].path)) {
            // Only the first dimmed layer is kept. Later ones are skipped too, so a dialog layer
            // is never reported for lying above another.
            if (dimmedBy.empty()) dimmedBy = nodes[i].path;
            continue;
        }
        if (dimmedBy.empty() || meantAbove.count(nodes[i].path)) continue;
        bool draws = false;
        for (size_t k = i; k < nodes.size() && !draws; ++k) {
            // A subtree is contiguous in drawing order, so the first node outside it ends the
            // search.
            if (k != i && !layout_rules::IsBelow(nodes, static_cast<int>(k), static_cast<int>(i))) break;
            for (const auto& c : nodes[k].json->value("components", Json::array()))
                draws |= c.is_object() && (c.value("type", "") == "Image" || c.value("type", "") == "Text");
        }
        if (draws) problems.push_back(nodes[i].path + ": drawn above the dims of the dialogs in " + dimmedBy);
    }
    // A dialog's dim: a dark, not clear, sprite-less image right under a window's root.
    for (const auto& [name, doc] : content.templates) {
        auto window = layout_rules::Flatten(doc, kNoTypes);
        for (size_t i = 1; i < window.size(); ++i) {
            if (window[i].parent != 0) continue;
            const Json* image = ImageOf(*window[i].json);
            if (!image || HasSprite(*image)) continue;
            const Json color = image->value("fields", Json::object()).value("color", Json::array({1, 1, 1, 1}));
            // Clear or lighter images are no dims and are left to the other rules. An image
            // without a colour defaults to white and is skipped here as well.
            if (!color.is_array() || color.size() < 4 || color[3].get<float>() <= 0 || color[0].get<float>() > 0.1f ||
                color[1].get<float>() > 0.1f || color[2].get<float>() > 0.1f)
                continue;
            const auto& box = window[i].box;
            // The canvas is centred on the origin, so its edges lie at 568 and 320 either way,
            // with one pixel of tolerance. A box from y -300 with height 620 reaches the top but
            // is reported, since -300 is above -319.
            if (box.x > -568 + 1 || box.y > -320 + 1 || box.x + box.w < 568 - 1 || box.y + box.h < 320 - 1)
                problems.push_back(window[i].path + ": a dim that leaves part of the screen bright");
        }
    }
    return problems;
}

std::vector<std::string> CheckHintPicturesAreTheirOwn(const content_rules::Content& content) {
    std::map<std::string, std::string> shownBy;  // sprite -> the first template that names it
    // Every string at any depth is examined, whatever its key. "textures:M9Chest" loses its
    // nine-character prefix and is stored as M9Chest; emplace keeps the first template that named
    // it.
    std::function<void(const Json&, const std::string&)> collect = [&](const Json& j, const std::string& name) {
        if (j.is_string() && j.get<std::string>().starts_with("textures:"))
            shownBy.emplace(j.get<std::string>().substr(9), name);
        else if (j.is_structured())
            for (const auto& v : j) collect(v, name);
    };
    for (const auto& [name, doc] : content.templates) collect(doc, name);
    std::vector<std::string> problems;
    auto table = content.tables.find("TipConfig");
    // Content without this table has no hints to check, which is no problem.
    if (table == content.tables.end() || !table->second.contains("tipConfig")) return problems;
    for (const auto& row : table->second["tipConfig"]) {
        const std::string picture = row.value("PicName", "");
        if (auto it = shownBy.find(picture); it != shownBy.end())
            problems.push_back("TipConfig " + row.value("ID", "") + ": " + picture + " is a picture of " + it->second);
    }
    return problems;
}

}  // namespace picture_rules
