// Bundles, their manifests, and their pictures and sounds, also as first used after a load.
// The first byte picks the reader.
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleManifest.h"
#include "engine/bundle/BundleReader.h"
#include "engine/bundle/PngCodec.h"
#include "engine/bundle/WavCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Scratch();
    const std::string_view body = fuzz::Text(data + 1, size - 1);
    std::string error;
    switch (data[0] % 5) {
        case 0: {
            engine::BundleContents contents;
            fuzz::Require(engine::BundleReader::Read(body, contents, error) || !error.empty());
            break;
        }
        case 1: {
            engine::BundleManifest manifest;
            fuzz::Require(engine::BundleManifest::Parse(body, manifest, error) || !error.empty());
            break;
        }
        case 2: {
            engine::PngImage image;
            if (engine::DecodePng(body, image, error))
                fuzz::Require(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
            break;
        }
        case 3: {
            engine::WavSound sound;
            engine::DecodeWav(body, sound, error);
            break;
        }
        default:
            if (auto bundle = engine::AssetBundle::LoadFromMemory(body, &error)) {
                // Assets decode at their first request and pictures at their first pixel read:
                // use each, so what a load leaves undecoded is fuzzed too.
                for (const auto& asset : bundle->LoadAllAssets<engine::Asset>()) {
                    auto texture = engine::AssetAs<engine::Texture2D>(asset);
                    if (auto sprite = engine::AssetAs<engine::Sprite>(asset)) texture = sprite->texture;
                    if (texture && texture->pixels.Decode())
                        fuzz::Require(texture->pixels.size() == static_cast<size_t>(texture->width) * texture->height * 4);
                }
                bundle->Unload(true);
            }
            break;
    }
    return 0;
}
