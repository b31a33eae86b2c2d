#include "engine/assets/Asset.h"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= pixels.size()) return Color::clear();
    return {pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f, pixels[i + 3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= pixels.size()) return;
    auto to8 = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    pixels[i] = to8(c.r);
    pixels[i + 1] = to8(c.g);
    pixels[i + 2] = to8(c.b);
    pixels[i + 3] = to8(c.a);
    m_revision = NextRevision();
}

void Texture2D::Apply() { m_revision = NextRevision(); }

uint64_t Texture2D::NextRevision() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {
struct DecoderState {
    std::mutex mutex;
    std::map<std::string, AssetDecoders::Decoder> decoders;
};
DecoderState& S() {
    static DecoderState s;
    return s;
}
}  // namespace

void AssetDecoders::Register(const std::string& kind, Decoder decoder) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().decoders[kind] = std::move(decoder);
}

bool AssetDecoders::Has(const std::string& kind) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().decoders.count(kind) > 0;
}

AssetPtr AssetDecoders::Decode(const std::string& kind, const std::string& name, std::string_view bytes,
                               const nlohmann::ordered_json& entry, std::string& error) {
    Decoder decoder;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        auto it = S().decoders.find(kind);
        if (it == S().decoders.end()) {
            error = "no decoder for asset kind '" + kind + "'";
            return nullptr;
        }
        decoder = it->second;
    }
    AssetPtr asset = decoder(name, bytes, entry, error);
    if (asset) asset->name = name;
    return asset;
}

}  // namespace engine
