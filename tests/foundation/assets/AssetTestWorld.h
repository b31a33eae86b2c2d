#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tests/foundation/KestrelWorld.h"

namespace testing_support {

// A world with a streaming-assets folder to pack small bundles into, and a host for routines.
class AssetTestWorld : public KestrelWorld {
protected:
    struct Host : engine::Behaviour {};

    void SetUp() override;

    std::string PlatformFolder() const;
    // Packs a bundle into the platform folder; returns its "<name>_<md5>" file name.
    std::string AddBundle(const std::string& name, const std::map<std::string, std::string>& files);
    // The "abmd5" resource the loader will read.
    void SetAbList(const std::vector<std::string>& fileNames);
    // Runs the loader's start-up to its end.
    void StartLoader();
    // Steps frames (pausing briefly for the background loads) until cond holds.
    bool WaitFor(const std::function<bool()>& cond, uint64_t maxFrames = 5000);
    engine::RoutineHandle Run(engine::Routine routine);
    bool Running(engine::RoutineHandle handle);

    Host* m_host = nullptr;
};

}  // namespace testing_support
