#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/bundle/BundleManifest.h"

namespace engine {

// What a bundle file holds once read: its manifest and the bytes of every file the manifest names.
struct BundleContents {
    BundleManifest manifest;
    std::map<std::string, std::string> files;
};

// Reads the zip archive of one bundle. Every fault (not a zip, truncated, a CRC mismatch, a bad
// manifest, a manifest entry naming a file the archive lacks, oversized entries) is an error.
class BundleReader {
public:
    static bool Read(std::string_view bytes, BundleContents& out, std::string& error);
};

}  // namespace engine
