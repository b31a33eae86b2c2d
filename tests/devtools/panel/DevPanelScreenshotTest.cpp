// The panel and the log viewer drawn over the title screen, through the app's command line.
#include <gtest/gtest.h>

#include <string>

#include "app/AppMain.h"
#include "engine/bundle/PngCodec.h"
#include "engine/core/FileIO.h"
#include "tests/support/TestWorld.h"

namespace {

std::optional<engine::PngImage> Shot(const std::string& walk, const std::string& dir) {
    std::string file = dir + "/" + walk + ".png";
    std::vector<std::string> args{"--headless", "--data", dir + "/data-" + walk, "--screenshot", file};
    if (walk.empty()) {
        args.insert(args.end(), {"--frames", "60"});
    } else {
        args.insert(args.end(), {"--walkthrough", testing_support::SourceDir() + "/content/walkthroughs/dev/" + walk + ".walk"});
    }
    if (app::AppMain(args, testing_support::BuildDir() + "/app") != 0) return std::nullopt;
    auto bytes = engine::ReadFile(file);
    engine::PngImage png;
    std::string error;
    if (!bytes || !engine::DecodePng(*bytes, png, error)) return std::nullopt;
    return png;
}

// The share of pixels in the top-left corner that differ between two pictures.
double CornerDifference(const engine::PngImage& a, const engine::PngImage& b) {
    int differ = 0, total = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 200; ++x) {
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            ++total;
            if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++differ;
        }
    return static_cast<double>(differ) / total;
}

TEST(DevPanelScreens, PanelAndViewerAreDrawnOverTheTitle) {
    testing_support::TempDir dir;
    auto title = Shot("", dir.path());
    auto panel = Shot("Panel", dir.path());
    auto viewer = Shot("LogViewer", dir.path());
    ASSERT_TRUE(title && panel && viewer);
    ASSERT_EQ(title->width, panel->width);
    // The root page's column of entries covers the top-left corner.
    EXPECT_GT(CornerDifference(*title, *panel), 0.5);
    EXPECT_GT(CornerDifference(*panel, *viewer), 0.3);
}

}  // namespace
