#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/frontend/Gui.h"
#include "engine/ui/Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FPoint;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Image;
class Material;
class Text;
class Texture2D;

// Draws the UI canvas and the GUI record through an SDL renderer: a window's, or the software
// renderer on a surface, so an offscreen picture shows what the window would. Pictures and
// text lines become textures, kept while they are used.
class CanvasRenderer {
public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Lays out and draws every root canvas, then the last GUI pass, over a cleared target.
    void DrawFrame();
    // Lays out the canvases and tells whether DrawFrame would draw another picture than the last
    // one it drew: the item list, the fields drawing reads (colours, pictures, fills, materials,
    // texts, outlines), the GUI record and the output size.
    bool PictureChanged();
    // Uploads the pictures the next drawing needs, for at most `budgetSeconds` (one at least);
    // true when every one is there. Pictures still decoding are left for a later call.
    bool UploadPictures(double budgetSeconds);
    // Whether the picture's texture was last copied without blending (for tests).
    bool CopiedUnblended(const Texture2D& texture) const;
    // Frames drawn, for tests and benchmarks.
    uint64_t drawnFrames() const { return m_drawn; }
    void DrawItems(const std::vector<CanvasItem>& items);
    void DrawGui(const std::vector<Gui::Command>& commands);

    Color clearColor = Color::black();
    // Off: opaque pictures blend like the rest (the same picture, drawn slower), to compare.
    bool copyOpaqueUnblended = true;
    size_t cachedTextures() const { return m_pictures.size() + m_texts.size(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        uint64_t usedFrame = 0;
        bool opaque = false;
    };
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t usedFrame = 0;
    };
    using LineKey = std::tuple<TTF_Font*, int, std::string>;

    // Sets the output scale; clears unless `covered`.
    void BeginTarget(bool covered);
    // Marks in m_hidden the image items wholly under an opaque picture drawn after them; true when
    // such a picture covers the whole output (the clear would not show).
    bool FindCovered(const std::vector<CanvasItem>& items);
    std::vector<char> m_hidden;
    bool SetClip(const CanvasItem& item);
    const Picture* PictureTexture(const Texture2D& texture);
    bool Uploaded(const Texture2D& texture) const;
    void Signature(std::vector<uint64_t>& out);
    const Line* LineTexture(TTF_Font* font, int style, const std::string& text);
    void DrawImage(const CanvasItem& item, const Image& image, Color color, Vector2 offset);
    // The material effects: a box darkened outside a circle, and an image drawn in strips that
    // sway sideways with the distortion scroll.
    void DrawHoleMask(const CanvasItem& item, const Material& material, Color color);
    void DrawHaze(const CanvasItem& item, const Image& image, const Material& material, Color color);
    void DrawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices);
    void DrawText(const CanvasItem& item, const Text& text, Color color, Vector2 offset);
    void DrawGuiText(const Rect& rect, const std::string& text, const GuiStyle& style, const Rect& visible);
    // Draws a texture part (src in texture pixels) or a flat colour (no texture) on the quad whose
    // corners, in output pixels, are the local box's bottom-left, top-left, top-right, bottom-right.
    // An opaque texture upright at full alpha is copied without blending.
    void DrawQuad(SDL_Texture* texture, int texW, int texH, const Rect& src, const SDL_FPoint corners[4], Color color,
                  bool opaque = false);
    void DrawFan(SDL_Texture* texture, int texW, int texH, const Rect& src, const std::vector<Vector2>& uv01,
                 const std::vector<SDL_FPoint>& points, Color color);
    SDL_FPoint ToOutput(Vector2 screen) const;
    void Evict();

    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture2D*, Picture> m_pictures;
    std::map<LineKey, Line> m_texts;
    uint64_t m_frame = 0;
    uint64_t m_drawn = 0;
    // What the last drawing read (Signature), and the GUI record it drew.
    std::vector<uint64_t> m_drawnSignature, m_signature;
    bool m_signatureFresh = false;  // m_signature was read since the last drawing
    std::vector<Gui::Command> m_drawnGui;
    uint64_t m_fontEpoch = static_cast<uint64_t>(-1);
    float m_scaleX = 1, m_scaleY = 1;
    float m_outputHeight = 0;
};

}  // namespace engine
