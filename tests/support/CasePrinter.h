#pragma once

#include <concepts>
#include <ostream>
#include <string_view>

// Readable test parameters: a case struct with a `name` or `label` field prints
// as that text, followed by ": " and whatever CaseDetail(const Case&, std::ostream&)
// adds when the case's namespace declares one. A file opts in with
//     using testing_support::operator<<;
// in the namespace of its case structs, where gtest finds it by ADL.
namespace testing_support {

template <class C>
concept NamedCase = requires(const C& c) {
    { c.name } -> std::convertible_to<const char*>;
};

template <class C>
concept LabelledCase = requires(const C& c) {
    { c.label } -> std::convertible_to<const char*>;
};

template <class C>
concept DetailedCase = requires(const C& c, std::ostream& os) { CaseDetail(c, os); };

template <class C>
    requires NamedCase<C> || LabelledCase<C>
std::string_view CaseName(const C& c) {
    const char* text = nullptr;
    if constexpr (NamedCase<C>)
        text = c.name;
    else
        text = c.label;
    return text ? std::string_view(text) : std::string_view("(unnamed)");
}

template <class C>
    requires NamedCase<C> || LabelledCase<C>
std::ostream& operator<<(std::ostream& os, const C& c) {
    os << CaseName(c);
    if constexpr (DetailedCase<C>) {
        os << ": ";
        CaseDetail(c, os);
    }
    return os;
}

// For text fields that may be null.
inline const char* OrNone(const char* text) { return text ? text : "none"; }

}  // namespace testing_support
