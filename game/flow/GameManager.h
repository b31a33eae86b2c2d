#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/Routine.h"

// The app controller and the host object of the game's managers: it starts the game once the
// bundles are loaded and moves the player between the title screen and the chapters.
class GameManager : public engine::Behaviour {
public:
    // Set when the object is created; null before that and once it is destroyed.
    static GameManager* Instance();

    int clickCount = 0;

    void Awake() override;
    void Start() override;

    // The start-up proper, once the bundles are loaded.
    void Init();
    // Install time and the first-start gift.
    void ServerBackInfo();
    void StartMission(int MissionIndex);
    void GoTo(int MissionIndex, bool IsSave);
    void BackToStart();
    void GameTimeScale(float Scale);
    void ShowDebuPanel() { ++clickCount; }

    // Unix seconds now, from the UTC clock.
    static int64_t UnixNow();
    // Set once Init has opened the title screen.
    bool IsStarted() const { return m_Started; }

private:
    static engine::Routine AsyncLoadAssetBunld(engine::Ref<GameManager> self);

    bool m_Started = false;
};

// The one T on the GameManager's object, added on first use; slot caches it for the run (cleared
// when the player is torn down). Without a GameManager: null, or, when a fallback name is given, an
// error and a kept object of that name of its own.
template <class T>
T* GameManagerComponent(engine::PerRun<engine::Ref<T>>& cached, const char* fallbackName = nullptr) {
    engine::Ref<T>& slot = *cached;
    if (slot || !engine::Player::Current()) return slot.get();
    engine::GameObject* host = nullptr;
    if (GameManager* manager = GameManager::Instance()) {
        host = manager->gameObject();
        slot = host->GetComponent<T>();
    } else if (fallbackName) {
        engine::Debug::LogError(std::string(fallbackName) + " used before the GameManager exists");
        host = engine::GameObject::Create(fallbackName);
        engine::GameObject::DontDestroyOnLoad(host);
    } else {
        return nullptr;
    }
    if (!slot) slot = host->AddComponent<T>();
    return slot.get();
}
