/*
 * Checks the placeholder picture code from rendered pixels up to the finished tool. The first
 * tests build a PictureSpec, render it, and inspect either the raw RGBA buffer or the PNG after
 * decoding it again with libpng. The fixture tests work on files in a temporary directory: they
 * compare the bytes written by separate runs and by batch mode, then feed bad arguments to
 * ArtTool::Run and expect status 2, a message and no output.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "tests/tools/RunTool.h"
#include "tools/placeholder/ArtTool.h"
#include "tools/placeholder/Picture.h"

using placeholder::ArtTool;
using placeholder::Palette;
using placeholder::Picture;
using placeholder::PictureSpec;
using placeholder::Rgb;
using placeholder::Shape;

namespace {

// Pixels are stored row by row, four bytes each. At width 120, pixel (60, 40) starts at (40 * 120
// + 60) * 4 = 19440. The accessors do no range check, and a failed decode leaves the size at zero,
// so a test must assert the size before it reads pixels.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Rgb rgb(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

// Uses libpng's simplified API, which needs a zeroed png_image with its version set. The first
// call reads the header; the format must be set before PNG_IMAGE_SIZE can give the buffer size for
// the second call. Either failure returns a picture of zero size, never partly decoded pixels.
Decoded DecodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

// PNG stores integers with the most significant byte first, so bytes 0, 0, 0, 120 give 120. Going
// through uint8_t keeps a negative char from spreading its sign into the higher bits. The caller
// makes sure that four bytes are there.
uint32_t BigEndian(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint8_t(s[at + 3]);
}

// The palette name must exist, since the result of Find is dereferenced unchecked. ChooseColors
// fills in the spec's colours, including the label colour that a later test reads.
PictureSpec Spec(Shape shape, int w, int h, const std::string& palette, const std::string& color, std::string label) {
    PictureSpec spec;
    spec.width = w;
    spec.height = h;
    spec.shape = shape;
    std::string error;
    EXPECT_TRUE(Picture::ChooseColors(*Palette::Find(palette), color, spec, error)) << error;
    spec.label = std::move(label);
    return spec;
}

TEST(PlaceholderArt, PngHeaderAndPixelsRoundTrip) {
    // The empty label keeps text off the middle of the picture, where the fill is sampled below.
    PictureSpec spec = Spec(Shape::Rect, 120, 80, "1", "0", "");
    std::string error;
    std::string png = Picture::EncodePng(spec.width, spec.height, Picture::Render(spec), error);
    ASSERT_FALSE(png.empty()) << error;
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so all the fixed offsets
    // below are in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The width follows the signature (8), the chunk length (4) and the chunk type (4), which puts
    // it at offset 16. The height is four bytes later.
    EXPECT_EQ(BigEndian(png, 16), 120u);
    EXPECT_EQ(BigEndian(png, 20), 80u);
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 6);  // RGBA
    // A stored modification time would make the bytes differ from run to run.
    EXPECT_EQ(png.find("tIME"), std::string::npos);

    Decoded d = DecodePng(png);
    ASSERT_EQ(d.width, 120);
    EXPECT_EQ(d.rgb(60, 40), Palette::Find("1")->fills[0]);
    EXPECT_EQ(d.alpha(60, 40), 255);
    EXPECT_EQ(d.rgb(2, 40), Palette::Find("1")->outline);  // the thin outline inside the edge
    EXPECT_EQ(d.rgb(10, 40), Palette::Find("1")->fills[0]);
}

TEST(PlaceholderArt, ShapesLeaveTheirCornersClear) {
    for (Shape shape : {Shape::Round, Shape::Ellipse, Shape::Triangle, Shape::Diamond, Shape::Star, Shape::Hexagon}) {
        SCOPED_TRACE(static_cast<int>(shape));
        PictureSpec spec = Spec(shape, 100, 100, "2", "1", "");
        auto rgba = Picture::Render(spec);
        // Alpha is the fourth byte of a pixel. For (99, 99) the index is 9999 * 4 + 3 = 39999, the
        // last byte of the buffer. The opaque sample at (50, 60) lies just below the centre, where
        // each of these shapes is filled.
        EXPECT_EQ(rgba[3], 0);                       // top left
        EXPECT_EQ(rgba[(99 * 100 + 99) * 4 + 3], 0);  // bottom right
        EXPECT_EQ(rgba[(60 * 100 + 50) * 4 + 3], 255);
    }
}

TEST(PlaceholderArt, LabelContrastsWithItsFill) {
    struct Case {
        const char* color;
        // Says which palette colour the label should take: the outline colour when true, the light
        // one when false.
        bool darkLabel;
    } cases[] = {{"4", false}, {"6", true}};  // chapter 1: dark wood, pale cream
    const Palette& p = *Palette::Find("1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        PictureSpec spec = Spec(Shape::Rect, 200, 100, "1", c.color, "Bread");
        const Rgb expected = c.darkLabel ? p.outline : p.light;
        EXPECT_EQ(spec.labelColor, expected);
        auto rgba = Picture::Render(spec);
        int labelPixels = 0;
        // The scan stays away from the edges because the outline has the same colour as a dark
        // label and would be counted too. Only exact matches count, so blended pixels at the
        // letters' edges are left out.
        for (int y = 20; y < 80; ++y)
            for (int x = 10; x < 190; ++x) {
                const uint8_t* px = &rgba[(static_cast<size_t>(y) * 200 + x) * 4];
                labelPixels += Rgb{px[0], px[1], px[2]} == expected;
            }
        EXPECT_GT(labelPixels, 200);
    }
}

class PlaceholderArtTool : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST_F(PlaceholderArtTool, SameInputGivesTheSameBytesFromEveryPath) {
    const std::vector<std::string> args = {"--size", "96x64", "--shape", "star", "--palette", "3",
                                           "--color", "1", "--label", "Key"};
    // Puts a different --out before the same arguments, so the runs differ in nothing but the file
    // name.
    auto with = [&](const std::string& out) {
        auto a = args;
        a.insert(a.begin(), {"--out", out});
        return a;
    };
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_art", with(Path("a.png"))), 0);
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_art", with(Path("b.png"))), 0);
    std::ofstream(Path("list.json")) << R"([{"name": "Key", "size": [96, 64], "shape": "star", "palette": "3",
                                              "color": "1", "label": "Key"}])";
    // Batch mode names each file after its entry, so this one writes Key.png into the same
    // directory.
    ASSERT_EQ(tools_test::RunTool("kestrel_placeholder_art", {"--batch", Path("list.json"), "--out-dir", dir.path()}), 0);
    const std::string a = tools_test::ReadAll(Path("a.png"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, tools_test::ReadAll(Path("b.png")));
    EXPECT_EQ(a, tools_test::ReadAll(Path("Key.png")));
    EXPECT_EQ(DecodePng(a).height, 64);
}

TEST_F(PlaceholderArtTool, BadRequestsFailWithAMessageAndWriteNothing) {
    std::ofstream(Path("escape.json")) << R"([{"name": "../escape", "size": [8, 8]}])";
    std::ofstream(Path("object.json")) << R"({"name": "x"})";
    std::ofstream(Path("nosize.json")) << R"([{"name": "x", "size": [8]}])";
    const std::string out = Path("out.png");
    // One table covers bad values, unknown or incomplete options, a stray argument, a missing
    // output and unusable batch lists. The palette, colour and spelling cases keep a valid size so
    // that the size is not what fails.
    const std::vector<std::vector<std::string>> cases = {
        {"--out", out, "--size", "64x64", "--shape", "blob"},
        {"--out", out, "--size", "0x64"},
        {"--out", out, "--size", "5000x64"},
        {"--out", out, "--size", "64"},
        {"--out", out, "--size", "64x64", "--palette", "6"},
        {"--out", out, "--size", "64x64", "--color", "8"},
        {"--out", out, "--size", "64x64", "--color", "#GG0000"},
        {"--out", out, "--size", "64x64", "--colour", "1"},
        {"--out", out, "--size"},
        {"--out", out, "stray"},
        {"--size", "64x64"},
        {"--batch", Path("escape.json"), "--out-dir", dir.path()},
        {"--batch", Path("object.json"), "--out-dir", dir.path()},
        {"--batch", Path("nosize.json"), "--out-dir", dir.path()},
        {"--batch", Path("missing.json"), "--out-dir", dir.path()},
        {"--batch", Path("escape.json")},
    };
    for (const auto& args : cases) {
        // The tool's code is called in this process because RunTool sends standard error to
        // /dev/null, and the message must be seen here.
        std::ostringstream err;
        std::string line;
        for (auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(ArtTool::Run(args, err), 2);
        EXPECT_FALSE(err.str().empty());
    }
    // The single-picture cases share one output path, so one look after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(out));
    // Joined to the output directory, the name "../escape" would land in its parent.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../escape.png"));
}

}  // namespace
