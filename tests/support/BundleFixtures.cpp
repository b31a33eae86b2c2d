/*
 * Makes small test inputs in code: PNG and WAV bytes, file trees, packed bundles and plain zip
 * archives. PackBundle builds on WriteTree and the engine's own packer, while RawZip goes straight
 * to libzip and so skips the packer. Failed encodes, file writes and packs throw, which ends the
 * calling test.
 */
#include "tests/support/BundleFixtures.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/bundle/BundlePacker.h"
#include "engine/bundle/PngCodec.h"
#include "engine/bundle/WavCodec.h"
#include "engine/core/FileIO.h"

namespace testing_support {

std::string SolidPng(int width, int height, engine::Color color) {
    engine::PngImage image;
    image.width = width;
    image.height = height;
    // Adding 0.5 before the cast rounds to the nearest value: 0.5 gives 128 and 1 gives 255.
    // Nothing is clamped, so components must lie in 0..1.
    auto to8 = [](float v) { return static_cast<uint8_t>(v * 255.f + 0.5f); };
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {to8(color.r), to8(color.g), to8(color.b), to8(color.a)});
    std::string out, error;
    if (!engine::EncodePng(image, out, error)) throw std::runtime_error(error);
    return out;
}

std::string ToneWav(int frames, int frequency) {
    engine::WavSound sound;
    sound.frequency = frequency;
    // The wave moves 0.3 radians per sample whatever the frequency, so frequency sets the sample
    // rate and length, not the samples. A peak of 3000 fits 16 bits.
    for (int i = 0; i < frames; ++i) sound.samples.push_back(static_cast<int16_t>(3000 * std::sin(i * 0.3)));
    return engine::EncodeWav(sound);
}

void WriteTree(const std::string& root, const std::map<std::string, std::string>& files) {
    for (const auto& [rel, bytes] : files)
        if (!engine::WriteFileNow(root + "/" + rel, bytes)) throw std::runtime_error("cannot write " + rel);
    // With an empty map the loop writes nothing, and this still leaves a root folder behind.
    std::filesystem::create_directories(root);
}

std::string PackBundle(const std::string& contentRoot, const std::string& outDir, const std::string& name,
                       const std::map<std::string, std::string>& files) {
    std::string folder = contentRoot + "/" + name;
    // WriteTree only adds or overwrites, so files from an earlier call with the same name stay in
    // the folder.
    WriteTree(folder, files);
    engine::PackedBundle packed;
    std::string error;
    if (!engine::BundlePacker::PackFolder(name, folder, packed, error)) throw std::runtime_error(error);
    if (!engine::WriteFileNow(outDir + "/" + packed.fileName(), packed.bytes))
        throw std::runtime_error("cannot write the bundle");
    return packed.fileName();
}

bool PauseBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Being false, the result can end an || condition without making it true.
    return false;
}

std::string RawZip(const std::map<std::string, std::string>& entries) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    // Closing the archive releases its hold on the source. This extra reference keeps the buffer
    // alive to be read back, and zip_source_free below gives it up.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerr);
    // The buffers are not copied: libzip reads them in zip_close, so entries must stay unchanged
    // until then.
    for (const auto& [name, bytes] : entries)
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), ZIP_FL_ENC_UTF_8);
    zip_close(archive);
    std::string out;
    zip_source_open(target);
    char buffer[4096];
    zip_int64_t n;
    while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    zip_source_close(target);
    zip_source_free(target);
    return out;
}

}  // namespace testing_support
