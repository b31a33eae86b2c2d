#pragma once
#include <map>
#include <string>

#include "engine/bundle/BundleManifest.h"

namespace engine {

// Builds the bytes of one bundle. Entries are written sorted, with a fixed time stamp and a fixed
// compression level, so the same content always gives the same bytes (and the same MD5 name).
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName);

    // compress: deflate (texts, JSON, sounds) or store (pictures and fonts are compressed already).
    // Files under 1 KiB are always stored.
    void AddFile(const std::string& path, std::string bytes, bool compress);
    // The entry's file must have been added. Fails on a (kind, name) pair already present.
    bool AddAsset(BundleManifestEntry entry, std::string& error);

    bool Write(std::string& out, std::string& error) const;

private:
    struct File {
        std::string bytes;
        bool compress;
    };
    BundleManifest m_manifest;
    std::map<std::string, File> m_files;
};

}  // namespace engine
