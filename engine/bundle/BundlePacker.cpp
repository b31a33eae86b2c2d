/*
 * Packs folders of authored files into one archive per bundle, each archive named after the MD5 of
 * its bytes. PackContent groups the sub-folders of all content folders by name and gives each
 * group to PackFolders, which lists the files, pairs sidecars with pictures, turns each remaining
 * file into manifest entries, test-decodes them and hands them to a BundleWriter. The file list is
 * sorted and the lookups are ordered maps, so the result does not depend on the order in which a
 * disk lists its files. Nothing is written to the output folder until every bundle has packed, so
 * a bad asset leaves the earlier output as it was.
 */
#include "engine/bundle/BundlePacker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/bundle/BuiltinDecoders.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/Md5.h"
#include "engine/core/FileIO.h"
#include "engine/template/TemplateIncludes.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Asset files give one manifest entry each and a Picture gives one or several, as its sidecar
// says. Sidecar and Part files are never packed themselves: the first are read with their picture,
// the second through the templates that include them.
enum class FileRole { Asset, Picture, Sidecar, Part };

// `kind` is null unless the role is Asset, and `dataKind` is null unless the kind is data, so test
// both before use. `compress` goes to the writer with the file's bytes.
struct FileKind {
    const char* suffix;
    FileRole role;
    const char* kind;      // for assets
    const char* dataKind;  // for data assets
    bool compress;
};

// Longer endings first: "X.tmpl.json" is a template, not a text.
constexpr FileKind kKinds[] = {
    {".tmpl.json", FileRole::Asset, bundle::kTemplate, nullptr, true},
    {".mat.json", FileRole::Asset, bundle::kData, "material", true},
    {".anim.json", FileRole::Asset, bundle::kData, "animation", true},
    {".cfg.json", FileRole::Asset, bundle::kData, "config", true},
    {".node.json", FileRole::Part, nullptr, nullptr, false},  // read through a template's includes
    {".sprite.json", FileRole::Sidecar, nullptr, nullptr, false},
    {".atlas.json", FileRole::Sidecar, nullptr, nullptr, false},
    {".texture.json", FileRole::Sidecar, nullptr, nullptr, false},
    {".png", FileRole::Picture, nullptr, nullptr, false},
    {".wav", FileRole::Asset, bundle::kAudio, nullptr, false},  // PCM barely deflates
    {".ttf", FileRole::Asset, bundle::kFont, nullptr, false},
    {".otf", FileRole::Asset, bundle::kFont, nullptr, false},
    {".txt", FileRole::Asset, bundle::kText, nullptr, true},
    {".json", FileRole::Asset, bundle::kText, nullptr, true},
    {".bytes", FileRole::Asset, bundle::kText, nullptr, true},
    {".csv", FileRole::Asset, bundle::kText, nullptr, true},
};

// The first match in table order wins: "hero.sprite.json" also ends in ".json", but meets
// ".sprite.json" earlier. Case counts, so "hero.PNG" has no kind. The pointer leads into the
// constant table and stays valid, which lets PackFolders keep it in its sidecar map.
const FileKind* KindOf(const std::string& fileName) {
    for (const auto& k : kKinds) {
        std::string_view suffix = k.suffix;
        if (fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &k;
    }
    return nullptr;
}

// Uses only the suffix's length, so the caller must already know that the text ends with it:
// "ui/hero.sprite.json" less ".sprite.json" is "ui/hero".
std::string StripSuffix(const std::string& text, const char* suffix) {
    return text.substr(0, text.size() - std::string_view(suffix).size());
}

// Copies the listed keys of a sidecar into the entry; any other key is a typo worth failing on.
bool CopyKeys(const Json& from, Json& to, std::initializer_list<const char*> keys, const std::string& where,
              std::string& error) {
    // Only key names are judged here; values are copied as they stand and are first tested when
    // Check decodes the entry. On failure `to` may already hold some keys, so the callers give up
    // the whole entry.
    for (const auto& item : from.items()) {
        // Named references: clang 14 lets no lambda capture a structured binding.
        const std::string& key = item.key();
        const Json& value = item.value();
        bool known = std::find_if(keys.begin(), keys.end(), [&](const char* k) { return key == k; }) != keys.end();
        if (!known) {
            error = where + ": unknown key '" + key + "'";
            return false;
        }
        to[key] = value;
    }
    return true;
}

// Decodes the asset the way the game will, so a bad picture, sound or JSON fails the build.
bool Check(const BundleManifestEntry& entry, const std::string& bytes, const std::string& where, std::string& error) {
    // An empty `why` means success all the way through, so each failing path has to put some text
    // in it.
    std::string why;
    if (entry.kind == bundle::kTemplate) {
        // Parsing with exceptions off yields a discarded value for malformed text, so bad JSON and
        // JSON of another type end in the same message.
        Json parsed = Json::parse(bytes, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) why = "not a JSON object";
    } else if (AssetPtr asset = AssetDecoders::Decode(entry.kind, entry.name, bytes, entry.json, why)) {
        // Pictures decode on first use in the game; the build decodes them now.
        auto texture = AssetAs<Texture2D>(asset);
        // A sprite holds its picture in its own texture, so plain textures and sprites share the
        // pixel decode below; other kinds skip it.
        if (auto sprite = AssetAs<Sprite>(asset)) texture = sprite->texture;
        if (texture) texture->pixels.Decode(&why);
    } else if (why.empty()) {
        // A decoder may return nothing and give no reason; without this text the failure would
        // pass for success.
        why = "cannot be decoded";
    }
    if (why.empty()) return true;
    error = where + ": " + why;
    return false;
}

}  // namespace

bool BundlePacker::PackFolder(const std::string& bundleName, const std::string& folder, PackedBundle& out,
                              std::string& error) {
    return PackFolders(bundleName, std::vector<std::string>{folder}, out, error);
}

// Works in three passes: list the files, match sidecars to pictures, then pack. Sidecars need a
// pass of their own because a picture must know its sidecar before its entries are built. `out` is
// assigned only at the very end, so a failed call leaves it unchanged.
bool BundlePacker::PackFolders(const std::string& bundleName, const std::vector<std::string>& folders,
                               PackedBundle& out, std::string& error) {
    // Has to come before the first Check, which looks decoders up by kind. PackContent gets here
    // once per bundle, so the call is repeated.
    RegisterBuiltinDecoders();
    // PackContent passes folder names straight in, so a content folder called "UI" stops the whole
    // pack here.
    if (!bundle::IsBundleName(bundleName)) {
        error = "bundle name '" + bundleName + "' is not lower-case [a-z0-9_]";
        return false;
    }
    std::vector<std::string> files;        // relative, '/'-separated, sorted
    // Serves twice: it exposes a path given by two folders, and it later tells which folder to
    // read each path from.
    std::map<std::string, std::string> source;  // relative path -> the folder holding it
    for (const auto& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            error = "no content folder " + folder;
            return false;
        }
        // The loop also ends when a step sets `ec`; the test after it keeps a half-listed folder
        // from being packed as if it were complete.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::string leaf = it->path().filename().string();
            if (!leaf.empty() && leaf[0] == '.') {
                // Skipping the entry alone would still descend into it and pick up files whose own
                // names have no leading dot.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            // The generic form uses '/' on every platform, which keeps archive paths, sort order
            // and include paths the same everywhere.
            std::string rel = fs::relative(it->path(), folder).generic_string();
            auto [at, fresh] = source.emplace(rel, folder);
            if (!fresh) {
                error = bundleName + "/" + rel + ": in both " + at->second + " and " + folder;
                return false;
            }
            files.push_back(rel);
        }
        if (ec) {
            error = "cannot list " + folder + ": " + ec.message();
            return false;
        }
    }
    // Needed by the binary search below, and it fixes the order in which files enter the archive.
    std::sort(files.begin(), files.end());

    // Sidecars by the picture they describe.
    std::map<std::string, std::pair<std::string, const FileKind*>> sidecars;
    for (const auto& rel : files) {
        const FileKind* kind = KindOf(fs::path(rel).filename().string());
        if (!kind || kind->role != FileRole::Sidecar) continue;
        // The sidecar must lie in the same sub-folder as its picture: "ui/hero.atlas.json" looks
        // for "ui/hero.png".
        std::string picture = StripSuffix(rel, kind->suffix) + ".png";
        if (!std::binary_search(files.begin(), files.end(), picture)) {
            error = bundleName + "/" + rel + ": no picture " + picture + " beside it";
            return false;
        }
        // "hero.sprite.json" and "hero.atlas.json" both map to "hero.png", and the second one to
        // arrive fails.
        if (!sidecars.emplace(picture, std::make_pair(rel, kind)).second) {
            error = bundleName + "/" + picture + ": more than one sidecar";
            return false;
        }
    }

    BundleWriter writer(bundleName);
    PackedBundle packed;
    packed.name = bundleName;
    for (const auto& rel : files) {
        std::string where = bundleName + "/" + rel;
        std::string leaf = fs::path(rel).filename().string();
        const FileKind* kind = KindOf(leaf);
        // An unrecognised file fails the build instead of being left out silently.
        if (!kind) {
            error = where + ": unknown kind of file";
            return false;
        }
        if (kind->role == FileRole::Sidecar || kind->role == FileRole::Part) continue;
        auto bytes = ReadFile(source[rel] + "/" + rel);
        if (!bytes) {
            error = where + ": cannot read";
            return false;
        }
        // The null test must come first: pictures have no kind, and a string view cannot be made
        // from a null pointer.
        if (kind->kind && kind->kind == std::string_view(bundle::kTemplate)) {
            // Only files of this bundle's folders can be included.
            TemplateIncludes::Reader read = [&](const std::string& path) -> std::optional<std::string> {
                // The template's own text is already in memory, so only the parts it includes are
                // read from disk.
                if (path == rel) return bytes;
                auto at = source.find(path);
                if (at == source.end()) return std::nullopt;
                return ReadFile(at->second + "/" + path);
            };
            Json resolved;
            bool included = false;
            if (!TemplateIncludes::Resolve(rel, read, resolved, error, &included)) {
                error = bundleName + "/" + error;
                return false;
            }
            // A template without includes keeps its authored bytes exactly; only a resolved one is
            // written out anew.
            if (included) bytes = TemplateIncludes::Serialize(resolved);
        }
        // The archive path keeps the sub-folder while the asset name drops it: "ui/a.png" and
        // "hud/a.png" are two files, yet both would be named "a".
        std::string archivePath = "assets/" + rel;
        std::string stem = StripSuffix(leaf, kind->suffix);
        std::vector<BundleManifestEntry> entries;
        if (kind->role == FileRole::Asset) {
            BundleManifestEntry entry{stem, kind->kind, archivePath, Json::object()};
            // Materials, animations and configs share one manifest kind, and this field tells them
            // apart.
            if (kind->dataKind) entry.json["dataKind"] = kind->dataKind;
            entries.push_back(std::move(entry));
        } else {
            auto side = sidecars.find(rel);
            Json meta = Json::object();
            // A picture without a sidecar is treated as one with an empty ".sprite.json", which
            // leaves rect and pivot out of its entry.
            const char* sideKind = side == sidecars.end() ? ".sprite.json" : side->second.second->suffix;
            if (side != sidecars.end()) {
                auto text = ReadFile(source[side->second.first] + "/" + side->second.first);
                // An unreadable sidecar becomes null and a malformed one a discarded value;
                // neither is an object, so one test catches both.
                meta = text ? Json::parse(*text, nullptr, false) : Json();
                if (!meta.is_object()) {
                    error = bundleName + "/" + side->second.first + ": not a JSON object";
                    return false;
                }
            }
            std::string sideWhere = side == sidecars.end() ? where : bundleName + "/" + side->second.first;
            if (std::string_view(sideKind) == ".atlas.json") {
                auto list = meta.find("sprites");
                // Requiring exactly one key makes any key beside "sprites" an error, in line with
                // CopyKeys for the other sidecars.
                if (meta.size() != 1 || list == meta.end() || !list->is_array() || list->empty()) {
                    error = sideWhere + ": expected {\"sprites\":[...]}";
                    return false;
                }
                for (const auto& item : *list) {
                    BundleManifestEntry entry{"", bundle::kSprite, archivePath, Json::object()};
                    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
                        error = sideWhere + ": every sprite needs a name";
                        return false;
                    }
                    entry.name = item["name"].get<std::string>();
                    if (!CopyKeys(item, entry.json, {"name", "rect", "pivot"}, sideWhere, error)) return false;
                    // "name" has to be in the allowed list to get through CopyKeys, but it belongs
                    // in the entry's own field, so it is taken out again.
                    entry.json.erase("name");
                    entries.push_back(std::move(entry));
                }
            } else {
                bool texture = std::string_view(sideKind) == ".texture.json";
                BundleManifestEntry entry{stem, texture ? bundle::kTexture : bundle::kSprite, archivePath, Json::object()};
                if (!CopyKeys(meta, entry.json, texture ? std::initializer_list<const char*>{"readable"}
                                                        : std::initializer_list<const char*>{"rect", "pivot"},
                              sideWhere, error))
                    return false;
                entries.push_back(std::move(entry));
            }
        }
        // Added once per file, outside the loop over entries: all sprites of an atlas point at the
        // same archive path and share one stored picture.
        writer.AddFile(archivePath, *bytes, kind->compress);
        for (auto& entry : entries) {
            // For atlas sprites the message adds the sprite's name, since the file alone would not
            // tell which one failed.
            if (!Check(entry, *bytes, where + (entry.name != stem ? " (" + entry.name + ")" : ""), error)) return false;
            // Built before the entry is moved into the writer. Lower case makes "Hero" and "hero"
            // collide in PackContent, just as the manifest treats them as one name.
            packed.assets.push_back(entry.kind + ":" + bundle::ToLowerAscii(entry.name));
            std::string why;
            if (!writer.AddAsset(std::move(entry), why)) {
                error = bundleName + ": " + why;
                return false;
            }
        }
    }
    if (!writer.Write(packed.bytes, error)) return false;
    // Taken over the finished archive, so any change in content gives the bundle a new file name.
    packed.md5 = Md5Hex(packed.bytes);
    out = std::move(packed);
    return true;
}

bool BundlePacker::PackContent(const std::string& contentDir, const std::string& outDir, const std::string& abmd5Path,
                               std::vector<std::string>& warnings, std::string& error) {
    return PackContent(std::vector<std::string>{contentDir}, outDir, abmd5Path, warnings, error);
}

// Goes in a fixed order: pack everything in memory, write the bundles, remove older packs, write
// the list. The list comes last, so it is replaced only once every file it names is in place.
bool BundlePacker::PackContent(const std::vector<std::string>& contentDirs, const std::string& outDir,
                               const std::string& abmd5Path, std::vector<std::string>& warnings, std::string& error) {
    std::error_code ec;
    std::map<std::string, std::vector<std::string>> folders;  // bundle -> its folders, in the order given
    for (const auto& contentDir : contentDirs) {
        for (const auto& item : fs::directory_iterator(contentDir, ec)) {
            std::string leaf = item.path().filename().string();
            // Loose files and dot folders directly under a content folder belong to no bundle and
            // are passed over.
            if (item.is_directory() && !leaf.empty() && leaf[0] != '.') folders[leaf].push_back(contentDir + "/" + leaf);
        }
        if (ec) {
            error = "cannot list " + contentDir + ": " + ec.message();
            return false;
        }
    }
    std::vector<PackedBundle> bundles;
    // The kind is part of the key, so a sprite and a texture may share a name without a warning.
    // With an asset in three bundles, both warnings name the first.
    std::map<std::string, std::string> owner;  // "kind:name" -> first bundle holding it
    for (const auto& [name, dirs] : folders) {
        PackedBundle packed;
        if (!PackFolders(name, dirs, packed, error)) return false;
        for (const auto& asset : packed.assets) {
            auto [it, fresh] = owner.emplace(asset, name);
            // Lookups fall back over every bundle, so a same-named asset elsewhere can shadow a miss.
            if (!fresh) warnings.push_back(asset + " is in both " + it->second + " and " + name);
        }
        bundles.push_back(std::move(packed));
    }

    fs::create_directories(outDir, ec);
    std::set<std::string> current;
    std::string list;
    for (const auto& packed : bundles) {
        std::string path = outDir + "/" + packed.fileName();
        auto existing = ReadFile(path);
        // A file that already holds the same bytes is not rewritten.
        if ((!existing || *existing != packed.bytes) && !WriteFileNow(path, packed.bytes)) {
            error = "cannot write " + path;
            return false;
        }
        current.insert(packed.fileName());
        if (!list.empty()) list += ",";
        list += packed.fileName();
    }
    // Older packs of these bundles would otherwise pile up beside the new ones.
    for (const auto& item : fs::directory_iterator(outDir, ec)) {
        std::string leaf = item.path().filename().string();
        for (const auto& packed : bundles) {
            // 33 is the underscore plus 32 hex digits. For bundle "ui" only names of 35 characters
            // qualify, so "ui_icons_" with its hash, 41 characters, is left to bundle "ui_icons".
            // Packs of bundles that are no longer in the content match no name here and stay.
            bool sameBundle = leaf.size() == packed.name.size() + 33 && leaf.compare(0, packed.name.size() + 1, packed.name + "_") == 0 &&
                              leaf.find_first_not_of("0123456789abcdef", packed.name.size() + 1) == std::string::npos;
            if (sameBundle && !current.count(leaf)) fs::remove(item.path(), ec);
        }
    }
    auto existing = ReadFile(abmd5Path);
    if ((!existing || *existing != list) && !WriteFileNow(abmd5Path, list)) {
        error = "cannot write " + abmd5Path;
        return false;
    }
    return true;
}

}  // namespace engine
