/*
 * Opens a zip archive held in memory through libzip and hands out its files by asset position.
 * BundleArchive::Open reads the manifest, then resolves each asset to an entry index and size, so
 * Read and Peek need no further lookup by name. libzip reads from the caller's buffer without
 * copying it, so the archive shares ownership of those bytes for as long as the zip handle lives.
 * BundleReader::Read is the one-shot route that opens, reads each distinct file once and returns
 * everything together.
 */
#include "engine/bundle/BundleReader.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {
// Copies the text before the error is finished, because finishing may free it. The error is used
// up afterwards, so call this once per error.
std::string ZipMessage(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Refuses a size over `limit` from the directory's figures alone, before memory is set aside for
// the data. The outputs are set only on success.
bool StatEntry(zip_t* archive, const std::string& name, uint64_t limit, uint64_t& index, uint64_t& size,
               bool& stored, std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in `valid` which fields it filled in; the others must not be relied on.
    if (zip_stat(archive, name.c_str(), ZIP_FL_ENC_UTF_8, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_INDEX)) {
        error = "archive has no file '" + name + "'";
        return false;
    }
    if (st.size > limit) {
        error = "archive file '" + name + "' is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    index = st.index;
    size = st.size;
    // Raw bytes equal the content only when the entry is neither compressed nor encrypted. An
    // unknown compression method counts as not stored, which merely sends Peek through the
    // ordinary read.
    stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE &&
             (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE);
    return true;
}

std::string EntryName(zip_t* archive, uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (name) return name;
    std::string unnamed = "#";
    unnamed += std::to_string(index);
    return unnamed;
}

// The first `want` bytes of a stored entry, as they lie in the archive: a window over the bundle's
// bytes, with neither the CRC layer nor a file handle that a whole read sets up.
bool ReadStoredStart(zip_t* archive, uint64_t index, uint64_t want, std::string& out, std::string& error) {
    // Sized up front so that libzip writes straight into the string.
    out.resize(static_cast<size_t>(want));
    if (want == 0) return true;
    // The flag asks for the data as it lies in the archive, with no inflating, so this must be
    // called only for entries marked `stored`.
    zip_source_t* source = zip_source_zip(archive, archive, index, ZIP_FL_COMPRESSED, 0, static_cast<zip_int64_t>(want));
    bool opened = source && zip_source_open(source) == 0;
    uint64_t done = 0;
    // One read may return fewer bytes than asked for, so it goes on until `want` is reached, the
    // data ends or an error comes.
    while (opened && done < want) {
        zip_int64_t n = zip_source_read(source, out.data() + done, want - done);
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    // The message belongs to the source, so it has to be copied before the source is freed. If no
    // source could be made, the reason lies with the archive instead.
    std::string why = source && done != want ? zip_error_strerror(zip_source_error(source)) : "";
    if (opened) zip_source_close(source);
    if (source) zip_source_free(source);
    if (!source) why = zip_strerror(archive);
    if (done != want) {
        out.clear();
        error = "archive file '" + EntryName(archive, index) + "' is damaged" + (why.empty() ? "" : ": " + why);
        return false;
    }
    return true;
}

// Reads `want` bytes of an entry; with `whole`, reads to its end, where the archive checks the CRC.
// The entry's name is looked up only for an error.
bool ReadEntry(zip_t* archive, uint64_t index, uint64_t want, bool whole, std::string& out, std::string& error) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        error = "cannot open archive file '" + EntryName(archive, index) + "': " + zip_strerror(archive);
        return false;
    }
    out.resize(static_cast<size_t>(want));
    uint64_t done = 0;
    while (done < want) {
        zip_int64_t n = zip_fread(file, out.data() + done, want - done);
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    char probe;
    // Asks for one byte beyond the stated size, which takes libzip to the end of the entry, where
    // it compares the CRC. Zero is the only good answer: a negative value is an error, and 1 means
    // that the entry is longer than its directory record says.
    zip_int64_t tail = whole && done == want ? zip_fread(file, &probe, 1) : 0;
    // Has to be fetched before the file is closed, as its error goes with it.
    std::string fileError = done != want || tail < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
    zip_fclose(file);
    if (done != want || tail != 0) {
        out.clear();
        error = "archive file '" + EntryName(archive, index) + "' is damaged" + (fileError.empty() ? "" : ": " + fileError);
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<BundleBytes> BundleBytes::Allocate(size_t n) {
    auto bytes = std::make_shared<BundleBytes>();
    // One byte is allocated even for size 0, so `data` is never null.
    bytes->data.reset(new char[n ? n : 1]);
    bytes->size = n;
    return bytes;
}

std::shared_ptr<BundleBytes> BundleBytes::Copy(std::string_view source) {
    auto bytes = Allocate(source.size());
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!source.empty()) std::memcpy(bytes->data.get(), source.data(), source.size());
    return bytes;
}

std::unique_ptr<BundleArchive> BundleArchive::Open(std::shared_ptr<const BundleBytes> bytes, std::string& error) {
    if (!bytes || bytes->size == 0) {
        error = "empty bundle file";
        return nullptr;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer, which stays the property of BundleBytes.
    zip_source_t* source = zip_source_buffer_create(bytes->data.get(), bytes->size, 0, &zerr);
    if (!source) {
        error = "cannot read the archive: " + ZipMessage(&zerr);
        return nullptr;
    }
    std::unique_ptr<BundleArchive> archive(new BundleArchive);
    archive->m_archive = zip_open_from_source(source, ZIP_RDONLY, &zerr);
    if (!archive->m_archive) {
        // A successful open takes the source over; after a failed one it still belongs to this
        // function.
        zip_source_free(source);
        error = "not a bundle archive (damaged or truncated): " + ZipMessage(&zerr);
        return nullptr;
    }
    zip_error_fini(&zerr);
    // Moving the shared pointer leaves the buffer where it is, so the address given to libzip
    // stays good.
    archive->m_bytes = std::move(bytes);

    uint64_t index = 0, size = 0;
    bool stored = false;
    std::string manifestText;
    // Each step needs the one before it, and the first failure has already filled in `error`.
    // Returning drops `archive`, whose destructor closes the zip.
    if (!StatEntry(archive->m_archive, bundle::kManifestName, bundle::kMaxManifestBytes, index, size, stored, error) ||
        !ReadEntry(archive->m_archive, index, size, true, manifestText, error) ||
        !BundleManifest::Parse(manifestText, archive->m_manifest, error))
        return nullptr;

    uint64_t total = 0;
    // Atlas sprites share one picture: its size counts once.
    std::vector<bool> counted(static_cast<size_t>(std::max<zip_int64_t>(zip_get_num_entries(archive->m_archive, 0), 0)));
    archive->m_files.reserve(archive->m_manifest.assets.size());
    for (const auto& entry : archive->m_manifest.assets) {
        if (!StatEntry(archive->m_archive, entry.file, bundle::kMaxEntryBytes, index, size, stored, error)) {
            error = "asset '" + entry.name + "': " + error;
            return nullptr;
        }
        // Counts by archive index: an 8 MB picture with 20 sprites adds 8 MB to the total, not
        // 160.
        if (index < counted.size() && !counted[index]) {
            counted[index] = true;
            total += size;
        }
        if (total > bundle::kMaxBundleBytes) {
            error = "bundle contents exceed " + std::to_string(bundle::kMaxBundleBytes) + " bytes";
            return nullptr;
        }
        // Pushed once per asset in manifest order, so m_files[i] always belongs to asset i. Read
        // and Peek use only this list and still work after TakeManifest.
        archive->m_files.push_back(File{index, size, stored});
    }
    return archive;
}

BundleArchive::~BundleArchive() {
    // Closes the archive without writing anything. It runs before the members are destroyed, so
    // the bytes outlive the handle that reads them.
    if (m_archive) zip_discard(m_archive);
}

bool BundleArchive::Read(size_t asset, std::string& out, std::string& error) {
    if (asset >= m_files.size()) {
        error = "the manifest has no asset " + std::to_string(asset);
        return false;
    }
    const File& f = m_files[asset];
    return ReadEntry(m_archive, f.index, f.size, true, out, error);
}

bool BundleArchive::Peek(size_t asset, size_t count, std::string& out, std::string& error) {
    if (asset >= m_files.size()) {
        error = "the manifest has no asset " + std::to_string(asset);
        return false;
    }
    const File& f = m_files[asset];
    // A file shorter than `count` gives all it has: asking 64 bytes of a 10-byte file returns 10
    // and is no error.
    const uint64_t want = std::min<uint64_t>(count, f.size);
    return f.stored ? ReadStoredStart(m_archive, f.index, want, out, error) : ReadEntry(m_archive, f.index, want, false, out, error);
}

bool BundleReader::Read(std::string_view bytes, BundleContents& out, std::string& error) {
    auto archive = BundleArchive::Open(BundleBytes::Copy(bytes), error);
    if (!archive) return false;
    BundleContents contents;
    const auto& assets = archive->manifest().assets;
    for (size_t i = 0; i < assets.size(); ++i) {
        const auto& entry = assets[i];
        // Atlas sprites name the same file, so only the first of them reads it.
        if (contents.files.count(entry.file)) continue;
        std::string data;
        if (!archive->Read(i, data, error)) {
            error = "asset '" + entry.name + "': " + error;
            return false;
        }
        contents.files.emplace(entry.file, std::move(data));
    }
    // Taken only after the loop, because `assets` refers into the archive's manifest.
    contents.manifest = archive->TakeManifest();
    out = std::move(contents);
    return true;
}

}  // namespace engine
