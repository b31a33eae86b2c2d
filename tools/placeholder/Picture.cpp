/*
 * Draws a labelled flat shape into an RGBA buffer and packs such a buffer as PNG bytes in memory.
 * ParseShape and ChooseColors turn text into the values of a PictureSpec, which Render then reads.
 * Render builds the shape as a polygon, colours each pixel by its distance to that polygon, and
 * draws the label last, over the fill. EncodePng is independent of the drawing and only needs a
 * buffer whose size matches the width and height.
 */
#include "tools/placeholder/Picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>

#include "tools/placeholder/BitmapFont.h"

namespace placeholder {

namespace {
// Pixel coordinates with y growing downwards, so an angle of -90 degrees points to the top.
struct Point {
    double x, y;
};

constexpr double kPi = 3.14159265358979323846;

// Returns the corners in order without repeating the first one; SignedDistance joins the last
// corner back to the first.
std::vector<Point> Outline(Shape shape, double left, double top, double right, double bottom) {
    const double w = right - left, h = bottom - top, cx = (left + right) / 2, cy = (top + bottom) / 2;
    std::vector<Point> p;
    switch (shape) {
        case Shape::Rect:
            p = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            break;
        case Shape::Round: {
            const double r = std::min(w, h) * 0.2;
            // The centres start at the top right and go clockwise, matching arcs that start at
            // -90, 0, 90 and 180 degrees. Reordering them would cross the outline. The straight
            // sides come from joining one arc's end to the next arc's start.
            const Point centres[4] = {{right - r, top + r}, {right - r, bottom - r}, {left + r, bottom - r}, {left + r, top + r}};
            for (int corner = 0; corner < 4; ++corner)
                for (int i = 0; i <= 8; ++i) {
                    double a = (-90.0 + 90.0 * corner + 90.0 * i / 8) * kPi / 180;
                    p.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
                }
            break;
        }
        case Shape::Ellipse:
            for (int i = 0; i < 128; ++i) {
                double a = 2 * kPi * i / 128;
                p.push_back({cx + w / 2 * std::cos(a), cy + h / 2 * std::sin(a)});
            }
            break;
        case Shape::Triangle:
            p = {{cx, top}, {right, bottom}, {left, bottom}};
            break;
        case Shape::Diamond:
            p = {{cx, top}, {right, cy}, {cx, bottom}, {left, cy}};
            break;
        case Shape::Star:
            for (int i = 0; i < 10; ++i) {
                // Even points lie on the full ellipse and odd ones at 45% of it, 36 degrees apart,
                // starting at the top. The side tips reach cos 18 = 0.95 of the half width, so the
                // star does not quite touch the left and right edges.
                double a = (-90.0 + 36.0 * i) * kPi / 180, k = i % 2 ? 0.45 : 1.0;
                p.push_back({cx + w / 2 * k * std::cos(a), cy + h / 2 * k * std::sin(a)});
            }
            break;
        case Shape::Hexagon:
            p = {{left + w / 4, top}, {right - w / 4, top}, {right, cy}, {right - w / 4, bottom}, {left + w / 4, bottom}, {left, cy}};
            break;
    }
    return p;
}

// Distance to the outline, negative inside.
double SignedDistance(const std::vector<Point>& poly, Point q) {
    // Holds the squared distance, so one square root at the end is enough.
    double best = 1e300;
    bool inside = false;
    // j trails i and starts at the last corner, which brings in the closing edge.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[j], b = poly[i];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        // t is where q projects onto the edge, 0 at a and 1 at b. Clamping it makes the nearest
        // end count when the projection falls outside. An edge of no length uses t = 0 instead of
        // dividing by zero.
        double t = len2 > 0 ? ((q.x - a.x) * ex + (q.y - a.y) * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = q.x - (a.x + ex * t), dy = q.y - (a.y + ey * t);
        best = std::min(best, dx * dx + dy * dy);
        // Even-odd test with a ray to the right: each crossing flips the state. The strict
        // comparison on both ends counts a shared corner once and skips level edges, so the
        // division by b.y - a.y never meets zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    const double d = std::sqrt(best);
    return inside ? -d : d;
}

// t = 0 gives a and t = 1 gives b; the result is rounded, so halfway from 0 to 255 is 128.
uint8_t Mix(uint8_t a, uint8_t b, double t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

void DrawLabel(const PictureSpec& spec, std::vector<uint8_t>& rgba) {
    std::vector<std::string> lines(1);
    for (char c : spec.label) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    size_t longest = 0;
    for (auto& l : lines) longest = std::max(longest, l.size());
    // Nothing to draw for an empty label or one made only of line breaks; this also keeps textW
    // positive for the divisions below.
    if (longest == 0) return;
    const int lineHeight = BitmapFont::kHeight + 1;
    // The gap after the last letter is not counted: four letters are 4 * 6 - 1 = 23 wide.
    const int textW = static_cast<int>(longest) * BitmapFont::kAdvance - 1;
    const int textH = static_cast<int>(lines.size()) * lineHeight - 1;
    // The label keeps inside the shape's wide middle part.
    double boxW = 0.8, boxH = 0.4, centreY = 0.5;
    switch (spec.shape) {
        case Shape::Rect:
        case Shape::Round: break;
        case Shape::Ellipse:
        case Shape::Hexagon: boxW = 0.65, boxH = 0.35; break;
        case Shape::Diamond:
        case Shape::Star: boxW = 0.45, boxH = 0.22; break;
        // A triangle is wider near its base, so its label sits below the middle.
        case Shape::Triangle: boxW = 0.45, boxH = 0.22, centreY = 0.68; break;
    }
    // Whole-number scaling keeps the font's pixels square. For four letters on a 64 x 64 rect,
    // 51.2 / 23 gives 2 and 25.6 / 7 gives 3, so the scale is 2. The floor of 1 means a long label
    // can outgrow its box.
    const int scale = std::max(1, std::min(static_cast<int>(spec.width * boxW / textW), static_cast<int>(spec.height * boxH / textH)));
    const int top = static_cast<int>(std::lround(spec.height * centreY)) - textH * scale / 2;
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        const int lineW = static_cast<int>(line.size()) * BitmapFont::kAdvance - 1;
        // Each line is centred by its own width, not by that of the longest line.
        const int left = (spec.width - lineW * scale) / 2;
        const int y0 = top + static_cast<int>(row) * lineHeight * scale;
        for (size_t i = 0; i < line.size(); ++i) {
            const uint8_t* glyph = BitmapFont::Glyph(line[i]);
            const int x0 = left + static_cast<int>(i) * BitmapFont::kAdvance * scale;
            for (int gy = 0; gy < BitmapFont::kHeight; ++gy)
                for (int gx = 0; gx < BitmapFont::kWidth; ++gx) {
                    if (!(glyph[gy] & (0x10 >> gx))) continue;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const int x = x0 + gx * scale + sx, y = y0 + gy * scale + sy;
                            // Cuts off text that runs past the picture, which the minimum scale
                            // allows; without it the index would leave the buffer.
                            if (x < 0 || y < 0 || x >= spec.width || y >= spec.height) continue;
                            uint8_t* px = &rgba[(static_cast<size_t>(y) * spec.width + x) * 4];
                            px[0] = spec.labelColor.r;
                            px[1] = spec.labelColor.g;
                            px[2] = spec.labelColor.b;
                            px[3] = 255;
                        }
                }
        }
    }
}

// libpng calls this with each piece of output; the io pointer is the string registered by
// png_set_write_fn in EncodePng.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
// A string has nothing to flush, but a null callback would make libpng fall back to its own flush,
// which expects a FILE.
void NoFlush(png_structp) {}
}  // namespace

// Names match exactly in lower case; out is left alone when none does.
bool Picture::ParseShape(const std::string& name, Shape& out) {
    static const std::pair<const char*, Shape> kNames[] = {
        {"rect", Shape::Rect},         {"round", Shape::Round},     {"ellipse", Shape::Ellipse}, {"triangle", Shape::Triangle},
        {"diamond", Shape::Diamond}, {"star", Shape::Star}, {"hexagon", Shape::Hexagon},
    };
    for (auto& [n, s] : kNames)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

bool Picture::ChooseColors(const Palette& palette, const std::string& color, PictureSpec& spec, std::string& error) {
    if (color.size() == 7 && color[0] == '#') {
        char* end = nullptr;
        unsigned long v = std::strtoul(color.c_str() + 1, &end, 16);
        // Parsing stops at the first character that is not a hex digit, so anything before the
        // terminator means a bad colour.
        if (*end != '\0') {
            error = "colour must be 0..7 or #RRGGBB: " + color;
            return false;
        }
        spec.fill = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    } else if (color.size() == 1 && color[0] >= '0' && color[0] <= '7') {
        spec.fill = palette.fills[static_cast<size_t>(color[0] - '0')];
    } else {
        error = "colour must be 0..7 or #RRGGBB: " + color;
        return false;
    }
    spec.outline = palette.outline;
    // Weighted brightness from 0 to 1. The "ui" fill 0 (59, 74, 90) comes to about 0.28 and gets
    // the light label; fill 2 (232, 220, 192) comes to about 0.86 and gets the outline colour.
    const double luminance = (0.299 * spec.fill.r + 0.587 * spec.fill.g + 0.114 * spec.fill.b) / 255;
    spec.labelColor = luminance > 0.55 ? palette.outline : palette.light;
    return true;
}

std::vector<uint8_t> Picture::Render(const PictureSpec& spec) {
    const int w = spec.width, h = spec.height;
    // Starts fully transparent, and pixels outside the shape stay so. Width and height must
    // already be positive.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    // A fortieth of the shorter side, at least 2 pixels: 64 gives 2 and 400 gives 10.
    const double thickness = std::max(2.0, std::round(std::min(w, h) / 40.0));
    // The one-pixel inset leaves room for the soft edge.
    const auto poly = Outline(spec.shape, 1, 1, w - 1, h - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = SignedDistance(poly, {x + 0.5, y + 0.5});
            // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside,
            // which smooths the edge.
            const double cover = std::clamp(0.5 - d, 0.0, 1.0);
            // Also keeps the division by cover below from meeting zero.
            if (cover <= 0) continue;
            // The same ramp moved inwards by the outline's thickness. With thickness 2, a pixel at
            // d = -2 has inner 0.5 and cover 1, an even mix of fill and outline.
            const double inner = std::clamp(0.5 - (d + thickness), 0.0, 1.0);
            const double t = inner / cover;  // share of the fill in what is covered
            uint8_t* px = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = Mix(spec.outline.r, spec.fill.r, t);
            px[1] = Mix(spec.outline.g, spec.fill.g, t);
            px[2] = Mix(spec.outline.b, spec.fill.b, t);
            // Partial coverage goes into alpha alone; the colour is not multiplied by it.
            px[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    DrawLabel(spec, rgba);
    return rgba;
}

std::string Picture::EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "picture size and pixels disagree";
        return {};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not start";
        return {};
    }
    std::string out;
    // This and out are built before setjmp, so a jump back from libpng does not skip their
    // construction or destruction.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // With no error handler given, libpng reports a failure by jumping back here, where setjmp
    // then returns non-zero.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng failed to encode";
        return {};
    }
    png_set_write_fn(png, &out, WriteToString, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace placeholder
