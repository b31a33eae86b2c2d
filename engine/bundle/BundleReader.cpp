/*
 * Unpacks a bundle held in memory through libzip. BundleReader::Read opens the archive, parses its
 * manifest, then loads each file the manifest names, with ReadEntry enforcing size limits and
 * integrity for manifest and assets alike. The caller's output is set only once everything has
 * been read, so a failure leaves it unchanged.
 */
#include "engine/bundle/BundleReader.h"

#include <zip.h>

#include <memory>

#include "engine/bundle/BundleFormat.h"

namespace engine {

namespace {
struct ArchiveCloser {
    // zip_discard closes the archive without trying to write changes back, as zip_close would.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The text belongs to the error object, so it is copied before zip_error_fini; the object is
// finished with after this call.
std::string ZipMessage(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

bool ReadEntry(zip_t* archive, const std::string& name, uint64_t limit, std::string& out, std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    // zip_stat marks which fields it filled in, so size and index count only if their bits are
    // set.
    if (zip_stat(archive, name.c_str(), ZIP_FL_ENC_UTF_8, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_INDEX)) {
        error = "archive has no file '" + name + "'";
        return false;
    }
    // The stated size is checked before the buffer is allocated from it.
    if (st.size > limit) {
        error = "archive file '" + name + "' is too large (" + std::to_string(st.size) + " bytes)";
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive, st.index, 0);
    if (!file) {
        error = "cannot open archive file '" + name + "': " + zip_strerror(archive);
        return false;
    }
    out.assign(static_cast<size_t>(st.size), '\0');
    uint64_t done = 0;
    while (done < st.size) {
        zip_int64_t n = zip_fread(file, out.data() + done, st.size - done);
        // Zero is an early end and a negative value an error; both leave done short of the size.
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    // A further read reaches the end, where the archive checks the CRC.
    char probe;
    // 0 is the proper end, 1 means more data than stated, and -1 a failed check or a short read
    // above.
    zip_int64_t tail = done == st.size ? zip_fread(file, &probe, 1) : -1;
    // Fetched before zip_fclose, which frees the error along with the file.
    std::string fileError = tail < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
    zip_fclose(file);
    if (done != st.size || tail != 0) {
        error = "archive file '" + name + "' is damaged" + (fileError.empty() ? "" : ": " + fileError);
        return false;
    }
    return true;
}
}  // namespace

bool BundleReader::Read(std::string_view bytes, BundleContents& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty bundle file";
        return false;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 leaves the buffer with the caller, so bytes must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!source) {
        error = "cannot read the archive: " + ZipMessage(&zerr);
        return false;
    }
    // Every entry's CRC is checked as it is read, which also catches what a consistency pass would.
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, &zerr));
    if (!archive) {
        // Only a successful open takes over the source; after a failure it must be freed here.
        zip_source_free(source);
        error = "not a bundle archive (damaged or truncated): " + ZipMessage(&zerr);
        return false;
    }
    zip_error_fini(&zerr);

    std::string manifestText;
    if (!ReadEntry(archive.get(), bundle::kManifestName, bundle::kMaxManifestBytes, manifestText, error)) return false;
    BundleContents contents;
    if (!BundleManifest::Parse(manifestText, contents.manifest, error)) return false;

    uint64_t total = 0;
    for (const auto& entry : contents.manifest.assets) {
        if (contents.files.count(entry.file)) continue;  // atlas sprites share one picture
        std::string data;
        if (!ReadEntry(archive.get(), entry.file, bundle::kMaxEntryBytes, data, error)) {
            error = "asset '" + entry.name + "': " + error;
            return false;
        }
        total += data.size();
        // Each file may stay under its own limit while the sum does not; a shared picture counts
        // once.
        if (total > bundle::kMaxBundleBytes) {
            error = "bundle contents exceed " + std::to_string(bundle::kMaxBundleBytes) + " bytes";
            return false;
        }
        contents.files.emplace(entry.file, std::move(data));
    }
    out = std::move(contents);
    return true;
}

}  // namespace engine
