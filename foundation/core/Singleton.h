#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/PerRun.h"
#include "engine/core/TypeName.h"

namespace Kestrel::Core {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() = 0;
};

class SingletonCreator {
public:
    // Classes with a private parameterless constructor befriend SingletonCreator.
    template <class T>
    static std::shared_ptr<T> CreateSingleton() {
        if constexpr (requires { new T(); }) {
            std::shared_ptr<T> instance(new T());
            instance->OnSingletonInit();
            return instance;
        } else {
            throw std::runtime_error("缺少构造函数   " + engine::FullTypeName<T>());
        }
    }
};

// One plain object per type, created on first use under the type's lock.
template <class T>
class Singleton : public ISingleton {
public:
    static std::shared_ptr<T> Instance() {
        // A constructor or OnSingletonInit that asks for its own instance would deadlock on mLock.
        if (mCreatingThread.load() == std::this_thread::get_id())
            throw std::logic_error("re-entrant creation of singleton " + engine::FullTypeName<T>());
        std::lock_guard<std::mutex> lock(mLock);
        if (!*mInstance) {
            mCreatingThread = std::this_thread::get_id();
            try {
                *mInstance = SingletonCreator::CreateSingleton<T>();
            } catch (...) {
                mCreatingThread = std::thread::id();
                throw;
            }
            mCreatingThread = std::thread::id();
        }
        return *mInstance;
    }

    // Forgets the instance; the next Instance() creates a new one. Holders of the old one keep it alive.
    virtual void Dispose() { DisposeInstance(); }
    void OnSingletonInit() override {}

    static void DisposeInstance() {
        std::lock_guard<std::mutex> lock(mLock);
        mInstance->reset();
    }

protected:
    Singleton() = default;

private:
    static inline engine::PerRun<std::shared_ptr<T>> mInstance{[] { return std::shared_ptr<T>(); },
                                                               [](std::shared_ptr<T>&) { DisposeInstance(); }};
    static inline std::mutex mLock;
    static inline std::atomic<std::thread::id> mCreatingThread{};
};

}  // namespace Kestrel::Core
