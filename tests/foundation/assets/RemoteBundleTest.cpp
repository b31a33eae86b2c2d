/*
 * Drives the bundle loader end to end against a loopback HTTP server and real files on disk,
 * checking which copy of "textures" it loads and what it stores afterwards. The fixture packs two
 * versions but lists only the second in the map; each test then arranges the server's replies, the
 * cache with its recorded MD5, and the app's own file. Tests that pick a request type do so before
 * the loader starts, and scripted replies are set before the load that uses them. Results arrive
 * through callbacks while frames are stepped, so tests go through the fixture's helpers. The
 * browser tests reuse the fixture with request kinds that keep downloads in a different cache.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>

#include <filesystem>
#include <memory>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/BundleWebRequest.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "foundation/assets/Asset.h"
#include "foundation/assets/AssetConfig.h"
#include "foundation/assets/AssetRequest_AppRemote.h"
#include "tests/foundation/assets/AssetTestWorld.h"
#include "tests/support/BundleFixtures.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RealTimeSteps.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Kestrel::Asset::Asset;
using Kestrel::Asset::AssetConfig;
using Kestrel::Asset::AssetRequest_AppRemote;
using Kestrel::Asset::AssetRequestEnum;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedReply;
namespace fs = std::filesystem;

namespace {

// The MD5 part of a "<name>_<md5>" bundle file name.
std::string Md5Of(const std::string& fileName) { return fileName.substr(fileName.rfind('_') + 1); }

// Both versions share the bundle name and differ in MD5 and text, so "old" or "new" in the loaded
// asset tells which bytes were used.
class RemoteBundleTest : public testing_support::AssetTestWorld {
protected:
    void SetUp() override {
        AssetTestWorld::SetUp();
        // The server belongs to the fixture object, which the framework creates afresh for each
        // test, so scripts and hit counts do not carry over.
        m_server = std::make_unique<LoopbackHttpServer>();
        *AssetConfig::cdnUrl_AppRemote = m_server->Base();
        *AssetConfig::ShowLog = true;
        // Two versions of one bundle; the map names the second.
        m_old = AddBundle("textures", {{"Readme.txt", "old"}});
        // The old bytes are read before the file goes: from here on they exist only in memory, for
        // tests to put in the cache or send as a wrong reply.
        m_oldBytes = Bytes(PlatformFolder() + "/" + m_old);
        fs::remove(PlatformFolder() + "/" + m_old);
        m_new = AddBundle("textures", {{"Readme.txt", "new"}});
        m_newBytes = Bytes(PlatformFolder() + "/" + m_new);
        SetAbList({m_new});
    }

    static std::string Bytes(const std::string& path) { return engine::ReadFile(path).value(); }
    // The path contains the MD5 suffix, so each version has its own URL and hits are counted per
    // version.
    std::string Remote(const std::string& fileName) const { return "/StreamingAssets/Android/" + fileName; }
    // The cached name has no MD5 in it, so versions replace one another here, and the
    // "md5_textures" preference is the record of which one was stored.
    std::string CacheFile() const { return dataDir() + "/abRes/textures"; }
    void RemoveAppFile() { fs::remove(PlatformFolder() + "/" + m_new); }
    // Writes both halves of the cached state. The assertion returns only from this helper, so
    // after a failed write the calling test carries on without the preference.
    void PutCache(const std::string& bytes, const std::string& md5) {
        ASSERT_TRUE(engine::WriteFileNow(CacheFile(), bytes));
        PlayerPrefs::SetString("md5_textures", md5);
    }

    // Loads "textures" through the loader; true when it loaded, false when it failed.
    bool Load() {
        // A wait that runs out of frames marks the test failed and also gives false. Comparing
        // with exactly 1 rejects a completion that was reported twice.
        int done = 0, failed = 0;
        Asset::LoadABAsync("textures", [&] { ++done; }, [&] { ++failed; });
        EXPECT_TRUE(WaitFor([&] { return done + failed > 0; }));
        return done == 1;
    }
    std::string LoadedText() {
        auto text = Asset::LoadAsset<engine::TextAsset>("textures", "Readme");
        return text ? text->text : "<none>";
    }
    // A fresh loader, as on the next start; the preferences stay.
    void Restart() {
        // Unloading first makes the next Load go back to a source instead of finding the bundle in
        // memory. Some tests call this before any load, so it must also work when nothing is
        // loaded.
        Asset::Unload("textures", true);
        StartLoader();
    }

    std::unique_ptr<LoopbackHttpServer> m_server;
    std::string m_old, m_oldBytes, m_new, m_newBytes;
};

TEST_F(RemoteBundleTest, FirstStartDownloadsAndCachesThenTheNextStartLoadsTheCacheOffline) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    // One good reply is scripted, and the hit count below requires exactly one request.
    m_server->Script(Remote(m_new), {ScriptedReply::Ok(m_newBytes)});
    StartLoader();
    int shown = 0;
    *Asset::OnShowResLoad = [&](bool) { ++shown; };
    // The app's own copy is there, but without a recorded MD5 the copy counts as changed.
    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
    EXPECT_EQ(m_server->Hits(Remote(m_new)), 1u);
    EXPECT_EQ(shown, 1);
    // The file must equal the reply byte for byte and the preference must name its MD5; the
    // offline start below depends on both.
    EXPECT_EQ(Bytes(CacheFile()), m_newBytes);
    EXPECT_EQ(PlayerPrefs::GetString("md5_textures"), Md5Of(m_new));
    EXPECT_TRUE(log().Contains("AssetRequest_AppRemote->开始加载远端AB:" + m_new, LogLevel::Info));
    EXPECT_TRUE(log().Contains("资源保存成功!" + CacheFile(), LogLevel::Info));

    // With the server stopped and the app's file removed, the cache is the one place left that can
    // supply "new".
    m_server->Stop();
    RemoveAppFile();
    Restart();
    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
    EXPECT_TRUE(log().Contains("AssetRequest_AppRemote->开始加载缓存AB:" + CacheFile(), LogLevel::Info));
}

TEST_F(RemoteBundleTest, AChangedMd5DownloadsAgainAndReplacesTheCacheAndItsPreference) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    // The cached copy and its preference agree with each other but are out of date against the
    // map.
    PutCache(m_oldBytes, Md5Of(m_old));
    m_server->Script(Remote(m_new), {ScriptedReply::Ok(m_newBytes)});
    StartLoader();
    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
    // The app's own file also reads "new", so the text alone would not prove a download; the hit
    // count does.
    EXPECT_EQ(m_server->Hits(Remote(m_new)), 1u);
    EXPECT_EQ(Bytes(CacheFile()), m_newBytes);
    EXPECT_EQ(PlayerPrefs::GetString("md5_textures"), Md5Of(m_new));
}

TEST_F(RemoteBundleTest, AnUnchangedCopyIsLoadedWithoutTheNetwork) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    // Each row pairs a starting state with the text and log line that identify the copy chosen.
    struct Case {
        const char* what;
        bool mapMd5;    // the map carries the MD5, and the preference matches it
        bool cache;     // a cache copy exists beside the app's own file
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"recorded MD5, cache copy", true, true, "old", "开始加载缓存AB:"},
        {"recorded MD5, app file only", true, false, "new", "开始加载内部AB:"},
        {"no MD5 in the map, cache copy", false, true, "old", "开始加载缓存AB:"},
        {"no MD5 in the map, app file only", false, false, "new", "开始加载内部AB:"},
    };
    // With no server, a row that tried to download could not load, so success means a local copy
    // was enough.
    m_server->Stop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A bundle missing from the map has no MD5 and is the file of its own name.
        std::string appFile = c.mapMd5 ? m_new : "textures";
        SetAbList(c.mapMd5 ? std::vector<std::string>{m_new} : std::vector<std::string>{});
        // Clears what the previous row left; otherwise the second row would find the first row's
        // cache file and load "old".
        fs::remove(CacheFile());
        PlayerPrefs::DeleteAll();
        // The cache holds another version than the app file, so the test sees which one loaded.
        if (c.cache) {
            // PutCache also writes the preference, so it has to run before the matching MD5 is set
            // below. In the first row the file then holds the old bytes under the new MD5, and
            // "old" is expected: the choice rests on the recorded MD5, not on the file's contents.
            PutCache(m_oldBytes, "");
        }
        if (c.mapMd5) PlayerPrefs::SetString("md5_textures", Md5Of(m_new));
        ASSERT_TRUE(engine::WriteFileNow(PlatformFolder() + "/" + appFile, m_newBytes));
        // Rows one and three expect the same log line, so a line left from an earlier row would
        // hide a failure.
        log().Clear();
        Restart();
        ASSERT_TRUE(Load());
        EXPECT_EQ(LoadedText(), c.text);
        EXPECT_TRUE(log().Contains(std::string("AssetRequest_AppRemote->") + c.line, LogLevel::Info));
    }
}

TEST_F(RemoteBundleTest, FailedOrTamperedDownloadsLoadNothingAndLeaveTheCacheAlone) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    *AssetRequest_AppRemote::timeOut = 1;
    struct Case {
        const char* what;
        ScriptedReply reply;
    };
    std::string tampered = m_newBytes;
    // XOR with a non-zero value is sure to change the byte while the length stays the same, so
    // only a check of the content can notice.
    tampered[tampered.size() / 2] ^= 0x5a;
    // The 500 reply carries the right bytes, so the status must count even when the body is good.
    // The last row is an intact bundle of the wrong version, which only the MD5 comparison can
    // reject.
    const Case cases[] = {
        {"not found", ScriptedReply::Status(404)},
        {"server error", ScriptedReply::Status(500, m_newBytes)},
        {"stalled past the time-out", ScriptedReply::Stall()},
        {"connection reset", ScriptedReply::Reset()},
        {"truncated", ScriptedReply::Ok(m_newBytes.substr(0, m_newBytes.size() / 2))},
        {"tampered", ScriptedReply::Ok(tampered)},
        {"another bundle", ScriptedReply::Ok(m_oldBytes)},
    };
    ExpectError("未能加载成功");
    ExpectError("does not match its MD5");
    ExpectError("download of [" + m_new + "] failed");
    // Without the app's copy, a failed download cannot be covered up by a local load.
    RemoveAppFile();
    StartLoader();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the same cache for each row, so damage done by one row is reported there and
        // does not spill into the next.
        PutCache(m_oldBytes, Md5Of(m_old));
        m_server->Script(Remote(m_new), {c.reply});
        EXPECT_FALSE(Load());
        EXPECT_FALSE(Asset::HasAb("textures"));
        EXPECT_EQ(Bytes(CacheFile()), m_oldBytes);
        EXPECT_EQ(PlayerPrefs::GetString("md5_textures"), Md5Of(m_old));
    }
}

TEST_F(RemoteBundleTest, ADownloadOverTheBundleLimitIsStoppedAndNothingIsCached) {
    ExpectError("未能加载成功");
    ExpectError("does not match its MD5");
    ExpectError("does not have the expected MD5");
    ExpectError("Reply body larger than");
    RemoveAppFile();
    // The browser cache path depends on the full URL and on a hash computed from the MD5 text, so
    // both must match what the loader uses.
    const std::string browserCache = engine::BundleWebRequest::CachePath(m_server->Url(Remote(m_new)),
                                                                         engine::Hash128::Compute(Md5Of(m_new)));
    struct Kind {
        AssetRequestEnum kind;
        const char* checkFailure;
        std::string cache;
    };
    // The two kinds word their check failure differently and store downloads in different places,
    // so each brings its own expectations.
    for (const Kind& k : {Kind{AssetRequestEnum::Remote, "does not match its MD5", CacheFile()},
                          Kind{AssetRequestEnum::Webgl, "does not have the expected MD5", browserCache}}) {
        *AssetConfig::requestType = k.kind;
        StartLoader();
        // Bytes of that size cannot carry the map's MD5: at the limit the download is taken and
        // then fails its check; one byte over, the transfer itself is stopped.
        for (uint64_t size : {engine::bundle::kMaxDownloadBytes, engine::bundle::kMaxDownloadBytes + 1}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(k.kind)) + " " + std::to_string(size));
            log().Clear();
            m_server->Script(Remote(m_new), {ScriptedReply::Unsized(std::string(size, 'b'))});
            EXPECT_FALSE(Load());
            // At the limit, taken is true: the check failure must be logged and the size error
            // must not. One byte more swaps the two.
            bool taken = size <= engine::bundle::kMaxDownloadBytes;
            EXPECT_EQ(log().ContainsAny(k.checkFailure), taken);
            EXPECT_EQ(log().ContainsAny("Reply body larger than"), !taken);
            EXPECT_FALSE(fs::exists(k.cache));
            EXPECT_FALSE(PlayerPrefs::HasKey("md5_textures"));
        }
    }
}

// The map's MD5 may be written in capitals; the download is checked against it all the same.
TEST_F(RemoteBundleTest, AnMd5InCapitalsStillVouchesForTheDownload) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    std::string upper = m_new;
    // Only the part after the last underscore is changed, so the bundle name itself stays in lower
    // case.
    for (size_t i = upper.rfind('_') + 1; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
    // An MD5 made of digits alone would come out unchanged and the test would prove nothing.
    ASSERT_NE(upper, m_new);
    SetAbList({upper});
    RemoveAppFile();
    // The file is requested under the name exactly as the map spells it, capitals included.
    m_server->Script(Remote(upper), {ScriptedReply::Ok(m_newBytes)});
    StartLoader();
    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
    EXPECT_EQ(Bytes(CacheFile()), m_newBytes);
}

// Names become file names in the cache and the app's folder: a name with a path in it is refused
// before anything is fetched or written.
TEST_F(RemoteBundleTest, NamesWithAPathInThemAreRefused) {
    *AssetConfig::requestType = AssetRequestEnum::Remote;
    ExpectError("refused bundle name");
    ExpectError("未能加载成功");
    // Answers every path with success, so a fetch that slipped through would be recorded instead
    // of just failing.
    m_server->HandlePrefix("/", [](const testing_support::SeenRequest&) { return ScriptedReply::Ok("x"); });
    StartLoader();
    for (const std::string name : {"../evil", "sub/evil", "..", "a\\b"}) {
        SCOPED_TRACE(name);
        int done = 0, failed = 0;
        Asset::LoadABAsync(name, [&] { ++done; }, [&] { ++failed; });
        EXPECT_TRUE(WaitFor([&] { return done + failed > 0; }));
        EXPECT_EQ(failed, 1);
    }
    // Gives a late background request real time to arrive before the list of requests is checked.
    testing_support::StepForWallClock(player(), std::chrono::milliseconds(100));
    EXPECT_TRUE(m_server->Requests().empty());
    // Taken from the abRes folder, "../evil" would land beside it in the data folder, and
    // "sub/evil" would create a subfolder inside it.
    EXPECT_FALSE(fs::exists(dataDir() + "/evil"));
    EXPECT_FALSE(fs::exists(dataDir() + "/abRes/sub"));
}

TEST_F(RemoteBundleTest, DeleteCacheABUsesTheLowerCaseNameAndAlwaysSavesThePreferences) {
    StartLoader();
    PutCache(m_newBytes, Md5Of(m_new));
    Asset::DeleteCacheAB("Textures", false);
    EXPECT_FALSE(fs::exists(CacheFile()));
    EXPECT_FALSE(PlayerPrefs::HasKey("md5_textures"));

    // This bundle has no cached copy, yet the value must survive the reload, which shows that the
    // preferences are written out even when there is nothing to delete.
    PlayerPrefs::SetString("unrelated", "kept");
    Asset::DeleteCacheAB("never_downloaded", false);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("unrelated"), "kept");
}

// A suite of its own for the browser kinds, with the set-up unchanged.
class BrowserBundleTest : public RemoteBundleTest {};

TEST_F(BrowserBundleTest, EachKindFetchesFromItsOwnPlace) {
    struct Case {
        AssetRequestEnum kind;
        bool cdn;
        std::string folder;  // where the bundle file must lie
    };
    const Case cases[] = {
        {AssetRequestEnum::Webgl, false, "WebGL"},
        {AssetRequestEnum::Webgl_douyin, false, "WebGL"},
        {AssetRequestEnum::Webgl_weixin, false, "Android"},
        {AssetRequestEnum::Webgl_weixin, true, "Android"},
    };
    // The last row does have a CDN address, but with the server down it too must load from the
    // local file.
    m_server->Stop();
    RemoveAppFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        *AssetConfig::requestType = c.kind;
        *AssetConfig::cdnUrl_AppRemote = c.cdn ? m_server->Base() : "";
        // Empties every platform folder, so the bundle lies only where the row says and a lookup
        // elsewhere finds nothing.
        fs::remove_all(engine::Application::streamingAssetsPath());
        std::string place = engine::Application::streamingAssetsPath() + "/" + c.folder + "/" + m_new;
        ASSERT_TRUE(engine::WriteFileNow(place, m_newBytes));
        Restart();
        ASSERT_TRUE(Load());
        EXPECT_EQ(LoadedText(), "new");
        EXPECT_TRUE(log().Contains("AssetRequest_WebGL->开始加载AB->:textures", LogLevel::Info));
    }
}

TEST_F(BrowserBundleTest, ContentServerDownloadsAreCheckedAndKeptInTheBundleCache) {
    *AssetConfig::requestType = AssetRequestEnum::Webgl;
    RemoveAppFile();
    std::string tampered = m_newBytes;
    tampered[tampered.size() / 3] ^= 0x01;
    // The replies are used in order: the first load gets the damaged bytes, the second the good
    // ones.
    m_server->Script(Remote(m_new), {ScriptedReply::Ok(tampered), ScriptedReply::Ok(m_newBytes)});
    ExpectError("未能加载成功");
    ExpectError("does not have the expected MD5");
    StartLoader();
    EXPECT_FALSE(Load());
    std::string url = m_server->Url(Remote(m_new));
    std::string cached = engine::BundleWebRequest::CachePath(url, engine::Hash128::Compute(Md5Of(m_new)));
    // A rejected download must not be kept, or the second load could take it from the cache; the
    // two hits counted below confirm a fresh fetch.
    EXPECT_FALSE(fs::exists(cached));

    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
    EXPECT_EQ(Bytes(cached), m_newBytes);
    EXPECT_EQ(m_server->Hits(Remote(m_new)), 2u);

    // The app's file was removed at the start, so this load can only be served from the bundle
    // cache.
    m_server->Stop();
    Restart();
    ASSERT_TRUE(Load());
    EXPECT_EQ(LoadedText(), "new");
}

TEST_F(BrowserBundleTest, AMissingLocalFileFails) {
    *AssetConfig::requestType = AssetRequestEnum::Webgl;
    // Without a CDN address this kind reads a local file from the WebGL folder, and this test
    // writes none there.
    AssetConfig::cdnUrl_AppRemote->clear();
    ExpectError("未能加载成功");
    ExpectError("no bundle file at");
    StartLoader();
    EXPECT_FALSE(Load());
}

}  // namespace
