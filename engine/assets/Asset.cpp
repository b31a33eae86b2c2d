/*
 * Turns stored bytes into assets: pictures become RGBA pixels when first read, other kinds go
 * through a table of decoders. A picture goes from pending to decoding to ready; the thread that
 * finds it pending decodes it, while others sleep on one shared condition. Pixel access passes
 * through that state, so reading a texture can block on a decode. Texture revisions come from one
 * counter, so a changed number tells renderers to upload again.
 */
#include "engine/assets/Asset.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"

namespace engine {

namespace {
// One lock for every picture's decode state: it is held for state changes only, never while
// decoding, so pictures decode in parallel.
struct DecodeSync {
    std::mutex mutex;
    std::condition_variable done;
};
DecodeSync& Sync() {
    static DecodeSync s;
    return s;
}

PerRun<bool> g_decodeAhead{false};

// An empty buffer, such as a failed decode leaves, counts as not opaque.
bool AllOpaque(const std::vector<uint8_t>& rgba) {
    if (rgba.size() < 4) return false;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}
std::atomic<uint64_t> g_pictureDecodes{0};
}  // namespace

TexturePixels::TexturePixels(const TexturePixels& other) : m_data(other.Get()) {}

TexturePixels& TexturePixels::operator=(const TexturePixels& other) {
    // Without this test a self-assignment would decode a pending picture and clear a kept error.
    if (this != &other) {
        const std::vector<uint8_t>& source = other.Get();
        Settled() = source;
    }
    return *this;
}

TexturePixels& TexturePixels::operator=(std::vector<uint8_t> pixels) {
    Settled() = std::move(pixels);
    return *this;
}

TexturePixels& TexturePixels::operator=(std::initializer_list<uint8_t> pixels) {
    Settled().assign(pixels);
    return *this;
}

void TexturePixels::SetPicture(std::shared_ptr<const std::string> png, std::string name, int width, int height) {
    std::unique_lock<std::mutex> lock(Sync().mutex);
    // A running decode stores its result at the end; replacing the picture sooner would let the
    // old pixels land over the new state.
    Sync().done.wait(lock, [&] { return m_state.load(std::memory_order_relaxed) != kDecoding; });
    m_picture = std::make_unique<Picture>(Picture{std::move(png), std::move(name), width, height});
    m_data.clear();
    m_error.clear();
    m_state.store(kPending, std::memory_order_release);
}

bool TexturePixels::Decode(std::string* error) const {
    DecodeSync& sync = Sync();
    std::unique_lock<std::mutex> lock(sync.mutex);
    sync.done.wait(lock, [&] { return m_state.load(std::memory_order_relaxed) != kDecoding; });
    if (m_state.load(std::memory_order_relaxed) == kReady) {
        if (error) *error = m_error;
        return m_error.empty();
    }
    // Taking the picture and marking the state under the lock makes this thread the sole decoder;
    // the slow work then runs unlocked.
    std::unique_ptr<Picture> picture = std::move(m_picture);
    m_state.store(kDecoding, std::memory_order_relaxed);
    lock.unlock();

    PngImage image;
    std::string why;
    g_pictureDecodes.fetch_add(1, std::memory_order_relaxed);
    bool ok = DecodePng(*picture->png, image, why);
    // Pixels are indexed by the size given with the picture, so a 64x64 header over 32x32 data is
    // a failure, not a smaller picture.
    if (ok && (image.width != picture->width || image.height != picture->height)) {
        ok = false;
        why = "its header says " + std::to_string(picture->width) + "x" + std::to_string(picture->height) +
              ", its data " + std::to_string(image.width) + "x" + std::to_string(image.height);
    }
    if (!ok) Debug::LogError("picture '" + picture->name + "' cannot be decoded: " + why);

    const bool opaque = ok && AllOpaque(image.rgba);
    lock.lock();
    m_data = ok ? std::move(image.rgba) : std::vector<uint8_t>();
    m_opaque = opaque ? kOpaque : kTranslucent;
    m_error = ok ? std::string() : why;
    ++m_decodes;
    // Set after the results, because Get reads m_data without the lock once it sees kReady. A
    // failure ends here too, with no pixels and the reason kept, so later calls report it instead
    // of trying again.
    m_state.store(kReady, std::memory_order_release);
    lock.unlock();
    sync.done.notify_all();
    if (error) *error = why;
    return ok;
}

bool TexturePixels::opaque() const {
    const std::vector<uint8_t>& data = Get();
    // The const Get leaves this cached answer alone while the writable one resets it, so repeated
    // calls without writes scan once.
    if (m_opaque == kUnknown) m_opaque = AllOpaque(data) ? kOpaque : kTranslucent;
    return m_opaque == kOpaque;
}

uint64_t TexturePixels::pictureDecodes() { return g_pictureDecodes.load(std::memory_order_relaxed); }

int TexturePixels::decodes() const {
    std::lock_guard<std::mutex> lock(Sync().mutex);
    return m_decodes;
}

// Hands out the buffer for replacement as a whole: a pending picture is dropped undecoded, and the
// old error and opacity no longer apply.
std::vector<uint8_t>& TexturePixels::Settled() {
    // Whole replacements are rare: always under the lock, which also guards the failure kept.
    std::unique_lock<std::mutex> lock(Sync().mutex);
    Sync().done.wait(lock, [&] { return m_state.load(std::memory_order_relaxed) != kDecoding; });
    if (m_state.load(std::memory_order_relaxed) == kPending) {
        m_picture.reset();
        m_state.store(kReady, std::memory_order_release);
    }
    m_error.clear();
    m_opaque = kUnknown;
    return m_data;
}

std::shared_ptr<Texture2D> Texture2D::FromPicture(std::shared_ptr<const std::string> png, std::string name, int width,
                                                  int height) {
    auto texture = std::make_shared<Texture2D>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->pixels.SetPicture(std::move(png), std::move(name), width, height);
    return texture;
}

void Texture2D::DecodeAhead(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->pixels.decoded() || !*g_decodeAhead) return;
    // Tested last, so a call made while decoding ahead is off does not use up the single queueing.
    if (texture->pixels.m_aheadQueued.exchange(true)) return;
    MainThreadQueue::RunAsync([texture] { texture->pixels.Decode(); });
}

void Texture2D::SetDecodeAhead(bool on) { *g_decodeAhead = on; }

bool Texture2D::decodeAhead() { return *g_decodeAhead; }

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Widened before multiplying so large textures do not overflow int. With width 4, pixel (1, 2)
    // starts at (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // A picture that failed to decode keeps its width and height but has no pixels, so the check
    // above is not enough.
    if (i + 3 >= pixels.size()) return Color::clear();
    return {pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f, pixels[i + 3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (i + 3 >= pixels.size()) return;
    // Adding a half rounds to the nearest byte: 0.5 becomes 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    pixels[i] = to8(c.r);
    pixels[i + 1] = to8(c.g);
    pixels[i + 2] = to8(c.b);
    pixels[i + 3] = to8(c.a);
    m_revision = NextRevision();
}

void Texture2D::Apply() { m_revision = NextRevision(); }

// One counter serves all textures, on any thread; only uniqueness matters, so relaxed order is
// enough.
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
        // Copied so that it runs with the lock released: a decoder that itself calls Register or
        // Decode would otherwise deadlock.
        decoder = it->second;
    }
    AssetPtr asset = decoder(name, bytes, entry, error);
    if (asset) asset->name = name;
    return asset;
}

}  // namespace engine
