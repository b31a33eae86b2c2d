/*
 * Gathers templates, tables and picture names from bundle folders and checks that they agree with
 * each other and with what the game's code expects. Load builds the Content that the checks read;
 * each check returns its problems as text lines and changes nothing, so they can run in any order.
 * Type questions go through an IsA function, backed by the type registry or by a plain map, and
 * knowledge about chapter code comes in a ChapterContract. CheckAll joins Load's own problems with
 * the results of six checks, while CheckLoads, which builds real templates, is called separately.
 */
#include "tests/game/ContentRules.h"

#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/template/Template.h"
#include "engine/template/TemplateIncludes.h"
#include "engine/template/TypeRegistry.h"

namespace content_rules {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Fields whose texts are bag item names, wherever they sit (operations, locks, bag rules).
const std::set<std::string> kItemFields{"m_NeedItemName", "m_GetItemName", "m_ItemName",    "m_BagItemName",
                                        "m_DeleteItemNames", "m_ItemNames", "m_SetItemName", "m_Part1Name",
                                        "m_Part2Name",    "m_CombiName"};
// Fields whose texts are ids of the language table.
const std::set<std::string> kTextFields{"m_LanguageKey", "m_FloatingTextId"};

// Gives a null value for an unreadable file and a discarded one for malformed text, since the last
// argument turns exceptions off. Neither counts as an object or array, so callers see a missing
// table and not an exception.
Json ReadJson(const fs::path& path) {
    auto text = engine::ReadFile(path.string());
    if (!text) return Json();
    std::string_view body = *text;
    // The three bytes are a UTF-8 byte order mark, which is no part of the data.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    return Json::parse(body, nullptr, false);
}

// One node of a template with its two names. The json pointer leads into the document it was made
// from, so that document must outlive the Node.
struct Node {
    const Json* json;
    std::string path;  // from the root, "" for the root
    std::string where;  // "Template/Child" for messages
};

// Adds a node before its children, so the root is entry 0, which the checks rely on when they look
// at nodes[0]. Below a root "Gate", the child "Door" of "Hinge" gets the path "Hinge/Door" and the
// place "Gate/Hinge/Door".
void Walk(const Json& node, const std::string& path, const std::string& where, std::vector<Node>& out) {
    out.push_back({&node, path, where});
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const auto& child : *children) {
        std::string name = child.value("name", "?");
        // A child of the root has an empty parent path; joining with a slash there would give
        // "/Hinge", which no reference would match.
        Walk(child, path.empty() ? name : path + "/" + name, where + "/" + name, out);
    }
}

// Returns an empty list for a document without a root object, so callers test for that before they
// read nodes[0]. The entries point into doc and must not be kept after it is gone.
std::vector<Node> Nodes(const Json& doc) {
    std::vector<Node> out;
    if (doc.is_object() && doc.contains("root") && doc["root"].is_object())
        Walk(doc["root"], "", doc["root"].value("name", "?"), out);
    return out;
}

// Returns a reference, so the fallback has to be a static empty array; a local one would be gone
// on return.
const Json& Components(const Node& n) {
    static const Json none = Json::array();
    auto it = n.json->find("components");
    return it != n.json->end() && it->is_array() ? *it : none;
}

// Calls visit(field name, value) for every field of the component, records and arrays included.
void VisitFields(const Json& value, const std::function<void(const std::string&, const Json&)>& visit) {
    // Array elements are entered without a visit of their own, so a list of texts reaches the
    // visitor once, as a whole, under its field's name. An object with "ref" or "asset" is a leaf:
    // its field is visited, but the keys inside it are not taken for fields.
    if (value.is_array()) {
        for (const auto& e : value) VisitFields(e, visit);
    } else if (value.is_object() && !value.contains("ref") && !value.contains("asset")) {
        for (const auto& [key, v] : value.items()) {
            visit(key, v);
            VisitFields(v, visit);
        }
    }
}

// The texts of a string or an array of strings.
std::vector<std::string> Texts(const Json& v) {
    // Entries that are not strings are dropped, but empty strings are kept, so callers that treat
    // "" as "none" have to skip it themselves.
    std::vector<std::string> out;
    if (v.is_string()) out.push_back(v.get<std::string>());
    if (v.is_array())
        for (const auto& e : v)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// A reference's node path from the root (references on the root may be relative to it).
std::string RefPath(const Json& ref) {
    // Brings references into the form of Node::path: "./Pops/Map" becomes "Pops/Map" and "."
    // becomes "", the root. A value without a "ref" also gives "" and therefore reads as the root.
    std::string p = ref.is_object() ? ref.value("ref", "") : "";
    if (p == ".") return "";
    if (p.starts_with("./")) p = p.substr(2);
    return p;
}

// Rows of a table of {"Infos":[{"Texts":[...]}]}; id -> row.
std::map<std::string, std::vector<std::string>> Rows(const Content& c, const std::string& table,
                                                     std::vector<std::string>* problems) {
    // The first text of a row is its id and stays at index 0, so data columns start at 1. With a
    // null `problems` the same rows come back in silence, which lets several checks read one table
    // while a single check reports its faults.
    std::map<std::string, std::vector<std::string>> rows;
    auto it = c.tables.find(table);
    if (it == c.tables.end() || !it->second.is_object() || !it->second.contains("Infos") || !it->second["Infos"].is_array()) {
        if (problems) problems->push_back("table " + table + " is missing or not a row table");
        return rows;
    }
    for (const auto& row : it->second["Infos"]) {
        std::vector<std::string> texts;
        // Values that are not strings are kept as their JSON text, so a number 1 compares equal to
        // "1" later on. A row that is no object, or has no Texts array, ends up empty and is
        // reported below.
        if (row.is_object() && row.contains("Texts") && row["Texts"].is_array())
            for (const auto& t : row["Texts"]) texts.push_back(t.is_string() ? t.get<std::string>() : t.dump());
        if (texts.empty()) {
            if (problems) problems->push_back("table " + table + ": a row without texts");
            continue;
        }
        // emplace does not overwrite, so the first row with an id wins and later ones are merely
        // reported.
        if (!rows.emplace(texts[0], texts).second && problems)
            problems->push_back("table " + table + ": id " + texts[0] + " appears twice");
    }
    return rows;
}

// Records of a table of {"<member>":[{...}]}; null when the table is not there.
const Json* Records(const Content& c, const std::string& table, const std::string& member) {
    // The pointer leads into the Content and is good for as long as that is neither changed nor
    // destroyed.
    auto it = c.tables.find(table);
    if (it == c.tables.end() || !it->second.is_object() || !it->second.contains(member) || !it->second[member].is_array())
        return nullptr;
    return &it->second[member];
}

// Stops at the first component that matches. `type`, if given, receives that component's own type
// name, which may be one derived from base, and is left untouched when nothing matches.
bool HasComponent(const Node& n, const IsA& isA, const std::string& base, std::string* type = nullptr) {
    for (const auto& comp : Components(n)) {
        std::string t = comp.value("type", "");
        if (isA(t, base)) {
            if (type) *type = t;
            return true;
        }
    }
    return false;
}

// The chapter component of a template's root: a MissionBase, or anything holding m_Pops.
const Json* ChapterComponent(const Node& root, const IsA& isA) {
    // The first component that meets either condition wins. The result is null for templates that
    // belong to no chapter, which callers must expect.
    for (const auto& comp : Components(root))
        if (isA(comp.value("type", ""), "MissionBase") || comp.value("fields", Json::object()).contains("m_Pops"))
            return &comp;
    return nullptr;
}

}  // namespace

// Roots are read in the given order, and names are bare file names without folders, so a template
// or table from a later root replaces one of the same name. Picture names from all roots are
// merged into one set.
Content Load(const std::vector<std::string>& roots) {
    Content c;
    for (const auto& root : roots) {
        // The error_code form answers false for a missing root and does not throw, so an absent
        // folder is simply skipped.
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            const std::string file = e.path().filename().string();
            if (rel.starts_with("prefabs/") && file.ends_with(".tmpl.json")) {
                std::string name = file.substr(0, file.size() - std::string(".tmpl.json").size());
                nlohmann::ordered_json doc;
                std::string error;
                // The resolver wants a path below prefabs, so "prefabs/rooms/Gate.tmpl.json" is
                // passed as "rooms/Gate.tmpl.json".
                if (!engine::TemplateIncludes::ResolveFile(root + "/prefabs", rel.substr(std::string("prefabs/").size()), doc,
                                                           error))
                    c.problems.push_back("prefabs/" + error);
                // The document is stored even if its includes failed, so the other checks still
                // run on whatever was resolved. The name is entered in templateFiles at the same
                // time, because CheckLoads looks it up there with at().
                c.templates[name] = Json(doc);
                c.templateFiles[name] = rel;
            } else if (rel.starts_with("gamedatas/") && file.ends_with(".json")) {
                // Five characters are the length of ".json", so "BagItems.json" becomes the table
                // "BagItems". A table that cannot be parsed is still entered, and the readers then
                // treat it as missing.
                c.tables[file.substr(0, file.size() - 5)] = ReadJson(e.path());
            } else if (rel.starts_with("textures/") && file.ends_with(".png")) {
                c.textures.insert(file.substr(0, file.size() - 4));
            }
        }
        // Pictures that are generated or drawn count as present before any .png exists. They are
        // looked for beside the root: "content/bundles" leads to "content/art". The root must not
        // end in a slash, because parent_path would then strip just the slash and give
        // "content/bundles".
        for (const std::string& name : GeneratedNames(fs::path(root).parent_path().string(), "art", "textures"))
            c.textures.insert(name);
    }
    return c;
}

// Merges the names requested in one list file, "art/textures.json" for example, with those from
// every .json directly inside the folder "art/textures". A missing file or folder adds nothing.
std::set<std::string> GeneratedNames(const std::string& contentDir, const std::string& kind,
                                     const std::string& bundle) {
    std::set<std::string> names;
    std::vector<fs::path> lists;
    const fs::path root = fs::path(contentDir) / kind;
    std::error_code ec;
    if (fs::exists(root / (bundle + ".json"), ec)) lists.push_back(root / (bundle + ".json"));
    if (fs::is_directory(root / bundle, ec))
        for (const auto& e : fs::directory_iterator(root / bundle))
            if (e.path().extension() == ".json") lists.push_back(e.path());
    for (const auto& list : lists) {
        // A list that is unreadable or is no array is passed over without a message.
        Json doc = ReadJson(list);
        if (doc.is_array())
            for (const auto& request : doc) names.insert(request.value("name", ""));
    }
    // Drawn pictures: every <Name>.svg under art/<bundle>/.
    if (kind == "art" && fs::is_directory(root / bundle, ec))
        for (const auto& e : fs::recursive_directory_iterator(root / bundle))
            if (e.is_regular_file() && e.path().extension() == ".svg") names.insert(e.path().stem().string());
    return names;
}

// Looks both names up at each call, not when the function is made, so types registered in between
// are found. A name unknown to the registry gives false.
IsA RegisteredTypes() {
    return [](const std::string& type, const std::string& base) {
        const engine::TypeInfo* t = engine::TypeRegistry::Find(type);
        const engine::TypeInfo* b = engine::TypeRegistry::Find(base);
        return t && b && t->IsA(b);
    };
}

// Answers from a map of type to base, without the registry. With "DoorPop" mapped to "PopBase",
// asking for "PopBase" fails on the first comparison, steps to the base and succeeds on the
// second. A type counts as its own base even if the map does not hold it.
IsA TypesFrom(std::map<std::string, std::string> bases) {
    return [bases = std::move(bases)](const std::string& type, const std::string& base) {
        std::string t = type;
        // The limit of 32 steps ends the search when the map contains a circle, such as two types
        // that name each other as base.
        for (int guard = 0; guard < 32 && !t.empty(); ++guard) {
            if (t == base) return true;
            auto it = bases.find(t);
            if (it == bases.end()) return false;
            t = it->second;
        }
        return false;
    };
}

// Compares two sets of node paths for each chapter, the nodes that are pop-ups and the entries of
// m_Pops, and reports what is missing on either side. Pop-up names are checked across all
// templates together, so popNames lives outside the loop.
std::vector<std::string> CheckPopUps(const Content& content, const IsA& isA) {
    std::vector<std::string> problems;
    std::map<std::string, std::string> popNames;  // name -> where first seen
    for (const auto& [name, doc] : content.templates) {
        auto nodes = Nodes(doc);
        if (nodes.empty()) continue;
        // A close-up template's root is a pop-up of its own, keyed by item name, not a chapter's.
        const bool closeUp = HasComponent(nodes[0], isA, "BagPopBase");
        std::set<std::string> pops;
        // Skips the root alone of a close-up template; pop-ups nested below it are held to the
        // same rules as any others.
        for (size_t i = closeUp ? 1 : 0; i < nodes.size(); ++i) {
            if (!HasComponent(nodes[i], isA, "PopBase")) continue;
            pops.insert(nodes[i].path);
            const std::string popName = nodes[i].json->value("name", "?");
            // A failed emplace leaves the first place in the map, so the message can name both
            // users of the name.
            auto [it, fresh] = popNames.emplace(popName, nodes[i].where);
            if (!fresh) problems.push_back("pop-up name " + popName + " is used by " + it->second + " and " + nodes[i].where);
        }
        const Json* chapter = ChapterComponent(nodes[0], isA);
        if (!chapter) {
            for (const auto& p : pops)
                problems.push_back(name + "/" + p + ": a pop-up in a template without a chapter to list it");
            continue;
        }
        std::set<std::string> listed;
        for (const auto& ref : chapter->value("fields", Json::object()).value("m_Pops", Json::array())) {
            std::string path = RefPath(ref);
            // An entry without a usable reference has the path "" and is reported here too, unless
            // the root itself was collected as a pop-up.
            if (!pops.count(path)) problems.push_back(name + ": m_Pops entry '" + path + "' is no pop-up of the chapter");
            listed.insert(path);
        }
        for (const auto& p : pops)
            if (!listed.count(p)) problems.push_back(name + "/" + p + ": pop-up not listed in the chapter's m_Pops");
    }
    return problems;
}

// Works in both directions: first the item names used in templates must have a BagItems row, then
// each row must have its pictures, description and, for one item type, its close-up template.
std::vector<std::string> CheckItems(const Content& content, const IsA& isA) {
    std::vector<std::string> problems;
    auto items = Rows(content, "BagItems", &problems);
    // Read without a problem list, because CheckTexts already reports faults of this table.
    auto texts = Rows(content, "LanguageText", nullptr);
    for (const auto& [name, doc] : content.templates)
        for (const auto& node : Nodes(doc))
            for (const auto& comp : Components(node))
                VisitFields(comp.value("fields", Json::object()), [&](const std::string& field, const Json& v) {
                    // Fields are known by name alone, whatever component or record holds them, so
                    // a new field with item names goes unchecked until it is added to kItemFields.
                    if (!kItemFields.count(field)) return;
                    for (const auto& item : Texts(v))
                        if (!item.empty() && !items.count(item))
                            problems.push_back(node.where + ": item " + item + " (" + field + ") has no BagItems row");
                });
    for (const auto& [item, row] : items) {
        // The columns are id, picture, item type and close-up picture. The lines below index up to
        // row[3], so a row of another length has to be left here.
        if (row.size() != 4) {
            problems.push_back("BagItems " + item + ": a row has " + std::to_string(row.size()) + " columns, not 4");
            continue;
        }
        if (!content.textures.count(row[1])) problems.push_back("BagItems " + item + ": no picture " + row[1]);
        // The close-up picture is optional: an empty column is accepted, a name without a picture
        // is not.
        if (!row[3].empty() && !content.textures.count(row[3]))
            problems.push_back("BagItems " + item + ": no close-up picture " + row[3]);
        // Demands exactly one character from '0' to '4', so an empty column and "10" are both
        // reported.
        if (row[2].size() != 1 || row[2][0] < '0' || row[2][0] > '4')
            problems.push_back("BagItems " + item + ": item type '" + row[2] + "' is not 0 to 4");
        if (!texts.count(item)) problems.push_back("BagItems " + item + ": no LanguageText row for its description");
        // An item of type 1 opens a close-up template that carries the item's own name, and its
        // root must hold a BagPopBase. That same component makes CheckPopUps leave the root out of
        // the chapter rules.
        if (row[2] == "1") {
            auto t = content.templates.find(item);
            if (t == content.templates.end()) {
                problems.push_back("BagPop item " + item + " has no close-up template " + item);
            } else if (auto nodes = Nodes(t->second); nodes.empty() || !HasComponent(nodes[0], isA, "BagPopBase")) {
                problems.push_back("BagPop item " + item + ": the root of template " + item + " is no BagPopBase");
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckSkipsAndHints(const Content& content) {
    std::vector<std::string> problems;
    std::set<std::string> skips;
    // A missing table gives null and no message of its own; the set of ids then stays empty and
    // each skip id used in a template is reported below.
    const Json* skipRows = Records(content, "SkipConfig", "skipConfig");
    if (skipRows)
        for (const auto& r : *skipRows) {
            std::string id = r.value("ID", "");
            if (!skips.insert(id).second) problems.push_back("SkipConfig: id " + id + " appears twice");
            // is_number_integer looks at the JSON type: 5 passes, while 5.0 and "5" do not.
            if (!r.contains("UseGold") || !r["UseGold"].is_number_integer() || !r.contains("UseGold_Free") ||
                !r["UseGold_Free"].is_number_integer())
                problems.push_back("SkipConfig " + id + ": prices must be whole numbers");
        }
    for (const auto& [name, doc] : content.templates)
        for (const auto& node : Nodes(doc))
            for (const auto& comp : Components(node))
                VisitFields(comp.value("fields", Json::object()), [&](const std::string& field, const Json& v) {
                    // An empty id means that nothing can be skipped there, so it needs no row.
                    if (field != "SkipID" || !v.is_string() || v.get<std::string>().empty()) return;
                    if (!skips.count(v.get<std::string>()))
                        problems.push_back(node.where + ": skip id " + v.get<std::string>() + " has no SkipConfig row");
                });

    const Json* hints = Records(content, "TipConfig", "tipConfig");
    if (!hints) return problems;
    // Maps hint ids to rows inside the content, without copying them. If the table is missing the
    // map stays empty, and each hint is reported as having no words.
    std::map<std::string, const Json*> words;
    if (const Json* w = Records(content, "Tipsword", "tipsword"))
        for (const auto& r : *w) words[r.value("ID", "")] = &r;
    std::set<std::string> seen;
    for (const auto& r : *hints) {
        std::string id = r.value("ID", "");
        if (!seen.insert(id).second) problems.push_back("TipConfig: hint " + id + " appears twice");
        // The chapter is the number before the first underscore: "3_2" gives 3. Ids such as "32"
        // or "_2" leave it at 0, and atoi gives 0 for text that is no number, so the range check
        // below catches them all.
        int chapter = 0;
        if (auto us = id.find('_'); us != std::string::npos && us > 0) chapter = std::atoi(id.substr(0, us).c_str());
        if (chapter < 1 || chapter > 5) problems.push_back("TipConfig: hint id " + id + " does not start with a chapter 1 to 5");
        auto w = words.find(id);
        if (w == words.end()) {
            problems.push_back("TipConfig: hint " + id + " has no Tipsword row");
        } else {
            for (const char* col : {"TextCN", "TextEN", "TextJP"})
                if (w->second->value(col, "").empty()) problems.push_back("Tipsword " + id + ": " + col + " is empty");
        }
        if (!content.textures.count(r.value("PicName", ""))) problems.push_back("TipConfig " + id + ": no picture " + r.value("PicName", ""));
        if (r.value("Condition", "").empty()) problems.push_back("TipConfig " + id + ": no condition, so it is never used up");
    }
    return problems;
}

// Follows each text id from the place that uses it to its row, so a row that nothing uses is not
// checked for empty languages.
std::vector<std::string> CheckTexts(const Content& content) {
    std::vector<std::string> problems;
    auto texts = Rows(content, "LanguageText", &problems);
    auto chatTexts = Rows(content, "ChatTexts", &problems);
    auto complete = [&](const std::map<std::string, std::vector<std::string>>& rows, const std::string& id,
                        const std::string& where) {
        auto it = rows.find(id);
        if (it == rows.end()) {
            problems.push_back(where + ": text id " + id + " has no row");
            return;
        }
        // Column 0 is the id and columns 1 to 7 are the languages. A short row is reported once
        // for each language it lacks: with an id and four texts, the languages 5, 6 and 7 are
        // named.
        for (size_t i = 1; i < 8; ++i)
            if (i >= it->second.size() || it->second[i].empty())
                problems.push_back(where + ": text id " + id + " has no text in language " + std::to_string(i));
    };
    for (const auto& [name, doc] : content.templates)
        for (const auto& node : Nodes(doc))
            for (const auto& comp : Components(node))
                VisitFields(comp.value("fields", Json::object()), [&](const std::string& field, const Json& v) {
                    if (kTextFields.count(field) && v.is_string() && !v.get<std::string>().empty())
                        complete(texts, v.get<std::string>(), node.where);
                });
    // An item's id is also the id of its description. The table is read without a problem list
    // because CheckItems reports its faults.
    for (const auto& [item, row] : Rows(content, "BagItems", nullptr)) complete(texts, item, "BagItems " + item);
    for (const auto& [paragraph, row] : Rows(content, "Chats", nullptr)) {
        if (row.size() < 2 || row[1].empty()) {
            problems.push_back("Chats " + paragraph + ": no lines");
            continue;
        }
        size_t start = 0;
        // The second column is a list of ids split at ';'. For "a;b" the loop takes "a" from 0 to
        // 1 and "b" from 2 to 3, then stops at 4. Because the bound is inclusive, a trailing ';'
        // yields one more, empty id, which is looked up like the others.
        while (start <= row[1].size()) {
            size_t end = row[1].find(';', start);
            if (end == std::string::npos) end = row[1].size();
            complete(chatTexts, row[1].substr(start, end - start), "Chats " + paragraph);
            start = end + 1;
        }
    }
    return problems;
}

// Builds each template for real, which also finds faults that the field checks do not look for,
// and relies on the types being registered.
std::vector<std::string> CheckLoads(const Content& content) {
    std::vector<std::string> problems;
    for (const auto& [name, doc] : content.templates) {
        std::string error;
        if (engine::Template::FromJson(doc, name, error)) continue;
        size_t start = 0;
        // One template can return several faults separated by line breaks. Each becomes a problem
        // of its own, prefixed with the file, and empty lines are dropped.
        while (start < error.size()) {
            size_t end = error.find('\n', start);
            if (end == std::string::npos) end = error.size();
            if (end > start) problems.push_back(content.templateFiles.at(name) + ": " + error.substr(start, end - start));
            start = end + 1;
        }
    }
    return problems;
}

// Holds by hand what the templates cannot tell: which flags the chapters' code reads, which
// methods leave a room and which exits code opens. It has to be kept in step with that code.
ChapterContract GameContract() {
    ChapterContract c;
    c.hasMethod = [](const std::string& type, const std::string& method) {
        const engine::TypeInfo* t = engine::TypeRegistry::Find(type);
        return t && t->HasMethod(method);
    };
    // The names are compared character by character with those the templates save, so their
    // spelling must stay as it is in the data, odd or not.
    c.codeReadFlags = {
        {"Mission1", {"OpenM1Door", "GetM1Knife", "CutM1Brand", "CleanM1Dish1", "CleanM1Dish2", "CleanM1Dish3", "CleanM1Dish4"}},
        {"Mission2", {"SetM2Button", "OpenM2WindMill"}},
        {"Mission3", {"ShotM3BirdNest", "GetM3Map"}},
        {"Mission4", {"SetM4Stone", "RemoveM4CarBrake", "SetM4Apple", "FireM4Balloon", "OpenM4Balloon", "GetM4Key",
                      "GetM4EdgeAxe", "GetM4Hummer", "OpenM4PumpkinLock1", "OpenM4PumpkinLock2"}},
        {"Mission5", {"GetSetM5Ladder1", "GetSetM5Ladder2", "GetM5Key3", "GetM5Key4", "RemoveM5Curtain", "BreakM5Box",
                      "GetM5Door2"}},
    };
    c.exitMethods = {"Btn_Next", "Btn_OpenDoor", "Btn_Finish"};
    // For the chapters named here, CheckOperations does not ask for an operation or lock that
    // opens the way out. The exit must still refuse taps at the start.
    c.exitsOpenedByCode = {"Mission4"};
    return c;
}

// Goes over each template twice. The first pass checks the operations and collects what they save
// and enable; the second judges the exits and must come after it, since the component that opens
// an exit may sit on any node.
std::vector<std::string> CheckOperations(const Content& content, const IsA& isA, const ChapterContract& contract) {
    std::vector<std::string> problems;
    for (const auto& [name, doc] : content.templates) {
        auto nodes = Nodes(doc);
        if (nodes.empty()) continue;
        std::string chapterType;
        const Json* chapter = ChapterComponent(nodes[0], isA);
        if (chapter) chapterType = chapter->value("type", "");
        // Where each operation is initialised: the chapter's step lists and every close-up's list.
        std::map<std::string, int> inits;
        // Counts by node path, the same form that Node::path has, so a reference and the node it
        // means meet under one key. A value that is no array counts as an empty list.
        auto count = [&](const Json& refs) {
            if (!refs.is_array()) return;
            for (const auto& ref : refs) ++inits[RefPath(ref)];
        };
        if (chapter)
            for (const auto& step : chapter->value("fields", Json::object()).value("m_OperationDatas", Json::array()))
                if (step.is_object()) count(step.value("m_ChapterOperationDatas", Json::array()));
        for (const auto& node : nodes)
            for (const auto& comp : Components(node))
                if (isA(comp.value("type", ""), "BagPopBase")) count(comp.value("fields", Json::object()).value("m_Operations", Json::array()));

        std::set<std::string> produced;
        std::set<std::string> enabled;  // nodes some operation or lock gives taps
        for (const auto& node : nodes)
            for (const auto& comp : Components(node)) {
                const std::string type = comp.value("type", "");
                const Json fields = comp.value("fields", Json::object());
                // A flag may stand in either of the two fields. This is read from each component
                // before the type filter below, so locks that are no OperationBase count as well.
                for (const char* flag : {"m_OperationName", "m_OpreationName"})
                    if (fields.contains(flag) && fields[flag].is_string()) produced.insert(fields[flag].get<std::string>());
                for (const auto& ref : fields.value("m_RayCastTrueImages", Json::array())) enabled.insert(RefPath(ref));
                if (!isA(type, "OperationBase")) continue;
                const int n = inits.count(node.path) ? inits[node.path] : 0;
                // Exactly one list must hold the operation: 0 means that it is in no list, 2 that
                // a step and a close-up share it or that one list names it twice.
                if (n != 1)
                    problems.push_back(node.where + ": operation " + fields.value("m_OperationName", "?") + " is initialised " +
                                       std::to_string(n) + " times, not once");
                if (!isA(type, "GetOrSetItem")) continue;
                const std::string op = fields.value("m_OperationName", "");
                // An operation "GetM3Map" in a chapter whose type has a method "PreGetM3Map" needs
                // m_DelayStart above 0. A missing delay counts as 0 and is reported.
                if (!chapterType.empty() && contract.hasMethod && contract.hasMethod(chapterType, "Pre" + op) &&
                    !(fields.value("m_DelayStart", 0.0) > 0))
                    problems.push_back(node.where + ": operation " + op + " has a Pre" + op + " action but no start delay");
                bool ownTapsOff = false;
                // The operation's own node must be among the images whose taps it turns off; a "."
                // reference matches when the operation sits on the root.
                for (const auto& ref : fields.value("m_RayCastFalseImages", Json::array())) ownTapsOff |= RefPath(ref) == node.path;
                if (!ownTapsOff)
                    problems.push_back(node.where + ": operation " + op + " does not list its own image in m_RayCastFalseImages");
            }
        if (!chapter) continue;
        if (auto flags = contract.codeReadFlags.find(chapterType); flags != contract.codeReadFlags.end())
            for (const auto& flag : flags->second)
                if (!produced.count(flag)) problems.push_back(name + ": flag " + flag + " read by " + chapterType + " is saved by no operation or lock");
        for (const auto& node : nodes)
            for (const auto& comp : Components(node)) {
                if (comp.value("type", "") != "Button") continue;
                bool exit = false;
                // A button is a way out if one of its clicks calls an exit method on the chapter's
                // own component type; a method of the same name on another component does not
                // count.
                for (const auto& call : comp.value("fields", Json::object()).value("onClick", Json::array()))
                    exit |= call.is_object() && contract.exitMethods.count(call.value("method", "")) &&
                            call.value("target", Json::object()).value("comp", "") == chapterType;
                if (!exit) continue;
                // Taps count as on unless an Image on the node says otherwise, so a button without
                // an Image, or with one that has no raycastTarget field, is reported.
                bool taps = true;
                for (const auto& other : Components(node))
                    if (other.value("type", "") == "Image") taps = other.value("fields", Json::object()).value("raycastTarget", true);
                if (taps) problems.push_back(node.where + ": the way out takes taps from the start");
                if (!contract.exitsOpenedByCode.count(chapterType) && !enabled.count(node.path))
                    problems.push_back(node.where + ": no operation or lock opens the way out");
            }
    }
    return problems;
}

std::vector<std::string> CheckReadGates(const Content& content, const IsA& isA, const ChapterContract& contract) {
    // A pop-up's name is the flag its first opening saves: "has been read".
    std::set<std::string> readFlags;
    // The names are gathered from all templates before anything is compared, because a condition
    // may name a pop-up that belongs to another template.
    for (const auto& [name, doc] : content.templates)
        for (const auto& node : Nodes(doc))
            if (HasComponent(node, isA, "PopBase")) readFlags.insert(node.json->value("name", ""));
    std::vector<std::string> problems;
    for (const auto& [name, doc] : content.templates)
        for (const auto& node : Nodes(doc))
            for (const auto& comp : Components(node)) {
                const std::string gate = comp.value("fields", Json::object()).value("m_NeedPreOperation", "");
                if (readFlags.count(gate))
                    problems.push_back(node.where + ": waits for " + gate +
                                       " to have been opened; a clue the room shows needs no reading step");
            }
    // Applies the same rule to flags read by code. It uses the contract alone, so chapters are
    // covered even if no template for them was loaded.
    for (const auto& [chapter, flags] : contract.codeReadFlags)
        for (const auto& flag : flags)
            if (readFlags.count(flag))
                problems.push_back(chapter + " reads " + flag + ", a pop-up's opening: a clue the room shows needs no reading step");
    return problems;
}

// Starts from the problems that Load met and runs every listed check whatever the others found, so
// one fault in the data can appear in several lines.
std::vector<std::string> CheckAll(const Content& content, const IsA& isA, const ChapterContract& contract) {
    std::vector<std::string> all = content.problems;
    for (auto part : {CheckPopUps(content, isA), CheckItems(content, isA), CheckSkipsAndHints(content), CheckTexts(content),
                      CheckOperations(content, isA, contract), CheckReadGates(content, isA, contract)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace content_rules
