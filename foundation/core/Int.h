#pragma once
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace K_SDKInt {

class Int;
class Float;

template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view> && !std::is_arithmetic_v<T>;

// A signed integer of any size, held as its decimal text.
// Invalid texts (anything but blanks around one sign and digits) throw std::invalid_argument.
class Int {
public:
    // Normal form: optional "-" and digits without leading zeros; zero is "0".
    std::string Body = "0";
    static const Int Zero;

    Int() = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Int(I value) : Body(std::to_string(value)) {}
    template <class S>
        requires TextLike<S>
    Int(const S& text) : Body(Trim(std::string_view(text))) {}
    // A decimal fraction becomes an integer only through Float::ToInt(), never by slicing.
    template <class F>
        requires std::derived_from<F, Float>
    Int(const F&) = delete;
    template <class F>
        requires std::derived_from<F, Float>
    Int& operator=(const F&) = delete;
    Int(const Int&) = default;
    Int& operator=(const Int&) = default;
    Int(Int&&) = default;
    Int& operator=(Int&&) = default;

    operator std::string() const { return Body; }
    const std::string& ToString() const { return Body; }

    // Digit count, sign not counted.
    std::size_t Length() const { return Body.size() - (IsPositive() ? 0 : 1); }
    // The i-th digit from the most significant; throws std::out_of_range past the end.
    int operator[](std::size_t i) const;
    // True for zero and positive values.
    bool IsPositive() const { return Body.empty() || Body[0] != '-'; }
    Int Absolute() const;
    Float ToFloat() const;
    int CompareTo(const Int& other) const;

    void Trim() { Body = Trim(Body); }
    static std::string Trim(std::string_view text);

    static Int Add(const Int& left, const Int& right);
    static Int Subtract(const Int& left, const Int& right);
    static Int Multiply(const Int& left, const Int& right);
    // Truncates toward zero; a zero divisor throws std::domain_error("除零错误！").
    static Int Divide(const Int& left, const Int& right);
    // Takes the sign of the dividend.
    static Int Remainder(const Int& left, const Int& right);
    static int Compare(const Int& left, const Int& right);

protected:
    struct Raw {};
    Int(Raw, std::string body) : Body(std::move(body)) {}
};

namespace detail {

template <class T>
using Bare = std::remove_cvref_t<std::decay_t<T>>;

template <class T>
concept IsDecimal = std::derived_from<Bare<T>, Int>;

// Float wins over Int; everything else is converted to the decimal operand's type.
template <class A, class B>
using Promoted = std::conditional_t<std::derived_from<Bare<A>, Float> || std::derived_from<Bare<B>, Float>, Float, Int>;

template <class A, class B>
concept Operands = (IsDecimal<A> || IsDecimal<B>) && std::constructible_from<Promoted<A, B>, const A&> &&
                   std::constructible_from<Promoted<A, B>, const B&>;

template <class T>
concept Text = TextLike<Bare<T>> && !IsDecimal<T>;

}  // namespace detail

// Text + number would read as concatenation in some languages and as addition in others;
// neither is guessed here: convert the text or call ToString() explicitly.
template <class A, class B>
    requires detail::Operands<A, B> && (detail::Text<A> || detail::Text<B>)
auto operator+(const A& left, const B& right) = delete;

template <class A, class B>
    requires detail::Operands<A, B> && (!detail::Text<A>) && (!detail::Text<B>)
auto operator+(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    return R::Add(R(left), R(right));
}

template <class A, class B>
    requires detail::Operands<A, B>
auto operator-(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    return R::Subtract(R(left), R(right));
}

template <class A, class B>
    requires detail::Operands<A, B>
auto operator*(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    return R::Multiply(R(left), R(right));
}

template <class A, class B>
    requires detail::Operands<A, B>
auto operator/(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    return R::Divide(R(left), R(right));
}

template <class A, class B>
    requires detail::Operands<A, B> && std::same_as<detail::Promoted<A, B>, Int>
Int operator%(const A& left, const B& right) {
    return Int::Remainder(Int(left), Int(right));
}

template <class A, class B>
    requires detail::Operands<A, B>
std::strong_ordering operator<=>(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    int c = R::Compare(R(left), R(right));
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

template <class A, class B>
    requires detail::Operands<A, B>
bool operator==(const A& left, const B& right) {
    using R = detail::Promoted<A, B>;
    return R::Compare(R(left), R(right)) == 0;
}

}  // namespace K_SDKInt
