/*
 * Does decimal arithmetic on text by handing whole numbers to Int. Trim brings input to one normal
 * form, from which the constructor derives the digits and the position of the point. Operations
 * widen both operands to the same number of fraction digits with Scaled, calculate with Int, and
 * set the point again with Place, which builds a new Float and so trims the result. Only a
 * quotient can lose digits.
 */
#include "foundation/core/Float.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace K_SDKInt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

[[noreturn]] void NotANumber(std::string_view text) {
    throw std::invalid_argument("not a decimal: \"" + std::string(text) + "\"");
}

// to_chars without a precision gives the shortest text that reads back the same, so 0.1 becomes
// "0.1". NaN and infinity have no decimal text and are refused first.
template <class F>
std::string FixedTextOf(F value) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    // Fixed notation of the largest long double needs about 4950 digits.
    char buf[5000];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc()) throw std::invalid_argument("number too long for text");
    return std::string(buf, end);
}

// The value's digits without sign and point, padded to `fraction` digits after the point.
Int Scaled(const Float& value, std::size_t fraction) {
    // fraction must be at least the value's own fraction length, or the unsigned subtraction below
    // wraps. Example: -1.5 with fraction 3 gives "-15" plus two zeros, so -1500.
    std::string digits;
    digits.reserve(value.Body.size() + fraction);
    if (!value.IsPositive()) digits.push_back('-');
    std::size_t own = value.FloatPartLength();
    for (char c : value.Body)
        if (c >= '0' && c <= '9') digits.push_back(c);
    digits.append(fraction - own, '0');
    return Int(digits);
}

// Puts the point `fraction` digits from the right of an integer.
Float Place(const Int& value, std::size_t fraction) {
    // Works on the magnitude so that a sign never counts as a digit. With fraction 2, 1234 becomes
    // "12.34" and 5 is filled up to "0.05".
    std::string mag = value.Absolute().Body;
    if (fraction > 0) {
        if (mag.size() <= fraction) mag = "0." + std::string(fraction - mag.size(), '0') + mag;
        else mag.insert(mag.size() - fraction, 1, '.');
    }
    return Float(value.IsPositive() ? mag : "-" + mag);
}

}  // namespace

std::string Float::FixedText(double value) { return FixedTextOf(value); }
std::string Float::FixedText(float value) { return FixedTextOf(value); }
std::string Float::FixedText(long double value) { return FixedTextOf(value); }

// Empty text counts as zero, but blanks alone, a lone sign or an exponent such as "1e5" throw.
// Examples: " +007.50 " gives "7.5", "5." gives "5" and ".5" stays ".5".
std::string Float::Trim(std::string_view text) {
    if (text.empty()) return "0";
    std::string_view rest = text;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::size_t points = 0, digits = 0;
    for (char c : rest) {
        if (c == '.') ++points;
        else if (c >= '0' && c <= '9') ++digits;
        else NotANumber(text);
    }
    if (points > 1 || digits == 0) NotANumber(text);

    std::string body(rest);
    std::size_t point = body.find('.');
    // Trailing zeros go only when there is a point; without this test "100" would shrink to "1".
    if (point != std::string::npos) {
        std::size_t last = body.find_last_not_of('0');
        body.erase(last + 1);
        if (body.back() == '.') body.pop_back();
    }
    // Every zero ends as plain "0", so "-0.00" loses its sign and the tests for Body == "0" hold.
    if (body.find_first_of("123456789") == std::string::npos) return "0";
    // Leading zeros go, except one directly before the point.
    std::size_t firstKept = body.find_first_not_of('0');
    if (firstKept != std::string::npos && firstKept > 0 && body[firstKept] == '.') --firstKept;
    body.erase(0, firstKept);
    return negative ? "-" + body : body;
}

// DotIndex counts from the first nonzero digit to the point, less the point itself when it lies
// between. "12.5" gives 2, "0.5" gives 0, and "0.05" gives 1 - 3 + 1 = -1, with "5" as its digits.
Float::Float(std::string_view text) : Int(Raw{}, Trim(text)) {
    std::size_t first = Body.find_first_of("123456789");
    if (first == std::string::npos) first = 0;
    std::size_t point = Body.find('.');
    if (point == std::string::npos) {
        DotIndex = static_cast<std::int64_t>(Body.size()) - static_cast<std::int64_t>(first);
    } else {
        DotIndex = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(first) + (first > point ? 1 : 0);
    }
    std::string digits;
    for (std::size_t i = first; i < Body.size(); ++i)
        if (Body[i] != '.' && Body[i] != '-') digits.push_back(Body[i]);
    BodyNoDotNoSignal = Int::Trim(digits);
}

std::string Float::IntPart() const {
    if (DotIndex <= 0) return "0";
    return BodyNoDotNoSignal.substr(0, static_cast<std::size_t>(DotIndex));
}

std::string Float::FloatPart() const {
    // A negative DotIndex is the number of zeros between point and first digit: for 0.05 it is -1,
    // so "0" + "5".
    if (DotIndex <= 0) return std::string(static_cast<std::size_t>(-DotIndex), '0') + BodyNoDotNoSignal;
    auto intDigits = static_cast<std::size_t>(DotIndex);
    if (BodyNoDotNoSignal.size() <= intDigits) return "0";
    return BodyNoDotNoSignal.substr(intDigits);
}

// "0" can only mean no fraction, because Trim has already removed a fraction made of zeros.
std::size_t Float::FloatPartLength() const {
    std::string part = FloatPart();
    return part == "0" ? 0 : part.size();
}

Int Float::ToInt() const { return Int(IsPositive() ? IntPart() : "-" + IntPart()); }

Float Float::Absolute() const { return IsPositive() ? *this : Float(std::string_view(Body).substr(1)); }

int Float::Compare(const Float& left, const Float& right) {
    std::size_t n = std::max(left.FloatPartLength(), right.FloatPartLength());
    return Int::Compare(Scaled(left, n), Scaled(right, n));
}

Float Float::Add(const Float& left, const Float& right) {
    if (left.Body == "0") return right;
    if (right.Body == "0") return left;
    std::size_t n = std::max(left.FloatPartLength(), right.FloatPartLength());
    return Place(Int::Add(Scaled(left, n), Scaled(right, n)), n);
}

// Only a zero on the right is short-cut; a zero on the left still needs the sign of the other
// operand turned.
Float Float::Subtract(const Float& left, const Float& right) {
    if (right.Body == "0") return left;
    std::size_t n = std::max(left.FloatPartLength(), right.FloatPartLength());
    return Place(Int::Subtract(Scaled(left, n), Scaled(right, n)), n);
}

Float Float::Multiply(const Float& left, const Float& right) {
    std::size_t n = std::max(left.FloatPartLength(), right.FloatPartLength());
    // Both factors carry 10^n, so the product carries 10^(2n): 1.5 x 0.25 is 150 x 25 = 3750,
    // placed at 4 digits as 0.375.
    return Place(Int::Multiply(Scaled(left, n), Scaled(right, n)), 2 * n);
}

Float Float::Divide(const Float& left, const Float& right) {
    std::size_t n = std::max(left.FloatPartLength(), right.FloatPartLength());
    Int dividend = Scaled(left, n);
    // The common factor 10^n cancels in the quotient, so these zeros alone supply its fraction
    // digits. Appending to Body directly turns a zero dividend into a row of zeros, which Trim
    // then reduces.
    dividend.Body.append(DividResaultPrecision, '0');
    dividend.Trim();
    return Place(Int::Divide(dividend, Scaled(right, n)), DividResaultPrecision);
}

}  // namespace K_SDKInt
