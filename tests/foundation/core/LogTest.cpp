/*
 * Checks when log lines are written and how the build settings behind that choice are loaded. In
 * these cases an info line passes if the "db" value is 500, the stored switch is on or the call
 * itself is forced; warnings and errors pass regardless. Settings are read once and the switch is
 * held in memory, so a test must put both in place before the first log call.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/core/BuildSetting.h"
#include "foundation/core/Log.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

using engine::LogLevel;
using Kestrel::Core::BuildSetting;

namespace {

using testing_support::operator<<;

class Logging : public testing_support::KestrelWorld {};

struct GateCase {
    const char* name;
    std::optional<std::string> buildSet;  // nullopt: no resource
    int forceOpenLog;                     // stored switch; 0 = off
    bool isForce;
    // isForce goes to the untagged call alone, so these two columns differ just in the forcedCall
    // row.
    bool untaggedWrites;
    bool taggedWrites;
};
void CaseDetail(const GateCase& c, std::ostream& os) { os << "force switch " << c.forceOpenLog; }

class InfoGate : public Logging, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InfoGate, InfoLinesFollowBuildAndSwitches) {
    const auto& c = GetParam();
    if (c.buildSet) engine::Resources::SetOverride("BuildSet", *c.buildSet);
    else engine::Resources::SetOverride("BuildSet", "");
    // Stored before BeforeSceneLoad, since a later change would go unnoticed until the property is
    // read.
    engine::PlayerPrefs::SetInt("ForceOpenLog", c.forceOpenLog);
    Log::BeforeSceneLoad();
    // Drops whatever loading has logged, so the checks below see the four calls alone.
    log().Clear();

    if (c.isForce) Log::i("plain", true);
    else Log::i("plain");
    Log::i("Tag", "msg");
    Log::w("warned");
    Log::e("Tag", "failed");

    EXPECT_EQ(log().Contains("plain", LogLevel::Info), c.untaggedWrites);
    EXPECT_EQ(log().Contains("==[Tag]==:  msg", LogLevel::Info), c.taggedWrites);
    EXPECT_TRUE(log().Contains("warned", LogLevel::Warning));
    EXPECT_TRUE(log().Contains("==[Tag]==:  failed", LogLevel::Error));
    ExpectError("failed");
}

// 499 and 501 both stay silent, so 500 is matched exactly and is not a threshold. The switch is on
// for 2 and off for -1, so neither "equals one" nor "not zero" describes it. Unreadable settings
// and a "db" of the wrong type leave info lines off.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfoGate,
    ::testing::Values(GateCase{"dev", R"({"db":500})", 0, false, true, true},
                      GateCase{"release499", R"({"db":499})", 0, false, false, false},
                      GateCase{"release501", R"({"db":501})", 0, false, false, false},
                      GateCase{"forcedCall", R"({"db":0})", 0, true, true, false},
                      GateCase{"switchTwo", R"({"db":0})", 2, false, true, true},
                      GateCase{"switchNegative", R"({"db":0})", -1, false, false, false},
                      GateCase{"missing", std::nullopt, 0, false, false, false},
                      GateCase{"malformed", R"({"db":500,)", 0, false, false, false},
                      GateCase{"wrongType", R"({"db":"500"})", 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Logging, TaggedFormatHasTwoBlanksAfterTheColon) { EXPECT_EQ(Log::Tagged("Tag", "msg"), "==[Tag]==:  msg"); }

TEST_F(Logging, SwitchChangesOnlyWhenThePropertyIsRead) {
    engine::Resources::SetOverride("BuildSet", R"({"db":0})");
    Log::BeforeSceneLoad();
    engine::PlayerPrefs::SetInt("ForceOpenLog", 1);  // behind the app's back
    Log::i("before");
    EXPECT_FALSE(log().ContainsAny("before"));
    // This read is more than a check: it takes the stored 1 into use, and without it "after" would
    // stay silent like "before".
    EXPECT_TRUE(Log::ForceOpenLog());
    Log::i("after");
    EXPECT_TRUE(log().Contains("after", LogLevel::Info));
    Log::SetForceOpenLog(false);
    // The fallback of -5 differs from 0, so a key that was not stored would show up here.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ForceOpenLog", -5), 0);
}

TEST_F(Logging, MalformedBuildSetIsReportedOnceAndGivesDefaults) {
    engine::Resources::SetOverride("BuildSet", "{not json");
    // Five log calls and IsDB need the settings. A failed load has to count as done, or the same
    // report would appear again for later calls.
    for (int i = 0; i < 5; ++i) Log::i("Tag", "line");
    EXPECT_FALSE(BuildSetting::IsDB());
    size_t reports = 0;
    // The comparison adds 1 for each line that starts with the prefix.
    for (auto& line : log().lines()) reports += line.text.rfind("BuildSet:", 0) == 0;
    EXPECT_EQ(reports, 1u);
}

TEST_F(Logging, BuildSetFieldsAndUnknownKeys) {
    engine::Resources::SetOverride(
        "BuildSet", R"({"db":500,"isAppBundle":true,"customArgs":"x","privacyUrl":"p","termsUrl":"t","extra":1})");
    EXPECT_TRUE(BuildSetting::IsDB());
    EXPECT_TRUE(BuildSetting::IsAppBundle());
    EXPECT_EQ(BuildSetting::CustomArgs(), "x");
    EXPECT_EQ(BuildSetting::PrivacyUrl(), "p");
    EXPECT_EQ(BuildSetting::TermsUrl(), "t");
    // Never reloaded during a run.
    engine::Resources::SetOverride("BuildSet", R"({"db":0})");
    EXPECT_TRUE(BuildSetting::IsDB());
}

TEST_F(Logging, DevBuildWithoutLinksKeepsThemEmpty) {
    // Absent members take their defaults and do not fail the load.
    engine::Resources::SetOverride("BuildSet", R"({"db":500})");
    EXPECT_TRUE(BuildSetting::IsDB());
    EXPECT_FALSE(BuildSetting::IsAppBundle());
    EXPECT_TRUE(BuildSetting::PrivacyUrl().empty());
    EXPECT_TRUE(BuildSetting::TermsUrl().empty());
}

}  // namespace
