/*
 * Gives bundle tests their files, their bundle list and a running loader. Bundles are packed and
 * listed first, then StartLoader drives the start-up routine on m_host by stepping frames, and
 * WaitFor keeps stepping until a load has reported back.
 */
#include "tests/foundation/assets/AssetTestWorld.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "foundation/assets/Asset.h"
#include "tests/support/BundleFixtures.h"

namespace testing_support {

void AssetTestWorld::SetUp() {
    KestrelWorld::SetUp();
    m_host = engine::GameObject::Create("TestHost")->AddComponent<Host>();
}

std::string AssetTestWorld::PlatformFolder() const { return engine::Application::streamingAssetsPath() + "/Android"; }

std::string AssetTestWorld::AddBundle(const std::string& name, const std::map<std::string, std::string>& files) {
    return PackBundle(dataDir() + "/content", PlatformFolder(), name, files);
}

void AssetTestWorld::SetAbList(const std::vector<std::string>& fileNames) {
    std::string list;
    // The first name gets no comma before it: a and b give "a,b", and an empty vector gives an
    // empty list.
    for (const auto& name : fileNames) list += (list.empty() ? "" : ",") + name;
    engine::Resources::SetOverride("abmd5", list);
}

void AssetTestWorld::StartLoader() {
    auto handle = Run(Kestrel::Asset::Asset::Init());
    ASSERT_TRUE(StepUntil([&] { return !Running(handle); }, 60));
    ASSERT_TRUE(*Kestrel::Asset::Asset::_Loader);
}

bool AssetTestWorld::WaitFor(const std::function<bool()>& cond, uint64_t maxFrames) {
    // cond is tried first, so the pause falls on frames that still wait. PauseBriefly has to
    // return false, or the wait would end early.
    return StepUntil([&] { return cond() || PauseBriefly(); }, maxFrames);
}

engine::RoutineHandle AssetTestWorld::Run(engine::Routine routine) { return m_host->StartCoroutine(std::move(routine)); }

bool AssetTestWorld::Running(engine::RoutineHandle handle) { return player().routines().IsRunning(handle); }

}  // namespace testing_support
