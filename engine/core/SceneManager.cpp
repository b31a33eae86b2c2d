/*
 * Keeps a table of named scene builders and turns each load request into a job on the main-thread
 * queue, returning an operation that a routine can wait on until the builder has run.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"

namespace engine {

namespace {
class SceneLoad : public AsyncOperation {
public:
    bool isDone() const override { return done; }
    bool done = false;
};

std::map<std::string, std::function<void()>>& Scenes() {
    static PerRun<std::map<std::string, std::function<void()>>> scenes;
    return *scenes;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, std::function<void()> build) {
    Scenes()[name] = std::move(build);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        Debug::LogError("SceneManager: no scene named '" + name + "'");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    // The job holds its own copy of the builder, so registering the name again before the job runs
    // does not change this load.
    MainThreadQueue::Enqueue([load, build = it->second, mode] {
        if (mode == LoadSceneMode::Single && Player::Current())
            Player::Current()->LoadScene(build);
        else
            build();
        load->done = true;
    });
    return load;
}

}  // namespace engine
