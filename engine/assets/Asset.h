#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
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

// The RGBA8 pixels of a texture, rows top to bottom, used like a vector. A texture made from a
// stored picture keeps the picture's bytes and decodes them at the first access to its pixels, on
// whichever thread asks first; a second asker waits for that decode, so a picture decodes once. A
// picture that cannot be decoded logs an error and leaves no pixels.
class TexturePixels {
public:
    TexturePixels() = default;
    // Copies the pixels (decoding the other's picture first, if pending).
    TexturePixels(const TexturePixels& other);
    TexturePixels& operator=(const TexturePixels& other);
    TexturePixels& operator=(std::vector<uint8_t> pixels);
    TexturePixels& operator=(std::initializer_list<uint8_t> pixels);

    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const uint8_t* data() const { return Get().data(); }
    uint8_t* data() { return Get().data(); }
    const uint8_t& operator[](size_t i) const { return Get()[i]; }
    uint8_t& operator[](size_t i) { return Get()[i]; }
    std::vector<uint8_t>::const_iterator begin() const { return Get().begin(); }
    std::vector<uint8_t>::const_iterator end() const { return Get().end(); }
    const std::vector<uint8_t>& vector() const { return Get(); }
    // Whole replacements drop a picture still pending without decoding it.
    void assign(size_t count, uint8_t value) { Settled().assign(count, value); }
    void resize(size_t count) { Get().resize(count); }

    // The picture whose pixels these become on first access: PNG bytes of width x height (from its
    // header), named for the error line.
    void SetPicture(std::shared_ptr<const std::string> png, std::string name, int width, int height);
    // Decodes a pending picture now (waiting for a decode already running elsewhere); false when
    // the picture could not be decoded, with the reason in `error`.
    bool Decode(std::string* error = nullptr) const;
    // No picture waits to be decoded.
    bool decoded() const { return m_state.load(std::memory_order_acquire) == kReady; }
    // How many times a picture was decoded into these pixels.
    int decodes() const;
    // Every pixel's alpha is 255 (and there are pixels): known at decode, found by a scan after
    // any other writing.
    bool opaque() const;
    // Pictures decoded in this process, by every texture.
    static uint64_t pictureDecodes();

private:
    enum : int { kReady, kPending, kDecoding };
    struct Picture {
        std::shared_ptr<const std::string> png;
        std::string name;
        int width = 0, height = 0;
    };
    const std::vector<uint8_t>& Get() const {
        if (m_state.load(std::memory_order_acquire) != kReady) Decode();
        return m_data;
    }
    std::vector<uint8_t>& Get() {
        if (m_state.load(std::memory_order_acquire) != kReady) Decode();
        m_opaque = kUnknown;  // the caller may write
        return m_data;
    }
    std::vector<uint8_t>& Settled();

    mutable std::vector<uint8_t> m_data;
    mutable std::unique_ptr<Picture> m_picture;  // while pending
    mutable std::string m_error;
    mutable int m_decodes = 0;
    enum : int8_t { kUnknown = -1, kTranslucent, kOpaque };
    mutable int8_t m_opaque = kUnknown;
    mutable std::atomic<int> m_state{kReady};
    std::atomic<bool> m_aheadQueued{false};
    friend class Texture2D;
};

class Texture2D : public Asset {
public:
    int width = 0;
    int height = 0;
    TexturePixels pixels;
    bool readable = true;
    const char* typeName() const override { return "Texture2D"; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Call after writing `pixels` directly, so renderers upload them again.
    void Apply();
    // Changes with the pixels; never the same for two textures, so a renderer's cache keyed by
    // address cannot mistake a new texture for a freed one.
    uint64_t revision() const { return m_revision; }

    // A texture of a stored picture: its size from the header, its pixels decoded when first read.
    static std::shared_ptr<Texture2D> FromPicture(std::shared_ptr<const std::string> png, std::string name, int width,
                                                  int height);
    // Starts the decode of a pending picture on the background runner, when drawing is expected
    // (see SetDecodeAhead); a later first read takes its result or waits for it.
    static void DecodeAhead(const std::shared_ptr<Texture2D>& texture);
    // Whether foreseen pictures are decoded ahead: front ends that draw turn it on for their run.
    static void SetDecodeAhead(bool on);
    static bool decodeAhead();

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
