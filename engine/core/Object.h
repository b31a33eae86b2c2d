/*
 * Lets code keep handles to objects that may be destroyed meanwhile. An Object shares its
 * ObjectLife block with its Ref handles, which keep the block, not the object, in existence and
 * check its flag on access.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Liveness block shared by an object and every handle to it.
struct ObjectLife {
    class Object* object = nullptr;
    bool alive = true;
};

// Base of everything that lives in the world and can be destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    // A copy would share the id and the life block, so destroying one object would kill the
    // handles of the other.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return m_id; }
    bool IsDestroyed() const { return !m_life->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return m_life; }

protected:
    // Handles read null from here on, even while the object is still in memory.
    void MarkDestroyed() { m_life->alive = false; }
    friend class Player;
    friend class GameObject;

private:
    uint64_t m_id;
    std::shared_ptr<ObjectLife> m_life;
};

// Weak handle: reads null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            m_life = object->Life();
            m_ptr = object;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : m_life(other.m_life), m_ptr(other.m_ptr) {}

    T* get() const { return (m_life && m_life->alive) ? m_ptr : nullptr; }
    // Null for an empty or dead handle, so test the handle before using -> or *.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Handles to two different destroyed objects compare equal, since both read null.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_life.reset(); m_ptr = nullptr; }

    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        // A dead handle or a failed cast leaves the result empty.
        if (auto* p = dynamic_cast<U*>(get())) r = Ref<U>(p);
        return r;
    }

private:
    template <class U> friend class Ref;
    std::shared_ptr<ObjectLife> m_life;
    T* m_ptr = nullptr;
};

}  // namespace engine
