#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/BundleManifest.h"

struct zip;

namespace engine {

// What a bundle file holds once read: its manifest and the bytes of every file the manifest names.
struct BundleContents {
    BundleManifest manifest;
    std::map<std::string, std::string> files;
};

// The bytes of one bundle file, kept in memory.
struct BundleBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
    // Room for `n` bytes, left unset: the caller fills all of it.
    static std::shared_ptr<BundleBytes> Allocate(size_t n);
    static std::shared_ptr<BundleBytes> Copy(std::string_view bytes);
};

// An open bundle archive over bytes it keeps. Opening reads the archive's directory and the
// manifest once and locates every file the manifest names; a file's bytes are inflated and their
// CRC checked only when it is read. Not for concurrent use.
class BundleArchive {
public:
    static std::unique_ptr<BundleArchive> Open(std::shared_ptr<const BundleBytes> bytes, std::string& error);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    const BundleManifest& manifest() const { return m_manifest; }
    BundleManifest TakeManifest() { return std::move(m_manifest); }
    // Files are named by the position of their asset in the manifest's list.
    // The whole file; a damaged one (its CRC, its length) is an error.
    bool Read(size_t asset, std::string& out, std::string& error);
    // At most the first `count` bytes, unchecked: enough for a header.
    bool Peek(size_t asset, size_t count, std::string& out, std::string& error);

private:
    BundleArchive() = default;
    struct File {
        uint64_t index = 0;
        uint64_t size = 0;
        bool stored = false;  // kept as is: a header is read straight from the archive
    };

    std::shared_ptr<const BundleBytes> m_bytes;
    zip* m_archive = nullptr;
    BundleManifest m_manifest;
    std::vector<File> m_files;  // one per manifest asset; sprites of one atlas repeat its picture's
};

// Reads the zip archive of one bundle whole. Every fault (not a zip, truncated, a CRC mismatch, a
// bad manifest, a manifest entry naming a file the archive lacks, oversized entries) is an error.
class BundleReader {
public:
    static bool Read(std::string_view bytes, BundleContents& out, std::string& error);
};

}  // namespace engine
