/*
 * Builds small UI scenes, renders them into an offscreen 160x120 target and checks the pixels that
 * come back. A test places boxes, text or GUI calls, calls Draw to step the world and render one
 * frame, then reads that frame through At, Ink or a full capture. A scene edit reaches the checks
 * only after another Draw, which is why many tests alternate edits and draws. The screenshot test
 * steps the world and lets the headless frontend make the picture, and the last test compares
 * whole captures of one scene drawn with two renderer settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/frontend/Gui.h"
#include "engine/frontend/HeadlessFrontend.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

namespace {

// The tests write their coordinates as literals worked out for this size, such as 80,60 for the
// screen's centre, so changing either number means reworking the probes.
constexpr int kW = 160, kH = 120;
// Besides naming box colours, kBlack is what the probes expect where nothing has been drawn.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

// A 160x120 screen with an unscaled canvas, drawn offscreen. Boxes are placed by their centre in
// screen pixels from the top-left, as the picture is read.
class CanvasRender : public testing_support::TestWorld {
protected:
    // The screen and the offscreen target get the same size, so one canvas unit is one pixel in
    // the frame. If the renderer can't be created, the fatal assertion ends SetUp and gtest skips
    // the test body, so tests may use `offscreen` without a null check.
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kW, kH);
        canvas = RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        std::string error;
        offscreen = engine::OffscreenRenderer::Create(kW, kH, error);
        ASSERT_TRUE(offscreen) << error;
    }
    void TearDown() override {
        // The renderer goes before the base fixture takes the world down. Left to the member's own
        // destruction, it would outlive that teardown.
        offscreen.reset();
        TestWorld::TearDown();
    }

    // Converts from y-down picture coordinates to the y-up anchored position. Under the canvas,
    // `centre` is a screen point: {40, 40} becomes (40 - 80, 60 - 40) = (-40, 20). Under another
    // parent, `centre` is an offset from that parent, still with y down, so {0, 0} sits in its
    // middle. `parent` is dereferenced and must not be null.
    RectTransform* Node(const std::string& name, RectTransform* parent, Vector2 centre, Vector2 size) {
        auto* rt = RectTransform::Create(name, parent->gameObject());
        Vector2 parentCentre = parent == canvas ? Vector2{kW / 2.f, kH / 2.f} : Vector2{0, 0};
        rt->SetAnchoredPosition(parent == canvas ? Vector2{centre.x - parentCentre.x, parentCentre.y - centre.y}
                                                 : Vector2{centre.x, -centre.y});
        rt->SetSizeDelta(size);
        return rt;
    }
    // Adds an Image to a new Node; a null parent means the canvas. Siblings draw in the order they
    // are made, so a later box covers an earlier one.
    Image* Box(const std::string& name, Vector2 centre, Vector2 size, Color color, RectTransform* parent = nullptr) {
        auto* image = Node(name, parent ? parent : canvas, centre, size)->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Steps the world before rendering, so the frame is drawn from a scene that has been updated
    // since the test's last edits.
    void Draw() {
        Step();
        offscreen->DrawFrame();
    }
    Color At(int x, int y) const { return offscreen->PixelAt(x, y); }
    // Compares red, green and blue but not alpha. The default tolerance allows two steps of an
    // 8-bit channel, so a half blend stored as 127 or 128 both match 0.5.
    static bool Close(Color a, Color b, float tolerance = 2.5f / 255) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
    }
    // Pixels with a channel above half within a screen rectangle (top-left origin), as a bitmap.
    std::vector<bool> Ink(int x0, int y0, int w, int h) const {
        // Bits are stored row by row, so two bitmaps of equal size can be compared directly as
        // vectors, whatever part of the screen each came from.
        std::vector<bool> ink;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                Color c = At(x, y);
                ink.push_back(c.r > 0.5f || c.g > 0.5f || c.b > 0.5f);
            }
        return ink;
    }
    static int Count(const std::vector<bool>& bits) {
        int n = 0;
        for (bool b : bits) n += b;
        return n;
    }

    // A plain pointer that the fixture doesn't delete; SetUp makes a new canvas for each test.
    RectTransform* canvas = nullptr;
    std::unique_ptr<engine::OffscreenRenderer> offscreen;
};

// `actual` is evaluated again for the failure message, so it should have no side effects. An
// argument with commas inside braces needs its own parentheses, as in (Color{1, 0.5f, 0.5f}), or
// the preprocessor splits it.
#define EXPECT_COLOR(actual, expected) \
    EXPECT_TRUE(Close(actual, expected)) << "got " << (actual).r << "," << (actual).g << "," << (actual).b
// Pictures are smoothed: a texel's colour bleeds a little into its neighbours'.
#define EXPECT_TEXEL(actual, expected) \
    EXPECT_TRUE(Close(actual, expected, 0.1f)) << "got " << (actual).r << "," << (actual).g << "," << (actual).b

TEST_F(CanvasRender, BoxesLandWhereTheyAreAndLaterSiblingsDrawOnTop) {
    Box("Red", {40, 40}, {40, 20}, kRed);
    Box("Blue", {60, 40}, {20, 20}, kBlue);  // covers the red box's right quarter
    Draw();
    // Red spans x 20..60 and blue 50..70, both y 30..50. The black probes lie just beyond these
    // edges, so a shift of a few pixels or a swapped axis fails; 55,40 lies in the overlap and
    // shows which box is on top.
    struct Case {
        int x, y;
        Color want;
    } cases[] = {
        {21, 31, kRed}, {45, 49, kRed}, {55, 40, kBlue}, {69, 40, kBlue},
        {19, 40, kBlack}, {40, 29, kBlack}, {40, 51, kBlack}, {71, 40, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_COLOR(At(c.x, c.y), c.want);
    }
}

TEST_F(CanvasRender, AMaskClipsItsChildrenAndCanHideItsOwnGraphic) {
    // The frame covers 60..100 by 40..80. The bar is centred in it and would reach 20..140 by
    // 55..65 unclipped, so 58,60 and 125,60 are points the bar covers only without the mask.
    Image* frame = Box("Frame", {80, 60}, {40, 40}, kBlue);
    frame->gameObject()->AddComponent<engine::Mask>();
    Box("Bar", {0, 0}, {120, 10}, kGreen, frame->rectTransform());
    Draw();
    EXPECT_COLOR(At(80, 60), kGreen);
    EXPECT_COLOR(At(62, 60), kGreen);
    EXPECT_COLOR(At(80, 45), kBlue);
    EXPECT_COLOR(At(58, 60), kBlack) << "the bar is clipped at the mask's edge";
    EXPECT_COLOR(At(125, 60), kBlack);

    // Hiding the mask's graphic removes the blue, while the bar still draws inside the frame.
    frame->gameObject()->GetComponent<engine::Mask>()->showMaskGraphic = false;
    Draw();
    EXPECT_COLOR(At(80, 45), kBlack);
    EXPECT_COLOR(At(80, 60), kGreen);

    // showMaskGraphic is still false from the step before, so this looks only at the bar, which
    // now reaches its full width.
    frame->gameObject()->GetComponent<engine::Mask>()->SetEnabled(false);
    Draw();
    EXPECT_COLOR(At(125, 60), kGreen) << "a switched-off mask clips nothing";
}

TEST_F(CanvasRender, AlphaAndTintBlendOverWhatIsBehind) {
    Box("Back", {80, 60}, {100, 60}, kWhite);
    // Half-transparent red over white gives 0.5 * (1, 0, 0) + 0.5 * (1, 1, 1) = (1, 0.5, 0.5).
    Box("Half", {60, 60}, {20, 20}, Color{1, 0, 0, 0.5f});
    Image* tinted = Box("Tinted", {100, 60}, {20, 20}, kWhite);
    // The tint multiplies the image's colour: white times green is green.
    tinted->tint = Color{0, 1, 0, 1};
    Box("Gone", {80, 40}, {10, 10}, Color{0, 0, 0, 0});
    Draw();
    EXPECT_COLOR(At(60, 60), (Color{1, 0.5f, 0.5f}));
    EXPECT_COLOR(At(100, 60), kGreen);
    EXPECT_COLOR(At(80, 40), kWhite);
}

TEST_F(CanvasRender, SpritesKeepTheirOrientationWhenFlippedOrTurned) {
    // Left half red, right half blue.
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 2, 1};
    // The box covers 60..100 by 50..70, so upright each half's middle is 10 pixels from the
    // centre, at x 70 and 90. Turned by 90 degrees it covers 70..90 by 40..80, and the halves'
    // middles move to y 50 and 70.
    struct Case {
        const char* name;
        float degrees;
        Vector2 redAt, blueAt;
    } cases[] = {
        {"upright", 0, {70, 60}, {90, 60}},
        {"half turn", 180, {90, 60}, {70, 60}},
        {"quarter turn", 90, {80, 70}, {80, 50}},  // counter-clockwise: the left side goes down
        {"three quarters", -90, {80, 50}, {80, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = Box(c.name, {80, 60}, {40, 20}, kWhite);
        image->sprite = sprite;
        image->rectTransform()->SetLocalRotationZ(c.degrees);
        // Placed at y 95..105, below the lowest point the turned box reaches (80), so the two
        // pictures never overlap.
        Image* mirrored = Box(std::string(c.name) + " mirrored", {80, 100}, {40, 10}, kWhite);
        mirrored->sprite = sprite;
        mirrored->rectTransform()->SetLocalScale({-1, 1, 1});
        Draw();
        EXPECT_TEXEL(At(static_cast<int>(c.redAt.x), static_cast<int>(c.redAt.y)), kRed);
        EXPECT_TEXEL(At(static_cast<int>(c.blueAt.x), static_cast<int>(c.blueAt.y)), kBlue);
        EXPECT_TEXEL(At(70, 100), kBlue) << "mirrored";
        EXPECT_TEXEL(At(90, 100), kRed) << "mirrored";
        // Both are removed at once, so the next case's probes can't read a picture left from this
        // one.
        engine::GameObject::DestroyImmediate(image->gameObject());
        engine::GameObject::DestroyImmediate(mirrored->gameObject());
    }
}

// An enlarged picture blends between its pixels: a black and a white pixel drawn 100 wide make a
// ramp of greys, not two hard halves, also when mirrored.
TEST_F(CanvasRender, EnlargedPicturesAreSmoothNotStepped) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {0, 0, 0, 255, 255, 255, 255, 255};
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 2, 1};
    for (float xScale : {1.f, -1.f}) {
        SCOPED_TRACE(xScale > 0 ? "upright" : "mirrored");
        Image* image = Box("Ramp", {80, 60}, {100, 20}, kWhite);
        image->sprite = sprite;
        image->rectTransform()->SetLocalScale({xScale, 1, 1});
        Draw();
        // Each texel is 50 pixels wide, with centres at x 55 and 105. A straight blend between
        // those centres passes from 0.1 to 0.9 over about 40 columns, while two hard halves would
        // give none; 20 leaves room for a steeper ramp.
        int greys = 0;
        for (int x = 30; x < 130; ++x)
            if (float r = At(x, 60).r; r > 0.1f && r < 0.9f) ++greys;
        EXPECT_GE(greys, 20) << "pixels between black and white across the picture";
        // Both probes lie outside the texel centres, where there is no second colour to blend
        // with. Mirroring swaps the ends.
        const int blackEnd = xScale > 0 ? 35 : 125, whiteEnd = xScale > 0 ? 125 : 35;
        EXPECT_LT(At(blackEnd, 60).r, 0.1f) << "the black end stays black";
        EXPECT_GT(At(whiteEnd, 60).r, 0.9f) << "the white end stays white";
        engine::GameObject::DestroyImmediate(image->gameObject());
    }
}

TEST_F(CanvasRender, PaintedPixelsShowOnTheNextDraw) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 4;
    // Sixteen RGBA texels with every byte 255: opaque white. On the 40x40 box each texel covers
    // 10x10 pixels, so 65,45 is the middle of the first and 95,45 the middle of the fourth in the
    // top row.
    texture->pixels.assign(4 * 4 * 4, 255);
    Image* image = Box("Paint", {80, 60}, {40, 40}, kWhite);
    image->overrideTexture = texture;
    Draw();
    EXPECT_TEXEL(At(65, 45), kWhite);
    texture->SetPixel(0, 0, kRed);
    Draw();
    EXPECT_TEXEL(At(65, 45), kRed) << "the top-left texel covers the top-left tenth of the box";
    // Byte 12 starts the fourth texel. Clearing its green and blue leaves red and alpha at 255.
    texture->pixels[4 * 3 + 1] = 0;  // written directly: shown after Apply
    texture->pixels[4 * 3 + 2] = 0;
    texture->Apply();
    Draw();
    EXPECT_TEXEL(At(95, 45), kRed);
}

TEST_F(CanvasRender, FilledImagesShowTheirPart) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        // 0 fills from the left or the bottom, 1 from the right or the top.
        int origin;
        float amount;
        std::vector<std::pair<Vector2, bool>> probes;  // point, drawn
    } cases[] = {
        {"left half", Image::FillMethod::Horizontal, 0, 0.5f, {{{65, 60}, true}, {{95, 60}, false}}},
        {"right quarter", Image::FillMethod::Horizontal, 1, 0.25f, {{{97, 60}, true}, {{85, 60}, false}}},
        {"bottom half", Image::FillMethod::Vertical, 0, 0.5f, {{{80, 75}, true}, {{80, 45}, false}}},
        {"top half", Image::FillMethod::Vertical, 1, 0.5f, {{{80, 45}, true}, {{80, 75}, false}}},
        // Clockwise from the bottom: a quarter is the bottom-left quadrant.
        {"radial quarter", Image::FillMethod::Radial360, 0, 0.25f,
         {{{70, 70}, true}, {{90, 70}, false}, {{70, 50}, false}}},
        {"radial three quarters", Image::FillMethod::Radial360, 0, 0.75f,
         {{{70, 70}, true}, {{70, 50}, true}, {{90, 50}, true}, {{90, 70}, false}}},
        {"empty", Image::FillMethod::Horizontal, 0, 0, {{{80, 60}, false}}},
    };
    // The box covers 60..100 by 40..80. A right quarter is therefore x 90..100, drawn at 97 and
    // not at 85, and three quarters clockwise from the bottom leave only the bottom-right quadrant
    // empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = Box(c.name, {80, 60}, {40, 40}, kRed);
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Draw();
        for (auto [p, drawn] : c.probes)
            EXPECT_COLOR(At(static_cast<int>(p.x), static_cast<int>(p.y)), drawn ? kRed : kBlack) << p.x << "," << p.y;
        engine::GameObject::DestroyImmediate(image->gameObject());
    }
}

TEST_F(CanvasRender, TextIsDrawnInsideItsBoxInItsColour) {
    auto* rt = Node("Label", canvas, {80, 60}, {120, 40});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->text = "Hello";
    text->fontSize = 24;
    text->color = kGreen;
    text->alignment = engine::TextAnchor::MiddleCenter;
    Draw();
    // Ink counts bright pixels of any colour, so equal counts for the box and the whole screen
    // mean that none lie outside the box.
    int inside = Count(Ink(20, 40, 120, 40)), total = Count(Ink(0, 0, kW, kH));
    EXPECT_GT(inside, 40);
    EXPECT_EQ(inside, total) << "no ink outside the box";
    // Centred: as much ink left of the middle as right of it, roughly.
    int left = Count(Ink(20, 40, 60, 40)), right = Count(Ink(80, 40, 60, 40));
    EXPECT_NEAR(left, right, (left + right) / 3);
    // Searches for one pixel of nearly full colour instead of probing a fixed point, since glyph
    // shapes depend on the font and their edges may be blended with the background.
    bool green = false;
    for (int y = 40; y < 80 && !green; ++y)
        for (int x = 20; x < 140 && !green; ++x) green = Close(At(x, y), kGreen, 0.05f);
    EXPECT_TRUE(green);

    // text->color stays green, so red can only come from the tag.
    text->text = "<color=#ff0000>Hello</color>";
    Draw();
    bool red = false;
    for (int y = 40; y < 80 && !red; ++y)
        for (int x = 20; x < 140 && !red; ++x) red = Close(At(x, y), kRed, 0.05f);
    EXPECT_TRUE(red) << "a colour tag colours its run";
}

TEST_F(CanvasRender, ChineseAndKoreanAreDrawnWithTheirOwnGlyphs) {
    // One character per box; a character the font lacks is drawn as its missing-glyph box.
    const char* chars[] = {"汉", "字", "한", "글", "\xEE\x80\x80" /* U+E000, in no font */};
    std::vector<std::vector<bool>> ink;
    for (int i = 0; i < 5; ++i) {
        // Five cells of 32 pixels fill the 160-pixel width. Whole-pixel spacing puts each
        // character at the same place within its cell, so the bitmaps can be compared pixel for
        // pixel.
        auto* rt = Node("C" + std::to_string(i), canvas, {16.f + 32 * i, 60}, {32, 32});
        auto* text = rt->gameObject()->AddComponent<engine::Text>();
        text->text = chars[i];
        text->fontSize = 24;
        text->alignment = engine::TextAnchor::MiddleCenter;
    }
    Draw();
    for (int i = 0; i < 5; ++i) ink.push_back(Ink(32 * i, 44, 32, 32));
    // The fifth bitmap is the missing-glyph reference and is left out of the loop. The inner loop
    // compares each pair of real characters once, which would catch one glyph standing in for
    // several.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(chars[i]);
        EXPECT_GT(Count(ink[i]), 20) << "drawn";
        EXPECT_NE(ink[i], ink[4]) << "not the missing-glyph box";
        for (int j = 0; j < i; ++j) EXPECT_NE(ink[i], ink[j]) << "differs from " << chars[j];
    }
}

TEST_F(CanvasRender, GuiBoxesAndButtonsDrawOverTheCanvas) {
    Box("Under", {80, 60}, {160, 120}, kBlue);
    auto id = engine::Gui::AddHandler([] {
        engine::Gui::Box({10, 10, 40, 20}, "", {kRed, kWhite, 15, engine::TextAnchor::UpperLeft});
        // Set after the Box call, so the box keeps plain pixel coordinates while the button's are
        // doubled.
        engine::Gui::SetMatrix({2, 2});
        engine::Gui::Button({40, 20, 20, 10}, "");  // 80,40 .. 120,60 in pixels
    });
    Draw();
    EXPECT_COLOR(At(30, 20), kRed);
    EXPECT_COLOR(At(5, 5), kBlue);
    Color button = At(100, 50);
    // The button is drawn with its default look, so the test asks only that it isn't the blue
    // behind it.
    EXPECT_FALSE(Close(button, kBlue)) << "the button is drawn";
    EXPECT_COLOR(At(125, 50), kBlue);
    engine::Gui::RemoveHandler(id);
    Draw();
    EXPECT_COLOR(At(30, 20), kBlue);
}

TEST_F(CanvasRender, HeadlessScreenshotIsAPngOfTheScreen) {
    Box("Red", {40, 40}, {40, 20}, kRed);
    // Only a step is needed: SaveScreenshot doesn't use the fixture's offscreen renderer.
    Step();
    std::string path = dataDir() + "/shot.png", error;
    engine::HeadlessFrontend headless;
    ASSERT_TRUE(headless.SaveScreenshot(path, error)) << error;
    auto bytes = engine::ReadFile(path);
    ASSERT_TRUE(bytes);
    engine::PngImage png;
    ASSERT_TRUE(engine::DecodePng(*bytes, png, error)) << error;
    ASSERT_EQ(png.width, kW);
    ASSERT_EQ(png.height, kH);
    // Byte offsets of pixels 40,40 and 100,100 in row-major RGBA: (40 * 160 + 40) * 4 = 25760 and
    // (100 * 160 + 100) * 4 = 64400. The size assertions above must come first, as these offsets
    // hold only for a 160x120 picture.
    size_t red = (40u * kW + 40u) * 4, black = (100u * kW + 100u) * 4;
    EXPECT_EQ((std::vector<uint8_t>(png.rgba.begin() + red, png.rgba.begin() + red + 4)),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(png.rgba.begin() + black, png.rgba.begin() + black + 4)),
              (std::vector<uint8_t>{0, 0, 0, 255}));

    // A regular file stands where the path needs a directory, so the write has to fail and report
    // it through `error`.
    ASSERT_TRUE(engine::WriteFileNow(dataDir() + "/file", "x"));
    EXPECT_FALSE(headless.SaveScreenshot(dataDir() + "/file/shot.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace

namespace {
// An 8x8 picture of distinct colours; every pixel's alpha is `alpha`.
std::shared_ptr<engine::Texture2D> Pattern(uint8_t alpha) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 8;
    std::vector<uint8_t> pixels;
    // The largest values are 7 * 31 = 217 and 7 * 29 = 203, so nothing wraps in a byte and each x,
    // y pair has its own colour.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 31), static_cast<uint8_t>(y * 29), 200, alpha});
    texture->pixels = std::move(pixels);
    return texture;
}

// Gives the same pattern, but loaded from PNG data instead of assigned pixels. The encode check is
// an EXPECT because gtest's fatal assertions need a function returning void.
std::shared_ptr<engine::Texture2D> Decoded(uint8_t alpha) {
    engine::PngImage image;
    image.width = image.height = 8;
    image.rgba = Pattern(alpha)->pixels.vector();
    std::string png, error;
    EXPECT_TRUE(engine::EncodePng(image, png, error)) << error;
    return engine::Texture2D::FromPicture(std::make_shared<const std::string>(png), "Decoded", 8, 8);
}
}  // namespace

// Opaque pictures are copied without blending only where that cannot show: upright, at full
// alpha. Whatever is copied so, and whatever an opaque picture hides, the picture is the one
// blending every picture gives, byte for byte.
TEST_F(CanvasRender, OpaquePicturesCopyUnblendedToTheSamePicture) {
    offscreen->canvas().clearColor = kBlue;
    Box("Backdrop", {80, 60}, {150, 110}, {0.2f, 0.6f, 0.3f, 1});  // the clear shows around it
    struct Case {
        const char* name;
        std::shared_ptr<engine::Texture2D> texture;
        Color color;
        float turn;
        // What CopiedUnblended should answer for the texture. The alpha of 254 is one step below
        // opaque and must already count as translucent.
        bool unblended;
    } cases[] = {
        {"opaque", Pattern(255), kWhite, 0, true},
        {"opaque, tinted", Pattern(255), {0.5f, 1, 0.25f, 1}, 0, true},
        {"opaque, faded", Pattern(255), {1, 1, 1, 0.5f}, 0, false},
        {"opaque, turned", Pattern(255), kWhite, 30, false},
        {"translucent", Pattern(128), kWhite, 0, false},
        {"decoded opaque", Decoded(255), kWhite, 0, true},
        {"decoded translucent", Decoded(254), kWhite, 0, false},
    };
    int slot = 0;
    for (const Case& c : cases) {
        // Four to a row in cells 40 wide and 60 high: slot 5 is centred at 60,90. The picture
        // turned by 30 degrees is about 33 pixels across, so it still stays clear of its
        // neighbours.
        Image* image = Box(c.name, {20.f + static_cast<float>(slot % 4) * 40, 30.f + static_cast<float>(slot / 4) * 60},
                           {24, 24}, c.color);
        image->overrideTexture = c.texture;
        if (c.turn != 0) image->rectTransform()->SetLocalRotationZ(c.turn);
        ++slot;
    }
    // Draws the scene twice, first with blending throughout and then with copying allowed. It
    // leaves copying on and that frame as the last one drawn, which the CopiedUnblended checks
    // after it rely on.
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        offscreen->canvas().copyOpaqueUnblended = false;
        Draw();
        const engine::PngImage blended = offscreen->Capture();
        offscreen->canvas().copyOpaqueUnblended = true;
        Draw();
        EXPECT_TRUE(blended.rgba == offscreen->Capture().rgba) << "the same picture, byte for byte";
    };
    compare("pictures side by side");
    EXPECT_COLOR(At(1, 1), kBlue);
    for (const Case& c : cases) EXPECT_EQ(offscreen->canvas().CopiedUnblended(*c.texture), c.unblended) << c.name;

    // Written pixels are looked at again: a translucent one makes the picture blend.
    cases[0].texture->SetPixel(3, 3, {1, 0, 0, 0.5f});
    compare("a pixel painted translucent");
    EXPECT_FALSE(offscreen->canvas().CopiedUnblended(*cases[0].texture));

    // An opaque picture on half pixels, over a box inside its bounds.
    Box("UnderHalf", {80, 60}, {100, 40}, kRed);
    Image* half = Box("Half", {80.5f, 60.5f}, {101, 41}, kWhite);
    half->overrideTexture = Pattern(255);
    compare("a picture on half pixels");
    // Taken out of the later draws, though it keeps its place among the canvas's children.
    half->gameObject()->SetActive(false);

    // A picture over the whole screen: what is under it shows through a translucent one, and an
    // opaque one hides it.
    Image* cover = Box("Cover", {80, 60}, {160, 120}, kWhite);
    cover->overrideTexture = Pattern(250);
    // Index 3 puts the cover above the backdrop and the first two pictures and below the rest, so
    // one draw has pictures both under and over it. This depends on the order in which the boxes
    // were made.
    cover->rectTransform()->SetSiblingIndex(3);
    // At alpha 250 what lies beneath adds at most 5 steps of 255 to a channel, a difference that
    // the exact comparison sees but Close might miss in part.
    compare("a translucent picture over the screen");
    cover->overrideTexture = Pattern(255);
    compare("an opaque picture over the screen");
    EXPECT_TRUE(offscreen->canvas().CopiedUnblended(*cover->overrideTexture));
}
