/*
 * Turns the stored bytes of an asset, together with its manifest entry, into the matching asset
 * object. The decoders are put into the shared registry once per process, and each reports failure
 * by returning null with a reason. Pictures are handled in two stages: a load checks the header
 * and sprite geometry, and the decoder later repeats those checks while building the object, still
 * without decoding pixels.
 */
#include "engine/bundle/BuiltinDecoders.h"

#include <cmath>
#include <mutex>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/PngCodec.h"
#include "engine/bundle/WavCodec.h"
#include "engine/ui/Material.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// A missing key is success and leaves `out` as it was, so callers fill in defaults first. On
// failure the leading elements may already be overwritten.
bool ReadNumbers(const Json& entry, const char* key, size_t count, float* out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;  // default kept
    if (!it->is_array() || it->size() != count) {
        error = std::string("'") + key + "' must be an array of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            error = std::string("'") + key + "' must be an array of " + std::to_string(count) + " numbers";
            return false;
        }
        out[i] = v.get<float>();
    }
    return true;
}

// A sprite's rect and pivot from its entry, checked against its picture's size.
bool SpriteGeometry(const Json& entry, int width, int height, float (&rect)[4], float (&pivot)[2], std::string& error) {
    // Without a "rect" the sprite covers the whole picture, and without a "pivot" it turns about
    // the centre.
    rect[0] = rect[1] = 0;
    rect[2] = static_cast<float>(width);
    rect[3] = static_cast<float>(height);
    pivot[0] = pivot[1] = 0.5f;
    if (!ReadNumbers(entry, "rect", 4, rect, error) || !ReadNumbers(entry, "pivot", 2, pivot, error)) return false;
    // Touching the far edge is allowed: in a picture 64 wide, x 32 with width 32 ends at 64 and
    // passes, while x 33 ends at 65 and fails. The pivot has no range check, so it may lie outside
    // the rect.
    if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > width ||
        rect[1] + rect[3] > height) {
        error = "sprite rect lies outside its " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    return true;
}

// Reads the header only: the pixels are decoded when first drawn or read.
std::shared_ptr<Texture2D> DecodeTexture(const std::string& name, std::string_view bytes, const Json& entry,
                                         std::string& error) {
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, width, height, error)) return nullptr;
    // The texture gets its own copy of the file bytes, because the view points into storage the
    // bundle releases once the decoder returns.
    auto texture = Texture2D::FromPicture(std::make_shared<const std::string>(bytes), name, width, height);
    // A "readable" that is not a boolean is ignored rather than refused, and the texture keeps its
    // default.
    auto readable = entry.find("readable");
    if (readable != entry.end() && readable->is_boolean()) texture->readable = readable->get<bool>();
    return texture;
}

AssetPtr DecodeSprite(const std::string& name, std::string_view bytes, const Json& entry, std::string& error) {
    int width = 0, height = 0;
    float rect[4], pivot[2];
    // Geometry is settled before the texture is made, so a bad rect fails without copying the
    // picture.
    if (!ReadPngSize(bytes, width, height, error) || !SpriteGeometry(entry, width, height, rect, pivot, error))
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = DecodeTexture(name, bytes, entry, error);
    if (!sprite->texture) return nullptr;
    sprite->rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    sprite->pivot = Vector2{pivot[0], pivot[1]};
    return sprite;
}

void RegisterOnce(const char* kind, AssetDecoders::Decoder decoder) {
    if (!AssetDecoders::Has(kind)) AssetDecoders::Register(kind, std::move(decoder));
}
}  // namespace

bool IsPictureKind(std::string_view kind) { return kind == bundle::kTexture || kind == bundle::kSprite; }

bool CheckPicture(std::string_view kind, std::string_view bytes, const nlohmann::ordered_json& entry,
                  std::string& error) {
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, width, height, error)) return false;
    float rect[4], pivot[2];
    // A texture needs only its header. A sprite goes through the same geometry check as in
    // decoding, so one accepted here will not fail later over its rect; the numbers themselves are
    // thrown away.
    return kind != bundle::kSprite || SpriteGeometry(entry, width, height, rect, pivot, error);
}

void RegisterBuiltinDecoders() {
    static std::once_flag once;
    // Loads on several threads can arrive here together; the later ones wait until the first has
    // registered everything.
    std::call_once(once, [] {
        RegisterOnce(bundle::kText, [](const std::string&, std::string_view bytes, const Json&, std::string&) -> AssetPtr {
            auto text = std::make_shared<TextAsset>();
            // The bytes are copied as they stand, with no check of their encoding.
            text->text.assign(bytes);
            return text;
        });
        RegisterOnce(bundle::kTexture, [](const std::string& name, std::string_view bytes, const Json& entry,
                                          std::string& error) -> AssetPtr { return DecodeTexture(name, bytes, entry, error); });
        RegisterOnce(bundle::kSprite, DecodeSprite);
        RegisterOnce(bundle::kAudio, [](const std::string&, std::string_view bytes, const Json&,
                                        std::string& error) -> AssetPtr {
            WavSound sound;
            if (!DecodeWav(bytes, sound, error)) return nullptr;
            auto clip = std::make_shared<AudioClip>();
            clip->frequency = sound.frequency;
            clip->channels = sound.channels;
            clip->samples = std::move(sound.samples);
            return clip;
        });
        RegisterOnce(bundle::kFont, [](const std::string&, std::string_view bytes, const Json&, std::string& error) -> AssetPtr {
            // Only the length is tested here; the content of a font is not looked at.
            if (bytes.size() < 4) {
                error = "font file too short";
                return nullptr;
            }
            auto font = std::make_shared<Font>();
            font->bytes.assign(bytes.begin(), bytes.end());
            return font;
        });
        RegisterOnce(bundle::kData, [](const std::string& name, std::string_view bytes, const Json& entry,
                                       std::string& error) -> AssetPtr {
            auto kind = entry.find("dataKind");
            // Animations branch off before the JSON parse below because their parser takes the raw
            // bytes.
            if (kind != entry.end() && *kind == "animation") return AnimationClip::Parse(bytes, name, error);
            // The false argument turns exceptions off, so bad input comes back as a discarded
            // value.
            Json parsed = Json::parse(bytes, nullptr, false);
            if (parsed.is_discarded()) {
                error = "data asset is not valid JSON";
                return nullptr;
            }
            // A missing or non-string "dataKind" falls back to "data". Any other string is kept as
            // the asset's kind: "levels" gives a DataAsset whose kind is "levels".
            std::string dataKind = kind != entry.end() && kind->is_string() ? kind->get<std::string>() : "data";
            // Materials get their own type: graphics hold them and the renderer reads them.
            if (dataKind == "material") return Material::FromJson(parsed, error);
            auto data = std::make_shared<DataAsset>();
            data->data = std::move(parsed);
            data->kind = dataKind;
            return data;
        });
    });
}

}  // namespace engine
