#pragma once
#include <string>
#include <vector>

namespace engine {

// One packed bundle: the archive's bytes and its file name "<name>_<md5>".
struct PackedBundle {
    std::string name;
    std::string bytes;
    std::string md5;
    std::vector<std::string> assets;  // "kind:name", for the checks across bundles
    std::string fileName() const { return name + "_" + md5; }
};

// Turns an authored content folder into bundle files. The kind of each file comes from its name:
//   X.tmpl.json -> template            X.png -> sprite (whole picture, centred pivot)
//   X.mat.json / X.anim.json / X.cfg.json -> data (material / animation / config)
//   X.wav -> audio    X.ttf, X.otf -> font    X.txt, X.json, X.bytes, X.csv -> text
// Sidecars beside a picture X.png change what it becomes:
//   X.sprite.json  {"rect":[x,y,w,h],"pivot":[px,py]}     one sprite, rect in pixels from the top-left
//   X.atlas.json   {"sprites":[{"name":..,"rect":..,"pivot":..}, ...]}   several sprites on it
//   X.texture.json {"readable":true}                        a texture instead of a sprite
//   X.node.json -> no asset: a part of the templates that include it (TemplateIncludes.h); a
//   template with includes is packed resolved
// Asset names are file names without their kind's ending; sub-folders only organise.
class BundlePacker {
public:
    static bool PackFolder(const std::string& bundleName, const std::string& folder, PackedBundle& out,
                           std::string& error);
    // One bundle from several folders (authored and generated), read as one; a file given by two
    // of them is an error.
    static bool PackFolders(const std::string& bundleName, const std::vector<std::string>& folders,
                            PackedBundle& out, std::string& error);

    // Every sub-folder of contentDir is one bundle, named after it. Writes <outDir>/<name>_<md5>,
    // removes older packs of the same bundles there, and writes the list of file names joined by
    // "," (no newline) to abmd5Path. Same content -> same bytes -> same names.
    static bool PackContent(const std::string& contentDir, const std::string& outDir, const std::string& abmd5Path,
                            std::vector<std::string>& warnings, std::string& error);
    // The same over several content folders: a bundle's folder may appear in any of them, and
    // its files from all of them are packed together.
    static bool PackContent(const std::vector<std::string>& contentDirs, const std::string& outDir,
                            const std::string& abmd5Path, std::vector<std::string>& warnings, std::string& error);
};

}  // namespace engine
