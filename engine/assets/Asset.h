#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// A loaded asset: text, picture, sound, font, template... Shared by whoever holds it.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
    virtual const char* typeName() const = 0;
};
using AssetPtr = std::shared_ptr<Asset>;

class TextAsset : public Asset {
public:
    std::string text;  // the bytes as stored (tables and texts are UTF-8)
    const char* typeName() const override { return "TextAsset"; }
};

// RGBA8 pixels, rows top to bottom.
class Texture2D : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool readable = true;
    const char* typeName() const override { return "Texture2D"; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Call after writing `pixels` directly, so renderers upload them again.
    void Apply();
    // Changes with the pixels; never the same for two textures, so a renderer's cache keyed by
    // address cannot mistake a new texture for a freed one.
    uint64_t revision() const { return m_revision; }

private:
    uint64_t m_revision = NextRevision();
    static uint64_t NextRevision();
};

class Sprite : public Asset {
public:
    std::shared_ptr<Texture2D> texture;
    Rect rect;                      // in texture pixels
    Vector2 pivot{0.5f, 0.5f};      // normalised
    const char* typeName() const override { return "Sprite"; }
};

// 16-bit PCM.
class AudioClip : public Asset {
public:
    int frequency = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    const char* typeName() const override { return "AudioClip"; }
    float length() const {
        return channels > 0 && frequency > 0 ? static_cast<float>(samples.size()) / channels / frequency : 0.f;
    }
};

class Font : public Asset {
public:
    std::string filePath;          // a font file the renderer can open
    std::vector<uint8_t> bytes;    // or its bytes
    const char* typeName() const override { return "Font"; }
};

// Assets kept as JSON data whose meaning a later layer gives (materials, animation clips...).
class DataAsset : public Asset {
public:
    std::string kind;
    nlohmann::ordered_json data;
    const char* typeName() const override { return "DataAsset"; }
};

// Turns stored bytes into an asset by kind ("text", "sprite", "template", ...). Layers above the
// bundle reader (templates, for instance) register their own kinds.
class AssetDecoders {
public:
    // entry: the manifest entry of the asset (its rect, pivot and other fields).
    using Decoder = std::function<AssetPtr(const std::string& name, std::string_view bytes,
                                           const nlohmann::ordered_json& entry, std::string& error)>;
    static void Register(const std::string& kind, Decoder decoder);
    static bool Has(const std::string& kind);
    static AssetPtr Decode(const std::string& kind, const std::string& name, std::string_view bytes,
                           const nlohmann::ordered_json& entry, std::string& error);
};

// Cast helper: the asset when it is a T, else null.
template <class T>
std::shared_ptr<T> AssetAs(const AssetPtr& asset) {
    return std::dynamic_pointer_cast<T>(asset);
}

}  // namespace engine
