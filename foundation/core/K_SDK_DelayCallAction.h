#pragma once
#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/PerRun.h"

#include "foundation/core/MonoSingleton.h"
#include "foundation/core/NamedRoutines.h"

namespace K_SDK {

// The SDK layer's delayed-call host, with named per-frame actions.
class DelayCallAction : public Kestrel::Core::MonoSingleton<DelayCallAction> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"[DelayCallAction]"};
    using UpdateAction = std::function<void(float)>;

    DelayCallAction() : m_Coroutines(this) {}

    // The host is made by the first Instance().
    void Create() {}

    void AddCoroutine(const std::string& name, engine::Routine task) { m_Coroutines.AddCoroutine(name, std::move(task)); }
    void RemoveCoroutine(const std::string& name) { m_Coroutines.RemoveCoroutine(name); }
    void RemoveAllCoroutine() { m_Coroutines.RemoveAllCoroutine(); }
    bool HasCoroutine(const std::string& name) const { return m_Coroutines.Has(name); }

    template <std::same_as<float> T>
    void DelayStart(T Time, std::function<void()> action) {
        m_Coroutines.DelaySeconds(Time, std::move(action));
    }
    void DelayAction(float Time, std::function<void()> action) { m_Coroutines.DelaySeconds(Time, std::move(action)); }
    void NextFrame(std::function<void()> action) { m_Coroutines.DelayOneFrame(std::move(action)); }

    // Called every frame with the frame's scaled duration, in no defined order. Changes made by a
    // per-frame action during the walk take effect after it, the last change of a name winning.
    void AddUpdateAction(const std::string& name, UpdateAction action);
    void RemoveUpdateAction(const std::string& name);
    void RemoveAllUpdateAction();
    size_t UpdateActionCount() const { return updateActions.size(); }

    void Update() override;

private:
    Kestrel::Core::NamedRoutines m_Coroutines;
    std::map<std::string, UpdateAction> updateActions;

    // Changes asked for during the walk; an empty optional is a removal.
    static inline engine::PerRun<std::map<std::string, std::optional<UpdateAction>>> updateActionsTempDic;
    static inline engine::PerRun<bool> removeAllPending{false};
    static inline engine::PerRun<bool> isRunAction{false};
};

}  // namespace K_SDK
