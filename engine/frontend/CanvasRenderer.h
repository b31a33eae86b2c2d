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
    void DrawItems(const std::vector<CanvasItem>& items);
    void DrawGui(const std::vector<Gui::Command>& commands);

    Color clearColor = Color::black();
    size_t cachedTextures() const { return m_pictures.size() + m_texts.size(); }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        uint64_t usedFrame = 0;
    };
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t usedFrame = 0;
    };
    using LineKey = std::tuple<TTF_Font*, int, std::string>;

    void BeginTarget();
    bool SetClip(const CanvasItem& item);
    SDL_Texture* PictureTexture(const Texture2D& texture);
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
    void DrawQuad(SDL_Texture* texture, int texW, int texH, const Rect& src, const SDL_FPoint corners[4], Color color);
    void DrawFan(SDL_Texture* texture, int texW, int texH, const Rect& src, const std::vector<Vector2>& uv01,
                 const std::vector<SDL_FPoint>& points, Color color);
    SDL_FPoint ToOutput(Vector2 screen) const;
    void Evict();

    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture2D*, Picture> m_pictures;
    std::map<LineKey, Line> m_texts;
    uint64_t m_frame = 0;
    uint64_t m_fontEpoch = static_cast<uint64_t>(-1);
    float m_scaleX = 1, m_scaleY = 1;
    float m_outputHeight = 0;
};

}  // namespace engine
