#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Fields that layout (or the item list) reads and that have no setter: a write that changes one
// bumps one count, so a frame in which the count stands still has nothing of them to compare.
namespace layout_fields {
inline std::atomic<uint64_t> g_writes{0};
inline uint64_t Writes() { return g_writes.load(std::memory_order_relaxed); }
inline void Written() { g_writes.fetch_add(1, std::memory_order_relaxed); }
}  // namespace layout_fields

// A value that reads as a T and counts the writes that change it.
template <class T>
class LayoutField {
public:
    LayoutField() = default;
    LayoutField(T value) : m_value(std::move(value)) {}
    LayoutField(const LayoutField&) = default;
    LayoutField& operator=(const LayoutField& other) { return *this = other.m_value; }
    LayoutField& operator=(T value) {
        if (!(m_value == value)) {
            m_value = std::move(value);
            layout_fields::Written();
        }
        return *this;
    }
    template <class U>
    LayoutField& operator+=(const U& step) { return *this = m_value + step; }
    template <class U>
    LayoutField& operator-=(const U& step) { return *this = m_value - step; }

    operator const T&() const { return m_value; }
    const T& value() const { return m_value; }
    // Pointer-like values.
    auto operator->() const requires requires(const T& v) { v.operator->(); } { return m_value.operator->(); }
    auto get() const requires requires(const T& v) { v.get(); } { return m_value.get(); }
    auto& operator*() const requires requires(const T& v) { *v; } { return *m_value; }
    explicit operator bool() const requires requires(const T& v) { v.operator bool(); } { return static_cast<bool>(m_value); }

    friend bool operator==(const LayoutField& a, const LayoutField& b) { return a.m_value == b.m_value; }
    friend bool operator==(const LayoutField& a, const T& b) { return a.m_value == b; }

private:
    T m_value{};
};

// A string field: reads as a std::string; the writes it allows are counted, the others hidden.
class LayoutString : public std::string {
public:
    LayoutString() = default;
    LayoutString(std::string value) : std::string(std::move(value)) {}
    LayoutString(const char* value) : std::string(value) {}
    LayoutString(const LayoutString&) = default;
    LayoutString& operator=(const LayoutString& other) { return *this = std::string_view(other); }
    LayoutString& operator=(std::string_view value) {
        if (std::string_view(*this) != value) {
            std::string::assign(value);
            layout_fields::Written();
        }
        return *this;
    }
    LayoutString& operator=(const std::string& value) { return *this = std::string_view(value); }
    LayoutString& operator=(const char* value) { return *this = std::string_view(value); }
    LayoutString& operator+=(std::string_view more) {
        if (!more.empty()) {
            std::string::append(more);
            layout_fields::Written();
        }
        return *this;
    }
    void clear() { *this = std::string_view(); }

    const char& operator[](size_t i) const { return std::string::operator[](i); }
    const char& front() const { return std::string::front(); }
    const char& back() const { return std::string::back(); }
    const_iterator begin() const { return std::string::begin(); }
    const_iterator end() const { return std::string::end(); }
    const char* data() const { return std::string::data(); }
    // Writes that would go uncounted.
    template <class... A>
    void append(A&&...) = delete;
    template <class... A>
    void assign(A&&...) = delete;
    template <class... A>
    void insert(A&&...) = delete;
    template <class... A>
    void erase(A&&...) = delete;
    template <class... A>
    void replace(A&&...) = delete;
    template <class... A>
    void resize(A&&...) = delete;
    void push_back(char) = delete;
    void pop_back() = delete;
    void swap(std::string&) = delete;
    char& at(size_t) = delete;
};

}  // namespace engine
