/*
 * Draws one frame through SDL: the canvas items in list order, then the immediate-mode GUI on top.
 * PictureChanged condenses what would be drawn into a list of numbers, so a caller can leave out a
 * frame that would look the same; DrawFrame takes that list over as the record of what is shown.
 * Within DrawFrame, FindCovered marks items hidden behind opaque pictures, BeginTarget sets the
 * scales that later steps rely on, and DrawItems sends each item to the routine for its kind. Item
 * boxes are in local space with y up; the item's matrix and then ToOutput bring them to output
 * pixels with y down. Pictures and rendered text lines are cached as textures, stamped with the
 * frame that last used them, and freed by Evict.
 */
#include "engine/frontend/CanvasRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/assets/Asset.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Lines and pictures not drawn for this many frames give their textures back.
constexpr uint64_t kKeepFrames = 120;

// Channels are clamped before scaling, so a value above 1 gives 255 instead of wrapping round in
// eight bits. Rounding is to the nearest step: 0.5 becomes 127.5 and then 128.
SDL_Color ToSdl(Color c) {
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

// Counts players torn down: fonts are closed with each, so lines keyed by a font's address
// must not outlive it.
uint64_t& FontEpoch() {
    // The second function adds one instead of going back to zero, so a count is not reused and a
    // renderer that lives on from one player to the next notices the change in BeginTarget.
    static PerRun<uint64_t> epoch{[] { return uint64_t{0}; }, [](uint64_t& e) { ++e; }};
    return *epoch;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The point where a ray from the centre of [-1,1]^2 at this angle leaves the square.
Vector2 OnSquare(float radians) {
    // Dividing by the larger coordinate pushes the point on the circle out to the square's edge:
    // 45 degrees gives (0.707, 0.707) and then (1, 1). The divisor cannot be zero, since sine and
    // cosine are never both zero.
    float x = std::cos(radians), y = std::sin(radians);
    float m = std::max(std::fabs(x), std::fabs(y));
    return {x / m, y / m};
}

Rect Intersect(const Rect& a, const Rect& b) {
    // Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to
    // 30 give x 20 and width 0. SetClip then reports that nothing shows.
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The world rectangle a particle-clip material keeps its graphics in.
Rect ClipOf(const Material& m) {
    // The two ends may come in either order: a _MinX of 5 and a _MaxX of 2 give x 2 and width 3.
    float x0 = m.GetFloat("_MinX"), y0 = m.GetFloat("_MinY"), x1 = m.GetFloat("_MaxX"), y1 = m.GetFloat("_MaxY");
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

// A null material matches no shader, so callers need no test of their own.
bool Is(const std::shared_ptr<Material>& m, const char* shader) { return m && m->shader == shader; }

// Values packed into the words of a drawing's signature.
uint64_t Pack(uint64_t high, uint64_t low) { return (high << 32) | (low & 0xffffffffu); }
// Floats are compared by their bit pattern, not by value. A NaN then equals itself and does not
// force a redraw every frame, while 0 and -0 count as different and cost at most an extra drawing.
uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t Bits(const void* p) { return reinterpret_cast<uintptr_t>(p); }
uint64_t Bits(Color c) { return Pack(Bits(c.r), Bits(c.g)); }
uint64_t BitsBA(Color c) { return Pack(Bits(c.b), Bits(c.a)); }

// These are the style fields the GUI drawing reads. One that starts to affect the drawing must be
// added here, or a change to it alone will not be seen by PictureChanged.
bool SameStyle(const GuiStyle& a, const GuiStyle& b) {
    return a.background == b.background && a.textColor == b.textColor && a.fontSize == b.fontSize &&
           a.alignment == b.alignment;
}

bool SameCommands(const std::vector<Gui::Command>& a, const std::vector<Gui::Command>& b) {
    // The form of std::equal with both ends also compares the lengths, so an added or removed
    // command counts as a change. The clip is compared only when it is in force, as its value has
    // no effect otherwise.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Gui::Command& x, const Gui::Command& y) {
        return x.kind == y.kind && x.rect == y.rect && x.text == y.text && SameStyle(x.style, y.style) &&
               x.held == y.held && x.clipped == y.clipped && (!x.clipped || x.clip == y.clip);
    });
}

// Strips of a heat haze, and the segments of the hole's edge per band.
constexpr int kHazeStrips = 24;
constexpr int kHoleBands = 48;
}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {}

// The renderer is borrowed and is not destroyed here. It must still exist at this point, because
// the cached textures belong to it.
CanvasRenderer::~CanvasRenderer() {
    for (auto& [key, p] : m_pictures)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, l] : m_texts)
        if (l.texture) SDL_DestroyTexture(l.texture);
}

void CanvasRenderer::DrawFrame() {
    Canvas::UpdateCanvasesForFrame();
    // What PictureChanged just read is what this drawing shows (a later change only draws again).
    if (m_signatureFresh)
        m_drawnSignature.swap(m_signature);
    else
        Signature(m_drawnSignature);
    // The signature has been used up. If the next DrawFrame comes without a PictureChanged that
    // found a difference, it has to work out its own.
    m_signatureFresh = false;
    m_drawnGui = Gui::commands();
    ++m_drawn;
    const std::vector<CanvasItem>& items = Canvas::AllItems();
    // FindCovered runs first because its result decides whether the target is cleared. BeginTarget
    // must in turn come before any drawing, since it sets the scales used by ToOutput and DrawGui.
    BeginTarget(FindCovered(items));
    DrawItems(items);
    // The marks are indexes into this frame's item list and mean nothing for the next one.
    m_hidden.clear();
    DrawGui(Gui::commands());
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Unused textures are looked for on every 30th frame only. With kKeepFrames at 120, a texture
    // goes between 121 and 150 frames after its last use.
    if (++m_frame % 30 == 0) Evict();
}

bool CanvasRenderer::PictureChanged() {
    Canvas::UpdateCanvasesForFrame();
    // Nothing has been drawn yet, so there is no earlier picture to compare with.
    if (m_drawn == 0) return true;
    Signature(m_signature);
    // The new signature is kept for DrawFrame only when it differs. When the GUI alone changed,
    // DrawFrame builds the signature again.
    m_signatureFresh = m_signature != m_drawnSignature;
    return m_signatureFresh || !SameCommands(Gui::commands(), m_drawnGui);
}

// Lists what the drawing depends on as plain words, so that two frames can be compared as two
// vectors. A property that begins to influence the drawing has to be added here as well, or
// PictureChanged will report no change when it is altered.
void CanvasRenderer::Signature(std::vector<uint64_t>& out) {
    out.clear();
    const std::vector<CanvasItem>& items = Canvas::AllItems();  // brought up to date first
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    // These words concern the frame as a whole. Both sizes are needed: the scales are output size
    // divided by screen size, so either one can change while the other stays.
    out.insert(out.end(), {FontEpoch(), Canvas::AllItemsBuilds(), Pack(ow, oh), Pack(Screen::width(), Screen::height()),
                           Bits(clearColor), BitsBA(clearColor)});
    // The item list holds the boxes and matrices; these are read from the graphics as they draw.
    for (const CanvasItem& item : items) {
        const Graphic* g = item.graphic;
        if (!item.visible || !g) continue;
        const Color color = g->drawColor();
        // The address tells one material from another, and the revision tells that the same
        // material was changed in place. Textures below are recorded in the same way.
        out.insert(out.end(), {Bits(color), BitsBA(color), Bits(g->material.get()),
                               g->material ? g->material->revision() : 0});
        const uint16_t kind = g->uiKind();
        if (kind & ui_kind::kImage) {
            auto* image = static_cast<const Image*>(g);
            const Texture2D* t = image->mainTexture();
            out.insert(out.end(), {Bits(image->sprite.get()), Bits(t), t ? t->revision() : 0,
                                   Pack(static_cast<uint64_t>(image->type), static_cast<uint64_t>(image->fillMethod)),
                                   Pack(Bits(image->fillAmount), static_cast<uint64_t>(image->fillOrigin)),
                                   Pack(image->fillClockwise, image->preserveAspect)});
        } else if (kind & ui_kind::kText) {
            auto* text = static_cast<const Text*>(g);
            // The string goes in as a hash, which keeps the words per text fixed however long it
            // is. The last word packs three settings into separate bits: vertical 1, horizontal 0
            // and rich text on give 4 + 0 + 1 = 5.
            out.insert(out.end(), {std::hash<std::string>{}(text->text), Bits(text->font.get()),
                                   Pack(static_cast<uint64_t>(text->fontSize), static_cast<uint64_t>(text->alignment)),
                                   Pack(Bits(text->lineSpacing.value()), static_cast<uint64_t>(text->verticalOverflow.value()) * 4 +
                                                                     static_cast<uint64_t>(text->horizontalOverflow.value()) * 2 +
                                                                     text->supportRichText)});
        }
        // The enabled flag is recorded along with the values, because switching an outline off
        // changes the picture while its colour and distance stay the same.
        if (auto* outline = g->gameObject()->ComponentOfKind<const Outline>(ui_kind::kOutline)) {
            out.insert(out.end(), {static_cast<uint64_t>(outline->enabled()), Bits(outline->effectColor),
                                   BitsBA(outline->effectColor),
                                   Pack(Bits(outline->effectDistance.x), Bits(outline->effectDistance.y))});
        }
    }
}

// Reads the blend mode that the latest draw left on the cached texture, so the answer describes
// that draw. It is false for a picture that has no texture or whose mode cannot be read.
bool CanvasRenderer::CopiedUnblended(const Texture2D& texture) const {
    auto it = m_pictures.find(&texture);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    return it != m_pictures.end() && it->second.texture && SDL_GetTextureBlendMode(it->second.texture, &mode) == 0 &&
           mode == SDL_BLENDMODE_NONE;
}

// Also true for a picture whose upload failed, because PictureTexture records the revision before
// it tries. UploadPictures therefore does not wait for such a picture for ever.
bool CanvasRenderer::Uploaded(const Texture2D& texture) const {
    auto it = m_pictures.find(&texture);
    return it != m_pictures.end() && it->second.revision == texture.revision();
}

// Prepares the visible pictures ahead of drawing and returns true once none is left to decode or
// upload. A caller repeats it until then; pictures already done are passed over, so each call
// carries on where the last one stopped.
bool CanvasRenderer::UploadPictures(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool ready = true, uploaded = false;
    for (const CanvasItem& item : Canvas::AllItems()) {
        const Graphic* g = item.graphic;
        if (!item.visible || !g || !(g->uiKind() & ui_kind::kImage)) continue;
        const std::shared_ptr<Texture2D>* texture = static_cast<const Image*>(g)->mainTextureOwner();
        if (!texture || Uploaded(**texture)) continue;
        // A picture that is not decoded yet is requested and passed by, so the ones behind it can
        // still be uploaded in this call.
        if (!(*texture)->pixels.decoded()) {
            Texture2D::DecodeAhead(*texture);
            ready = false;
            continue;
        }
        // The budget is tested only after one upload, so even a budget of zero makes progress with
        // each call. With 4 ms and uploads of 3 ms each, the second starts at 3 ms and the third
        // is refused at 6 ms.
        if (uploaded && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) return false;
        PictureTexture(**texture);
        uploaded = true;
    }
    return ready;
}

// Walks the list from the last item, which is drawn on top, to the first, collecting opaque boxes
// as it goes. An image that lies wholly inside one of them is marked in m_hidden and not drawn.
// The result is true when a single cover fills the whole output, which lets BeginTarget leave out
// the clear.
bool CanvasRenderer::FindCovered(const std::vector<CanvasItem>& items) {
    m_hidden.assign(items.size(), 0);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    // The same scales that BeginTarget stores, worked out here because this function runs before
    // it.
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, Screen::height()));
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    struct Box {
        float x0, y0, x1, y1;  // output pixels, y down
    };
    std::vector<Box> covers;
    bool full = false;
    for (size_t i = items.size(); i-- > 0;) {
        const CanvasItem& item = items[i];
        const Graphic* g = item.graphic;
        if (!item.visible || !g || !(g->uiKind() & ui_kind::kImage)) continue;
        auto* image = static_cast<const Image*>(g);
        const Matrix2D& m = item.toScreen;
        // Plain upright boxes only: effects, outlines and turned boxes reach past their bounds.
        if (g->material || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 ||
            g->gameObject()->ComponentOfKind<const Outline>(ui_kind::kOutline))
            continue;
        const Rect& r = item.rect;
        // The flip to y down swaps the two ends: with an output 600 high and a scale of 1, a box
        // from y 100 to 200 becomes 400 to 500, its upper edge coming first.
        Vector2 lo = m.MultiplyPoint({r.x, r.y}), hi = m.MultiplyPoint({r.x + r.width, r.y + r.height});
        Box box{lo.x * sx, static_cast<float>(oh) - hi.y * sy, hi.x * sx, static_cast<float>(oh) - lo.y * sy};
        // Only the part inside the clip can be seen, so only that part has to lie under a cover.
        if (item.clipped) {
            box.x0 = std::max(box.x0, item.clip.x * sx);
            box.x1 = std::min(box.x1, (item.clip.x + item.clip.width) * sx);
            box.y0 = std::max(box.y0, static_cast<float>(oh) - (item.clip.y + item.clip.height) * sy);
            box.y1 = std::min(box.y1, static_cast<float>(oh) - item.clip.y * sy);
        }
        bool under = false;
        // One cover must contain the whole box. Two covers side by side that hide it between them
        // are not recognised, and the item is then simply drawn.
        for (const Box& c : covers)
            under = under || (box.x0 >= c.x0 - 1e-3f && box.y0 >= c.y0 - 1e-3f && box.x1 <= c.x1 + 1e-3f && box.y1 <= c.y1 + 1e-3f);
        if (under) {
            m_hidden[i] = 1;
            continue;
        }
        // A cover: an opaque picture copied whole at full alpha onto whole pixels, unclipped.
        const Texture2D* t = image->mainTexture();
        // Each of these could let something behind show through: a clip or a kept aspect ratio may
        // paint less than the box, a partial fill leaves some of it empty, and an alpha below 255
        // after rounding blends.
        if (!t || item.clipped || !copyOpaqueUnblended || image->preserveAspect ||
            (image->type == Image::Type::Filled && image->fillAmount < 1) || ToSdl(g->drawColor()).a != 255)
            continue;
        // An edge at 10.5 would leave it open whether pixel 10 is painted in full, so a box with
        // fractional edges is not trusted to hide anything.
        if (!(whole(box.x0) && whole(box.y0) && whole(box.x1) && whole(box.y1)) || box.x1 <= box.x0 || box.y1 <= box.y0)
            continue;
        // Whether a picture is opaque is recorded on upload, so this may upload it now, ahead of
        // its own drawing.
        const Picture* picture = PictureTexture(*t);
        if (!picture || !picture->opaque) continue;
        covers.push_back(box);
        full = full || (box.x0 <= 0.5f && box.y0 <= 0.5f && box.x1 >= static_cast<float>(ow) - 0.5f &&
                        box.y1 >= static_cast<float>(oh) - 0.5f);
    }
    return full;
}

void CanvasRenderer::BeginTarget(bool covered) {
    // A font opened by the next player may get the address of a closed one. Its LineKey would then
    // match lines rendered with the old font, so all lines go before any text is drawn.
    if (m_fontEpoch != FontEpoch()) {
        for (auto& [key, l] : m_texts)
            if (l.texture) SDL_DestroyTexture(l.texture);
        m_texts.clear();
        m_fontEpoch = FontEpoch();
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    int sw = std::max(1, Screen::width()), sh = std::max(1, Screen::height());
    // The scale turns screen units into output pixels: an output 1600 wide for a screen 800 wide
    // gives 2. The screen size is held to at least 1 above, so there is no division by zero.
    m_scaleX = static_cast<float>(ow) / static_cast<float>(sw);
    m_scaleY = static_cast<float>(oh) / static_cast<float>(sh);
    m_outputHeight = static_cast<float>(oh);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // A full opaque cover will paint over every pixel, so clearing first would be wasted work.
    if (covered) return;
    SDL_Color c = ToSdl(clearColor);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

// Moves the origin from the bottom left to the top left. With scales of 2 and an output 1200 high,
// the point (10, 20) becomes (20, 1160).
SDL_FPoint CanvasRenderer::ToOutput(Vector2 screen) const {
    return {screen.x * m_scaleX, m_outputHeight - screen.y * m_scaleY};
}

// Sets the clip for one item, or returns false when nothing of it can show. The caller must then
// skip the item, since the clip of the item before is still set.
bool CanvasRenderer::SetClip(const CanvasItem& item) {
    if (!item.clipped) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return true;
    }
    SDL_FPoint a = ToOutput({item.clip.x, item.clip.y + item.clip.height});
    SDL_FPoint b = ToOutput({item.clip.x + item.clip.width, item.clip.y});
    // The edges are rounded, not the size, so two clips that share an edge still meet without a
    // gap or an overlap. Edges at 10.4 and 20.6 give x 10 and width 11.
    SDL_Rect r{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)), 0, 0};
    r.w = static_cast<int>(std::lround(b.x)) - r.x;
    r.h = static_cast<int>(std::lround(b.y)) - r.y;
    // An empty rectangle would switch clipping off in SDL: nothing of the item shows instead.
    if (r.w <= 0 || r.h <= 0) return false;
    SDL_RenderSetClipRect(m_renderer, &r);
    return true;
}

// Draws back to front in list order, so the order of the items decides what lies on top. The clip
// is set afresh for each item that is drawn, and an item may leave its own behind.
void CanvasRenderer::DrawItems(const std::vector<CanvasItem>& items) {
    static const Vector2 kOutline[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (size_t i = 0; i < items.size(); ++i) {
        const CanvasItem& item = items[i];
        // The size test allows for a list without marks from FindCovered: items beyond the end of
        // m_hidden count as visible.
        if (!item.visible || !item.graphic || (i < m_hidden.size() && m_hidden[i])) continue;
        const Graphic* g = item.graphic;
        Color color = g->drawColor();
        if (color.a <= 0) continue;
        auto* image = (g->uiKind() & ui_kind::kImage) ? static_cast<const Image*>(g) : nullptr;
        auto* text = !image && (g->uiKind() & ui_kind::kText) ? static_cast<const Text*>(g) : nullptr;
        if (!image && !text) continue;
        const std::shared_ptr<Material>& material = g->material;
        // The material's rectangle narrows the item's own clip and does not replace it, so a mask
        // around the item still holds. A material without _MinX falls through to the ordinary
        // clip.
        if (Is(material, Material::kParticleClip) && material->HasProperty("_MinX")) {
            CanvasItem clippedItem = item;
            clippedItem.clip = item.clipped ? Intersect(item.clip, ClipOf(*material)) : ClipOf(*material);
            clippedItem.clipped = true;
            if (!SetClip(clippedItem)) continue;
        } else if (!SetClip(item)) {
            continue;
        }
        // The hole mask and the haze do their own drawing and move on to the next item, so an
        // Outline on the same object has no effect on them.
        if (image && Is(material, Material::kHoleMask)) {
            DrawHoleMask(item, *material, color);
            continue;
        }
        if (image && Is(material, Material::kDistortion)) {
            DrawHaze(item, *image, *material, color);
            continue;
        }
        auto draw = [&](Color c, Vector2 offset) {
            if (image)
                DrawImage(item, *image, c, offset);
            else
                DrawText(item, *text, c, offset);
        };
        auto* outline = g->gameObject()->ComponentOfKind<const Outline>(ui_kind::kOutline);
        if (outline && outline->enabled()) {
            // The outline is four shifted copies, drawn first so that the graphic itself covers
            // their middle. Its alpha is multiplied by the graphic's so both fade together: 0.5
            // and 0.5 give 0.25.
            Color c = outline->effectColor;
            c.a *= color.a;
            for (Vector2 k : kOutline) draw(c, {k.x * outline->effectDistance.x, k.y * outline->effectDistance.y});
        }
        draw(color, {});
    }
}

// Returns the cached texture for a picture, uploading it when its revision has changed, or null
// when it cannot be drawn. The pointer leads into m_pictures and is meant for use at once, as
// Evict may remove the entry.
const CanvasRenderer::Picture* CanvasRenderer::PictureTexture(const Texture2D& texture) {
    Picture& p = m_pictures[&texture];
    p.usedFrame = m_frame;
    // A failed upload is remembered too: the entry keeps its revision with no texture, so the
    // attempt and its warning are not repeated each frame but only when the picture changes.
    if (p.revision == texture.revision()) return p.texture ? &p : nullptr;
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.revision = texture.revision();
    // Four bytes per pixel: 100 by 50 needs 20000. A shorter buffer is turned away here, because
    // SDL_UpdateTexture would read past its end.
    size_t need = static_cast<size_t>(std::max(0, texture.width)) * static_cast<size_t>(std::max(0, texture.height)) * 4;
    if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < need) return nullptr;
    p.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width,
                                  texture.height);
    if (!p.texture) {
        Debug::LogWarning("picture '" + texture.name + "' cannot be drawn: " + SDL_GetError());
        return nullptr;
    }
    // The last argument is the length of a row in bytes; the rows follow each other without
    // padding.
    SDL_UpdateTexture(p.texture, nullptr, texture.pixels.data(), texture.width * 4);
    // Art is drawn larger and smaller than its pixels on most screens: smooth, not stepped.
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    p.opaque = texture.pixels.opaque();
    return &p;
}

// Renders a piece of text once per font, style and string. The glyphs are white, so one texture
// serves every colour: DrawQuad tints it when it is copied.
const CanvasRenderer::Line* CanvasRenderer::LineTexture(TTF_Font* font, int style, const std::string& text) {
    auto [it, fresh] = m_texts.try_emplace(LineKey{font, style, text});
    Line& line = it->second;
    line.usedFrame = m_frame;
    // An entry that already exists is final. Text that could not be rendered stays in the map
    // without a texture and is not tried again until it is evicted.
    if (!fresh) return line.texture ? &line : nullptr;
    TTF_SetFontStyle(font, style);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // The style belongs to the shared font object, so it is put back; otherwise the next user of
    // the font would measure or render in bold or italic.
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    if (!surface) return nullptr;
    line.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    line.width = surface->w;
    line.height = surface->h;
    // The texture holds its own copy of the pixels, so the surface is freed whether or not the
    // texture could be made. The sizes must be read before this.
    SDL_FreeSurface(surface);
    if (!line.texture) return nullptr;
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    return &line;
}

// Draws a box given by four output corners in the order bottom left, top left, top right, bottom
// right. Flat upright boxes become fills, textured rectangles become copies, turned if needed, and
// the remaining shapes go to DrawFan. A null texture means a flat colour.
void CanvasRenderer::DrawQuad(SDL_Texture* texture, int texW, int texH, const Rect& src, const SDL_FPoint c[4],
                              Color color, bool opaque) {
    SDL_Color col = ToSdl(color);
    if (col.a == 0) return;
    bool axisAligned = Near(c[0].x, c[1].x) && Near(c[1].y, c[2].y) && Near(c[2].x, c[3].x) && Near(c[3].y, c[0].y);
    if (axisAligned && !texture) {
        SDL_FRect dst{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x),
                      std::fabs(c[2].y - c[0].y)};
        // Opaque fills skip blending: the software renderer blends pixel by pixel.
        SDL_SetRenderDrawBlendMode(m_renderer, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return;
    }
    // The bottom edge and the left edge (bottom to top) of the box on the output.
    float ex = c[3].x - c[0].x, ey = c[3].y - c[0].y, ux = c[1].x - c[0].x, uy = c[1].y - c[0].y;
    float w = std::hypot(ex, ey), h = std::hypot(ux, uy);
    // The dot product of the two edges is compared with the product of their lengths, so the test
    // is on the angle and works alike for small and large boxes. An edge of zero length does not
    // count as a rectangle.
    bool rectangle = w > 0 && h > 0 && std::fabs(ex * ux + ey * uy) < 1e-3f * w * h;
    if (texture && rectangle) {
        // Texture copies sample exactly; the software renderer's triangles are a texel off.
        SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                   static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        // SDL turns a copy about the middle of its target when no centre is given. The target is
        // therefore the unturned box of the same size around the same middle point.
        float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
        SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        // With y running down, a positive angle is clockwise, as SDL expects: a bottom edge
        // pointing straight down the output gives 90.
        double degrees = std::atan2(ey, ex) * 180.0 / Mathf::PI;
        if (std::fabs(degrees) < 1e-3) degrees = 0;
        // Turned copies keep blending: the corners around a turned picture are not its own.
        SDL_SetTextureBlendMode(texture, opaque && col.a == 255 && degrees == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Output y runs down: an upright box has its left edge pointing up, a mirrored one down.
        bool mirrored = ex * uy - ey * ux > 0;
        // For an upright box 10 wide and 5 high the test value is 10 * -5 = -50, so it is not
        // mirrored. Mirrored left to right, its bottom edge points left: the angle is 180 and the
        // value +50, and the half turn with a vertical flip gives exactly the left-to-right mirror
        // image.
        SDL_RenderCopyExF(m_renderer, texture, &s, &dst, degrees, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // Skewed boxes and rotated flat colours: two triangles.
    std::vector<Vector2> uv = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // The uv list follows the order of the corners. Its second value is 1 at the bottom, because
    // source rows are counted from the top.
    std::vector<SDL_FPoint> points(c, c + 4);
    DrawFan(texture, texW, texH, src, uv, points, color);
}

// Draws a filled shape as triangles that share the first point, so the other points must go round
// the outline in order, as seen from it. Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
void CanvasRenderer::DrawFan(SDL_Texture* texture, int texW, int texH, const Rect& src, const std::vector<Vector2>& uv01,
                             const std::vector<SDL_FPoint>& points, Color color) {
    if (points.size() < 3) return;
    SDL_Color col = ToSdl(color);
    std::vector<SDL_Vertex> v(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        v[i].position = points[i];
        v[i].color = col;
        // The uv values are shares of src, while SDL wants shares of the whole texture. With src.x
        // 64, width 32, a share of 0.5 and a texture 256 wide, this gives 80 / 256 = 0.3125.
        if (texture && texW > 0 && texH > 0)
            v[i].tex_coord = {(src.x + uv01[i].x * src.width) / static_cast<float>(texW),
                              (src.y + uv01[i].y * src.height) / static_cast<float>(texH)};
        else
            v[i].tex_coord = {0, 0};
    }
    std::vector<int> indices;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    if (texture) {
        // The colour travels in the vertices here, so the texture's own tint is set back to
        // neutral. Blending must be switched on again because DrawQuad may have left it off for an
        // opaque copy.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(m_renderer, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Works out the box and the part of the picture to show, both cut down for a kept aspect ratio or
// a partial fill, and hands them to DrawQuad or DrawFan. An image without a picture is drawn as a
// flat box in its colour.
void CanvasRenderer::DrawImage(const CanvasItem& item, const Image& image, Color color, Vector2 offset) {
    Rect r = item.rect;
    // The offset is added before the item's matrix is applied, so an outline scales and turns with
    // its graphic.
    r.x += offset.x;
    r.y += offset.y;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    Rect src;
    int texW = 0, texH = 0;
    if (const Texture2D* t = image.mainTexture()) {
        const Picture* picture = PictureTexture(*t);
        // A picture that cannot be uploaded is not drawn as a box in its place.
        if (!picture) return;
        texture = picture->texture;
        opaque = picture->opaque && copyOpaqueUnblended;
        texW = t->width;
        texH = t->height;
        src = image.overrideTexture || !image.sprite ? Rect(0, 0, static_cast<float>(t->width), static_cast<float>(t->height))
                                                     : image.sprite->rect;
    }
    // Shrinks the box to the picture's proportions and shares out the spare room by the pivot. A
    // square picture in a box 200 by 100 becomes 100 wide, and a pivot of 0.5 moves it 50 to the
    // right.
    if (image.preserveAspect && texture && src.width > 0 && src.height > 0 && r.width > 0 && r.height > 0) {
        float aspect = src.width / src.height;
        Vector2 pivot = item.rectTransform ? item.rectTransform->pivot() : Vector2{0.5f, 0.5f};
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    const Matrix2D& m = item.toScreen;
    auto out = [&](float x, float y) { return ToOutput(m.MultiplyPoint({x, y})); };

    if (image.type == Image::Type::Filled) {
        float amount = Mathf::Clamp01(image.fillAmount);
        if (amount <= 0) return;
        if (image.fillMethod == Image::FillMethod::Horizontal || image.fillMethod == Image::FillMethod::Vertical) {
            bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
            bool fromFar = image.fillOrigin == 1;  // right, or top
            if (horizontal) {
                // Box and source are cut by the same share, so the picture is uncovered and not
                // squeezed. With 0.25 of a box 200 wide and a source 64 wide, 50 units show 16
                // texels; from the right, they start at 150 and 48.
                float w = r.width * amount, sw = src.width * amount;
                if (fromFar) {
                    r.x += r.width - w;
                    src.x += src.width - sw;
                }
                r.width = w;
                src.width = sw;
            } else {
                float h = r.height * amount, sh = src.height * amount;
                // Source rows run top to bottom, local y runs up.
                if (fromFar)
                    r.y += r.height - h;
                else
                    src.y += src.height - sh;
                r.height = h;
                src.height = sh;
            }
        } else if (amount < 1) {
            // A pie slice of the box from the centre, starting at the origin's edge.
            static const float kStart[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
            // The origins 0 to 3 start at the middle of the bottom, right, top and left edges. A
            // value outside that range is clamped so it cannot index past the table.
            float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
            float sweep = amount * 2 * Mathf::PI;
            float dir = image.fillClockwise ? -1.f : 1.f;
            std::vector<float> ts = {0};
            // The outline needs a point at each corner of the box that the sweep passes, or the
            // slice would cut straight across it. Here t is how far the sweep has to travel to
            // reach the corner; adding 4 pi keeps the fmod operand positive. From origin 0
            // counterclockwise with half filled, the corners lie at pi/4 and 3 pi/4 and both are
            // added.
            for (int k = 0; k < 4; ++k) {
                float corner = Mathf::PI / 4 + static_cast<float>(k) * Mathf::PI / 2;
                float t = std::fmod(dir * (corner - start) + 4 * Mathf::PI, 2 * Mathf::PI);
                if (t > 0 && t < sweep) ts.push_back(t);
            }
            std::sort(ts.begin(), ts.end());
            // The end of the sweep goes in after sorting and stays last, as only corners before it
            // were taken.
            ts.push_back(sweep);
            // The centre comes first because DrawFan joins its triangles there. Being inside the
            // box, it sees the outline points in order even for a slice of more than half.
            std::vector<SDL_FPoint> points = {out(r.x + r.width / 2, r.y + r.height / 2)};
            std::vector<Vector2> uv = {{0.5f, 0.5f}};
            for (float t : ts) {
                Vector2 p = OnSquare(start + dir * t);
                Vector2 f{(p.x + 1) / 2, (p.y + 1) / 2};
                points.push_back(out(r.x + f.x * r.width, r.y + f.y * r.height));
                // Local y runs up and source rows run down, so the vertical share is turned round
                // for the picture but not for the point.
                uv.push_back({f.x, 1 - f.y});
            }
            DrawFan(texture, texW, texH, src, uv, points, color);
            return;
        }
    }
    // An amount of 1 in a radial fill also ends up here and is drawn as a plain box, which keeps
    // the faster copy. The order of the corners is the one DrawQuad expects.
    SDL_FPoint corners[4] = {out(r.x, r.y), out(r.x, r.y + r.height), out(r.x + r.width, r.y + r.height),
                             out(r.x + r.width, r.y)};
    DrawQuad(texture, texW, texH, src, corners, color, opaque);
}

// Takes separate triangles, three vertices each, with no index list. DrawHoleMask and DrawHaze
// build their shapes for it.
void CanvasRenderer::DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
    if (vertices.size() < 3) return;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(m_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// Fills the item's box with a flat colour except for a circle, whose centre and radius come from
// the material in the item's local space. The image's picture is not used.
void CanvasRenderer::DrawHoleMask(const CanvasItem& item, const Material& material, Color color) {
    const Rect r = item.rect;
    const Vector4 centre = material.GetVector("_Center");
    const float cx = centre.x, cy = centre.y, radius = std::max(0.f, material.GetFloat("_Silder"));
    const float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    const SDL_Color col = ToSdl(color);
    std::vector<SDL_Vertex> v;
    auto quad = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {  // corners in order, local space
        // Adds up twice the area of the two triangles the corners form and drops the shape when
        // nothing is left. That is common here: a band whose chord reaches the side of the box has
        // a piece of zero width.
        if (std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) +
                std::fabs((c.x - b.x) * (d.y - b.y) - (d.x - b.x) * (c.y - b.y)) < 1e-6f)
            return;  // no area
        SDL_Vertex q[4];
        const Vector2 p[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) q[i] = SDL_Vertex{ToOutput(item.toScreen.MultiplyPoint(p[i])), col, {0, 0}};
        for (int i : {0, 1, 2, 0, 2, 3}) v.push_back(q[i]);
    };
    // The box in horizontal bands: whole rows above and below the circle, and across it the parts
    // left and right of its chord, as trapezoids whose inner edges follow the circle.
    const float bottom = std::clamp(cy - radius, y0, y1), top = std::clamp(cy + radius, y0, y1);
    quad({x0, y0}, {x1, y0}, {x1, bottom}, {x0, bottom});
    quad({x0, top}, {x1, top}, {x1, y1}, {x0, y1});
    // Half the chord at height y: a radius of 5 and a distance of 3 from the centre give 4. The
    // maximum with 0 keeps a rounding error at the circle's rim from reaching the square root as a
    // negative number.
    auto half = [&](float y) {
        float d = y - cy;
        return std::sqrt(std::max(0.f, radius * radius - d * d));
    };
    for (int i = 0; i < kHoleBands && top > bottom; ++i) {
        float ya = bottom + (top - bottom) * static_cast<float>(i) / kHoleBands;
        float yb = bottom + (top - bottom) * static_cast<float>(i + 1) / kHoleBands;
        // Both sides are held inside the box, so a circle that sticks out cuts only what is there.
        // The ends of one band are the start of the next, which keeps the edge closed.
        float la = std::clamp(cx - half(ya), x0, x1), lb = std::clamp(cx - half(yb), x0, x1);
        float ra = std::clamp(cx + half(ya), x0, x1), rb = std::clamp(cx + half(yb), x0, x1);
        quad({x0, ya}, {la, ya}, {lb, yb}, {x0, yb});
        quad({ra, ya}, {x1, ya}, {x1, yb}, {rb, yb});
    }
    DrawTriangles(nullptr, v);
}

// Draws the picture as a stack of horizontal strips, each pushed sideways by its own amount. The
// shift is worked out anew from the material on each drawing, so the movement comes from whoever
// changes the scroll values.
void CanvasRenderer::DrawHaze(const CanvasItem& item, const Image& image, const Material& material, Color color) {
    const Rect r = item.rect;
    SDL_Texture* texture = nullptr;
    Rect src;
    int texW = 0, texH = 0;
    if (const Texture2D* t = image.mainTexture()) {
        const Picture* picture = PictureTexture(*t);
        if (!picture) return;
        texture = picture->texture;
        texW = t->width;
        texH = t->height;
        src = image.overrideTexture || !image.sprite ? Rect(0, 0, static_cast<float>(t->width), static_cast<float>(t->height))
                                                     : image.sprite->rect;
    }
    const float power = material.GetFloat("_DistortionPower");
    const float sx = material.GetFloat("_DistortionScrollX"), sy = material.GetFloat("_DistortionScrollY");
    const SDL_Color col = ToSdl(color);
    // Each strip sways sideways by a share of the width: two waves up the picture, moved along by
    // the two scrolls, so the shimmer drifts as they run.
    auto sway = [&](float f) {
        const float k = 2 * Mathf::PI;
        // The two sines together reach at most 1.5, so dividing by 1.5 limits the shift to power
        // times the width: 0.02 on a box 300 wide is 6 units at most.
        return power * r.width * (std::sin(k * (2 * f + sy)) + 0.5f * std::sin(k * (5 * f + sx))) / 1.5f;
    };
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < kHazeStrips; ++i) {
        const float fa = static_cast<float>(i) / kHazeStrips, fb = static_cast<float>(i + 1) / kHazeStrips;
        // The whole strip takes the shift of its middle, so its sides stay upright and the picture
        // is displaced in steps, not slanted.
        const float dx = sway((fa + fb) / 2);
        const float ya = r.y + r.height * fa, yb = r.y + r.height * fb;
        // Source rows run top to bottom, local y up.
        auto uv = [&](float u, float f) -> SDL_FPoint {
            if (!texture || texW <= 0 || texH <= 0) return {0, 0};
            return {(src.x + u * src.width) / static_cast<float>(texW),
                    (src.y + (1 - f) * src.height) / static_cast<float>(texH)};
        };
        // Only the positions are shifted; the texture coordinates stay in place. The picture
        // therefore moves with the strip and may reach past the sides of the item's box.
        const Vector2 p[4] = {{r.x + dx, ya}, {r.x + r.width + dx, ya}, {r.x + r.width + dx, yb}, {r.x + dx, yb}};
        const SDL_FPoint t[4] = {uv(0, fa), uv(1, fa), uv(1, fb), uv(0, fb)};
        SDL_Vertex q[4];
        for (int j = 0; j < 4; ++j) q[j] = SDL_Vertex{ToOutput(item.toScreen.MultiplyPoint(p[j])), col, t[j]};
        for (int j : {0, 1, 2, 0, 2, 3}) v.push_back(q[j]);
    }
    DrawTriangles(texture, v);
}

// Places the lines the Text has already broken, run by run, and draws each run as a tinted
// texture. Positions are in local units; only the glyph size depends on the output.
void CanvasRenderer::DrawText(const CanvasItem& item, const Text& text, Color color, Vector2 offset) {
    const auto& lines = text.DrawnLines();
    if (lines.empty()) return;
    const Matrix2D& m = item.toScreen;
    // Glyphs are drawn at the size they have on screen, so scaled canvases stay sharp.
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c) * m_scaleX * m_scaleY);
    // The scale is the square root of the area scale of matrix and output together: a canvas
    // scaled by 2 in both directions gives 2, and a font size of 20 is then opened at 40 pixels. A
    // scale of 0 must stop here, since sizes are divided by it below.
    if (scale <= 0) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    TTF_Font* font = FontCache::Open(text.font, pixelSize);
    if (!font) return;
    float lh = text.lineHeight();
    float step = lh * text.lineSpacing;
    size_t count = lines.size();
    Rect r = item.rect;
    if (text.verticalOverflow == Text::VerticalWrapMode::Truncate && lh > 0) {
        // Lines that do not fit are dropped; the first always shows.
        while (count > 1 && text.HeightOf(count) > r.height + 0.5f) --count;
    }
    float block = text.HeightOf(count);
    float top = r.y + r.height - AnchorFraction(text.alignment, 1) * (r.height - block) + offset.y;
    float fx = AnchorFraction(text.alignment, 0);
    // DrawItems passes an offset only for outline copies, so a nonzero one identifies them. They
    // keep the outline's colour even where a run has a colour of its own.
    bool outline = offset.x != 0 || offset.y != 0;
    for (size_t i = 0; i < count; ++i) {
        const TextLine& line = lines[i];
        float x = r.x + fx * (r.width - line.width) + offset.x;
        float lineTop = top - static_cast<float>(i) * step;
        for (const TextRun& run : line.runs) {
            // The advance is measured at the unscaled font size, not taken from the texture, so
            // rounding the pixel size does not push later runs out of place.
            float advance = FontCache::LineWidth(text.font, text.fontSize, run.text);
            int style = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
            const Line* tex = run.text.empty() ? nullptr : LineTexture(font, style, run.text);
            if (tex) {
                Color c = color;
                if (run.hasColor && !outline) {
                    c = Multiply(run.color, text.tint);
                    c.a *= text.color.a;
                }
                // Brings the texture's pixels back to local units: 40 pixels at a scale of 2 are
                // 20 units. The matrix and ToOutput scale them up again, so the glyphs are copied
                // at about their own size.
                float w = static_cast<float>(tex->width) / scale, h = static_cast<float>(tex->height) / scale;
                SDL_FPoint corners[4] = {ToOutput(m.MultiplyPoint({x, lineTop - h})), ToOutput(m.MultiplyPoint({x, lineTop})),
                                         ToOutput(m.MultiplyPoint({x + w, lineTop})),
                                         ToOutput(m.MultiplyPoint({x + w, lineTop - h}))};
                DrawQuad(tex->texture, tex->width, tex->height,
                         Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)), corners, c);
            }
            // Added even when the run has no texture, so the runs after it keep their places.
            x += advance;
        }
    }
}

// Draws the commands in order over the canvases. GUI rectangles already have y running down from
// the top, so they are only scaled and do not go through ToOutput.
void CanvasRenderer::DrawGui(const std::vector<Gui::Command>& commands) {
    for (const Gui::Command& cmd : commands) {
        SDL_FRect dst{cmd.rect.x * m_scaleX, cmd.rect.y * m_scaleY, cmd.rect.width * m_scaleX, cmd.rect.height * m_scaleY};
        SDL_Rect clip{};
        if (cmd.clipped) {
            clip = {static_cast<int>(std::lround(cmd.clip.x * m_scaleX)), static_cast<int>(std::lround(cmd.clip.y * m_scaleY)),
                    static_cast<int>(std::lround(cmd.clip.width * m_scaleX)),
                    static_cast<int>(std::lround(cmd.clip.height * m_scaleY))};
            // An empty clip means the command cannot be seen. It is skipped, because an empty
            // rectangle would not hide it in SDL.
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_FRect cf{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                         static_cast<float>(clip.h)};
            SDL_FRect inter;
            // A box wholly outside its clip is skipped too, which saves the rendering of its text.
            if (!SDL_IntersectFRect(&dst, &cf, &inter)) continue;
            SDL_RenderSetClipRect(m_renderer, &clip);
        } else {
            SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        Color bg = cmd.style.background;
        // A held control is lightened by 0.2 per channel and stops at white: 0.9 becomes 1, not
        // 1.1. The alpha stays, so a control without a background does not gain one.
        if (cmd.held) bg = {std::min(1.f, bg.r + 0.2f), std::min(1.f, bg.g + 0.2f), std::min(1.f, bg.b + 0.2f), bg.a};
        SDL_Color c = ToSdl(bg);
        if (c.a > 0) {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(m_renderer, &dst);
        }
        if (cmd.kind == Gui::Kind::TextField) {
            SDL_Color edge = ToSdl(cmd.held ? Color::white() : Color{0.6f, 0.6f, 0.6f, 1});
            SDL_SetRenderDrawColor(m_renderer, edge.r, edge.g, edge.b, edge.a);
            SDL_RenderDrawRectF(m_renderer, &dst);
        }
        // The bar is the caret of the text field being edited. It is added to a copy, so the
        // command's own text stays as it was recorded.
        std::string text = cmd.kind == Gui::Kind::TextField && cmd.held ? cmd.text + "|" : cmd.text;
        Rect textRect(dst.x, dst.y, dst.w, dst.h);
        if (cmd.clipped) {
            SDL_FRect cf{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                         static_cast<float>(clip.h)};
            SDL_FRect inter;
            SDL_IntersectFRect(&dst, &cf, &inter);
            // Text keeps its place in the full box; only the visible part is drawn.
            if (!text.empty()) DrawGuiText(textRect, text, cmd.style, Rect(inter.x, inter.y, inter.w, inter.h));
        } else if (!text.empty()) {
            DrawGuiText(textRect, text, cmd.style, textRect);
        }
    }
    // The last command or its text may have left a clip set; without this it would limit what is
    // drawn next.
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Lays the text out in rect but shows only what falls in visible, so scrolled text is cut at the
// edge and does not move. It leaves its clip set, which DrawGui replaces with the next command.
void CanvasRenderer::DrawGuiText(const Rect& rect, const std::string& text, const GuiStyle& style, const Rect& visible) {
    SDL_Rect clip{static_cast<int>(std::lround(visible.x)), static_cast<int>(std::lround(visible.y)),
                  static_cast<int>(std::lround(visible.width)), static_cast<int>(std::lround(visible.height))};
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(m_renderer, &clip);
    int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.fontSize) * m_scaleY)));
    TTF_Font* font = FontCache::Open(nullptr, size);
    if (!font) return;
    std::vector<std::string> lines;
    size_t start = 0;
    // Each newline ends a line, and the rest is added after the loop. "a\nb" gives two lines, and
    // a trailing newline gives an empty last line that still counts towards the height of the
    // block.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    float lh = static_cast<float>(TTF_FontHeight(font));
    float block = lh * static_cast<float>(lines.size());
    float y = rect.y + AnchorFraction(style.alignment, 1) * (rect.height - block);
    for (const auto& l : lines) {
        if (const Line* tex = l.empty() ? nullptr : LineTexture(font, TTF_STYLE_NORMAL, l)) {
            float w = static_cast<float>(tex->width);
            float x = rect.x + AnchorFraction(style.alignment, 0) * (rect.width - w);
            // These corners are output pixels already, with y running down, so the bottom ones
            // have the larger y. The order is still the one DrawQuad expects.
            SDL_FPoint corners[4] = {{x, y + static_cast<float>(tex->height)}, {x, y}, {x + w, y},
                                     {x + w, y + static_cast<float>(tex->height)}};
            DrawQuad(tex->texture, tex->width, tex->height, Rect(0, 0, w, static_cast<float>(tex->height)), corners,
                     style.textColor);
        }
        // Moves down for an empty line as well, so blank lines keep their height.
        y += lh;
    }
}

// Frees textures whose last use is more than kKeepFrames back. It looks only at the stored frame
// and not at the picture or font behind the key, so entries whose owner is gone leave the same
// way.
void CanvasRenderer::Evict() {
    // The addition is on the side of the last use because the counters are unsigned: taking 120
    // from a frame number below 120 would wrap to a huge value and mark everything stale.
    auto stale = [&](uint64_t used) { return used + kKeepFrames < m_frame; };
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (stale(it->second.usedFrame)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // Erasing makes the iterator invalid, so the loop goes on from the one that erase
            // returns.
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (stale(it->second.usedFrame)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
