#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/Int.h"

namespace K_SDKInt {

// A signed decimal fraction of any size, held as its decimal text.
// The value is 0.D x 10^DotIndex, with D = BodyNoDotNoSignal.
class Float : public Int {
public:
    std::int64_t DotIndex = 1;
    std::string BodyNoDotNoSignal = "0";
    // Fraction digits a quotient keeps; further digits are cut, not rounded.
    static constexpr int DividResaultPrecision = 50;

    Float() = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Float(I value) : Float(std::string_view(std::to_string(value))) {}
    template <class S>
        requires TextLike<S>
    Float(const S& text) : Float(std::string_view(text)) {}
    // Shortest text that reads back as the same value, never with an exponent.
    template <std::floating_point F>
    Float(F value) : Float(std::string_view(FixedText(value))) {}
    Float(const Int& value) : Float(std::string_view(value.Body)) {}
    Float(std::string_view text);

    std::string IntPart() const;
    std::string FloatPart() const;
    std::size_t IntPartLength() const { return IntPart().size(); }
    std::size_t FloatPartLength() const;

    // The integer part with the value's sign (truncation toward zero).
    Int ToInt() const;
    Float Absolute() const;
    int CompareTo(const Float& other) const { return Compare(*this, other); }

    static std::string Trim(std::string_view text);

    static Float Add(const Float& left, const Float& right);
    static Float Subtract(const Float& left, const Float& right);
    static Float Multiply(const Float& left, const Float& right);
    // Cut after DividResaultPrecision fraction digits; a zero divisor throws std::domain_error("除零错误！").
    static Float Divide(const Float& left, const Float& right);
    static int Compare(const Float& left, const Float& right);

private:
    static std::string FixedText(double value);
    static std::string FixedText(float value);
    static std::string FixedText(long double value);
};

}  // namespace K_SDKInt
