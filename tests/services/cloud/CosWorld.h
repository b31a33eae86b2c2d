/*
 * Builds the fixture on which cloud-save tests run: a loopback cloud over a temporary store, and
 * settings that point the time sources, key services and object store at it. SetUp creates the
 * cloud before its address is used in the settings, and TearDown destroys it before the base world
 * goes. Tests can change save files with Write, step the player with Wait until a condition holds,
 * then compare Read, Tree or CosEvents with what they expect.
 */
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FileIO.h"
#include "engine/core/Resources.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/cloud/CosMgr.h"
#include "services/cloud/CosSetting.h"
#include "services/cloud/CosZipUtil.h"
#include "tests/services/sdk/SdkWorld.h"
#include "tests/support/LoopbackCosCloud.h"
#include "tests/support/RealTimeSteps.h"

namespace testing_support {

// A world whose cloud save talks to the loopback cloud with throw-away settings.
class CosWorld : public SdkWorld {
protected:
    // The cloud is built with this word and key, and SetUp gives the client the same pair through
    // CosSetting and the credential resource, so both ends agree.
    static constexpr const char* kWord = "test-word";
    static constexpr const char* kKey = "0123456789abcdef";

    void SetUp() override {
        // The base must run first: it clears the time sources, which would wipe the ones set
        // below.
        SdkWorld::SetUp();
        cloud = std::make_unique<LoopbackCosCloud>(kWord, kKey, storeDir.path());
        engine::Resources::SetOverride("KSDK/CredentialKey", kKey);
        K_SDK::TimeSourceSetting time;
        for (auto kind : {K_SDK::TimeSourceKind::EndpointCn, K_SDK::TimeSourceKind::EndpointInt,
                          K_SDK::TimeSourceKind::StoreLog})
            time.source(kind).url = cloud->Base();
        time.allowPlainHttp = true;
        K_SDK::TimeSourceSetting::Set(time);
        CosSetting s;
        s.mainlandBucket = "mainland-1";
        s.hkBucket = "pelmix-hk-1";
        s.pelmixBucket = "pelmix-cn-1";
        s.mainlandKeyService = cloud->Base() + "/cos/tmpkey";
        s.hkKeyService = cloud->Base() + "/hk/cos/tmpkey";
        s.pelmixKeyService = cloud->Base() + "/pelmix/cos/tmpkey";
        s.objectStoreUrl = cloud->StoreUrlTemplate();
        s.credentialWord = kWord;
        s.transferTimeout = 1;
        s.allowPlainHttp = true;
        CosSetting::Set(s);
        platform::AnalyticsSdk::Reset();
        platform::AnalyticsSdk::Get().Init("app", "channel", "");
    }
    void TearDown() override {
        cloud.reset();
        SdkWorld::TearDown();
    }

    CosMgr& mgr() { return *CosMgr::Instance(); }
    bool Wait(const std::function<bool()>& cond, int ms = 15000) {
        return StepUntilWallClock(player(), cond, std::chrono::milliseconds(ms));
    }
    // The cloud-save failure events, as key=value.
    std::vector<std::string> CosEvents() const {
        std::vector<std::string> out;
        for (const auto& e : platform::AnalyticsSdk::Get().events())
            if (e.id == "cos_exc")
                for (const auto& [k, v] : e.parameters.items()) out.push_back(k);
        return out;
    }

    std::string Root() const { return dataDir(); }
    // Straight to the disk and back: the save writer's waiting changes land first.
    void Write(const std::string& rel, const std::string& bytes) {
        // Without this flush a change still waiting in the save writer could land later and
        // overwrite the bytes written here.
        engine::FlushFileWrites();
        std::filesystem::path p = std::filesystem::path(Root()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::optional<std::string> Read(const std::string& rel) const {
        engine::FlushFileWrites();
        std::ifstream in(std::filesystem::path(Root()) / rel, std::ios::binary);
        // A file that cannot be opened gives nullopt, which keeps a missing file apart from an
        // empty one, whose answer is an empty string.
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The save files and the data folder, with their bytes.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Root())) {
            std::string rel = std::filesystem::relative(e.path(), Root()).string();
            const auto& saves = CosZipUtil::SaveFileNames();
            // rfind at position 0 tests for a prefix: kestrel/a passes, while old/kestrel/a is
            // left out unless that whole relative path is a listed save name.
            bool save = rel.rfind("kestrel/", 0) == 0 || rel.rfind("Backup/", 0) == 0 ||
                        std::find(saves.begin(), saves.end(), rel) != saves.end();
            if (!save || !e.is_regular_file()) continue;
            out[rel] = *Read(rel);
        }
        return out;
    }

    // Declared before cloud because members are destroyed in reverse order: the folder then
    // outlives the cloud that uses it, even when TearDown is not reached.
    TempDir storeDir;
    std::unique_ptr<LoopbackCosCloud> cloud;
};

}  // namespace testing_support
