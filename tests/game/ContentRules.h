#pragma once
// Consistency rules of authored content, read from the template and table JSON as authored, so a
// rule applies as soon as content uses the types and fields it names.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace content_rules {

struct Content {
    std::map<std::string, nlohmann::json> templates;  // asset name -> document
    std::map<std::string, std::string> templateFiles;  // asset name -> file, for messages
    std::map<std::string, nlohmann::json> tables;     // gamedatas table name -> document
    std::set<std::string> textures;                   // picture names
    std::vector<std::string> problems;                // templates whose includes do not resolve
};

// Reads prefabs/**/*.tmpl.json (includes resolved), gamedatas/*.json and the names under textures/ of each root,
// plus the pictures the build generates from the lists in the root's sibling art/ folder;
// a later root's file replaces an earlier one's at the same relative path.
Content Load(const std::vector<std::string>& roots);

// Names of the assets that the build generates for a bundle from the request lists of
// contentDir/<kind>/ ("art" or "sounds") and, for art, from the SVG files under art/<bundle>/.
std::set<std::string> GeneratedNames(const std::string& contentDir, const std::string& kind,
                                     const std::string& bundle);

// True when the type is the base or derives from it.
using IsA = std::function<bool(const std::string& type, const std::string& base)>;
// The engine's type registry.
IsA RegisteredTypes();
// A type -> base table (for fixtures whose classes are not built).
IsA TypesFrom(std::map<std::string, std::string> bases);

// Every pop-up of a chapter is in its m_Pops; pop-up names are unique across templates.
std::vector<std::string> CheckPopUps(const Content& content, const IsA& isA);
// Each item named by a template has a "BagItems" row; rows name pictures that exist, a type, a
// description text, and for a close-up item its template.
std::vector<std::string> CheckItems(const Content& content, const IsA& isA);
// Each SkipID has a "SkipConfig" row; each hint has its "Tipsword" texts and picture.
std::vector<std::string> CheckSkipsAndHints(const Content& content);
// Each text id named by a template, an item or a chat has a row with all seven languages.
std::vector<std::string> CheckTexts(const Content& content);

// What the chapter classes expect of their templates.
struct ChapterContract {
    // True when the class declares a method of that name.
    std::function<bool(const std::string& type, const std::string& method)> hasMethod;
    // Per chapter class, the flags its code reads that only the template's operations and locks save.
    std::map<std::string, std::vector<std::string>> codeReadFlags;
    // Handlers that leave a chapter, and the classes that open their way out in code.
    std::set<std::string> exitMethods;
    std::set<std::string> exitsOpenedByCode;
};
// The game's classes and flags.
ChapterContract GameContract();

// Operations: each initialised exactly once (in the chapter's m_OperationDatas or a close-up's or
// lock's m_Operations); one whose chapter has a "Pre" method has a start delay; a one-way
// operation stops its own image taking taps; every flag the code reads is saved by some operation
// or lock; every exit trigger starts without taps and, unless code opens it, an operation or lock
// gives it taps.
std::vector<std::string> CheckOperations(const Content& content, const IsA& isA, const ChapterContract& contract);

// Every template loads: no unknown type, field, method or reference (one problem per fault).
std::vector<std::string> CheckLoads(const Content& content);
// Nothing waits for a pop-up to have been opened (its name is the flag its first opening saves):
// a lock solvable from what the room shows must not need a hidden reading step.
std::vector<std::string> CheckReadGates(const Content& content, const IsA& isA, const ChapterContract& contract);

// All but the load check, which needs the classes built.
std::vector<std::string> CheckAll(const Content& content, const IsA& isA,
                                  const ChapterContract& contract = GameContract());

}  // namespace content_rules
