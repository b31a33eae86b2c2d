#include <gtest/gtest.h>

#include "engine/core/UrlLauncher.h"

namespace {

// Only a plain https address reaches the browser; the rest is refused before anything starts.
TEST(UrlLauncher, AcceptsOnlyPlainHttpsAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://store.example/app?id=1", true}, {"http://store.example/app", false}, {"https://", false},
        {"file:///etc/passwd", false},            {"https://a b", false},              {"https://a\nb", false},
        {"--help", false},                        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::UrlLauncher::Acceptable(c.url), c.ok) << c.url;
    EXPECT_FALSE(engine::UrlLauncher::Open("http://store.example/app"));
}

}  // namespace
