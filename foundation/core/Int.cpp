/*
 * Does exact integer arithmetic of any size on decimal text. The public operations Split each
 * operand into a sign and a magnitude, pick the sign of the result, run schoolbook digit loops on
 * the magnitudes and Join the two again. Results go through the Raw constructor, which skips Trim,
 * so the helpers must return normal form themselves. Body is public: text put there directly needs
 * Trim() before arithmetic, because CompareMag relies on there being no leading zeros.
 */
#include "foundation/core/Int.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "foundation/core/Float.h"

namespace K_SDKInt {

namespace {

// Magnitudes: digit texts without sign or leading zeros ("0" for zero).

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string StripZeros(std::string digits) {
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    return digits;
}

// With no leading zeros the longer text is the larger number, so "99" is below "100" by length
// alone; at equal length character order is numeric order.
int CompareMag(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string AddMag(const std::string& a, const std::string& b) {
    std::string out;
    out.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // Runs on while a carry is left: "95" + "7" pushes 2, 0, 1 and reverses to "102".
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        int d = carry;
        if (i < a.size()) d += a[a.size() - 1 - i] - '0';
        if (i < b.size()) d += b[b.size() - 1 - i] - '0';
        out.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    std::reverse(out.begin(), out.end());
    return StripZeros(std::move(out));
}

// Requires a >= b.
std::string SubMag(const std::string& a, const std::string& b) {
    std::string out = a;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::size_t pos = a.size() - 1 - i;
        int d = (a[pos] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        // A negative digit borrows ten from the next place; in 100 - 1 the borrow passes two
        // zeros, leaving "099", which is stripped to "99".
        borrow = d < 0;
        out[pos] = static_cast<char>('0' + d + (borrow ? 10 : 0));
    }
    return StripZeros(std::move(out));
}

std::string MulMag(const std::string& a, const std::string& b) {
    if (a == "0" || b == "0") return "0";
    // Least significant digit first; a product never has more digits than its factors together.
    std::vector<unsigned> acc(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned da = static_cast<unsigned>(a[a.size() - 1 - i] - '0');
        if (da == 0) continue;
        unsigned carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            unsigned v = acc[i + j] + da * static_cast<unsigned>(b[b.size() - 1 - j] - '0') + carry;
            acc[i + j] = v % 10;
            carry = v / 10;
        }
        // The cell above this row is still zero, so the carry of at most 9 settles in one step
        // within acc.
        for (std::size_t k = i + b.size(); carry; ++k) {
            unsigned v = acc[k] + carry;
            acc[k] = v % 10;
            carry = v / 10;
        }
    }
    std::string out;
    out.reserve(acc.size());
    for (auto it = acc.rbegin(); it != acc.rend(); ++it) out.push_back(static_cast<char>('0' + *it));
    return StripZeros(std::move(out));
}

// Long division; each quotient digit is the count of divisor subtractions that fit (0 to 9).
std::string DivMag(const std::string& a, const std::string& b, std::string* remainder) {
    std::string quotient;
    std::string rest = "0";
    for (char digit : a) {
        // Replacing "0" keeps rest free of leading zeros for CompareMag. 125 / 12 gives digits 0,
        // 1, 0 and rest 5. b must not be zero, or the subtraction loop would never end.
        rest = rest == "0" ? std::string(1, digit) : rest + digit;
        int q = 0;
        while (CompareMag(rest, b) >= 0) {
            rest = SubMag(rest, b);
            ++q;
        }
        quotient.push_back(static_cast<char>('0' + q));
    }
    if (remainder) *remainder = rest;
    return StripZeros(std::move(quotient));
}

struct Signed {
    bool negative;
    std::string mag;
};

Signed Split(const Int& v) {
    if (!v.IsPositive()) return {true, v.Body.substr(1)};
    return {false, v.Body};
}

// Zero never takes a sign, which keeps it in its one normal form.
std::string Join(bool negative, std::string mag) {
    if (negative && mag != "0") mag.insert(mag.begin(), '-');
    return mag;
}

[[noreturn]] void DivideByZero() { throw std::domain_error("除零错误！"); }

}  // namespace

const Int Int::Zero{};

// Empty text is zero, but blanks alone throw. " -007 " becomes "-7" and "-0" becomes "0"; a blank
// between sign and digits is rejected.
std::string Int::Trim(std::string_view text) {
    if (text.empty()) return "0";
    std::string_view rest = TrimBlanks(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // A lone "-" is zero; blanks, a lone "+" or any other character are not numbers.
    bool valid = !rest.empty() || negative;
    for (char c : rest) valid = valid && c >= '0' && c <= '9';
    if (!valid) throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
    return Join(negative, StripZeros(std::string(rest)));
}

int Int::operator[](std::size_t i) const {
    std::size_t offset = IsPositive() ? 0 : 1;
    if (i >= Length()) throw std::out_of_range("digit index out of range");
    return Body[offset + i] - '0';
}

Int Int::Absolute() const { return IsPositive() ? *this : Int(Raw{}, Body.substr(1)); }

Float Int::ToFloat() const { return Float(Body); }

int Int::CompareTo(const Int& other) const { return Compare(*this, other); }

int Int::Compare(const Int& left, const Int& right) {
    Signed a = Split(left), b = Split(right);
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    int c = CompareMag(a.mag, b.mag);
    // Among negatives the larger magnitude is the smaller value: -12 against -5 gives -1.
    return a.negative ? -c : c;
}

Int Int::Add(const Int& left, const Int& right) {
    Signed a = Split(left), b = Split(right);
    if (a.negative == b.negative) return Int(Raw{}, Join(a.negative, AddMag(a.mag, b.mag)));
    int c = CompareMag(a.mag, b.mag);
    if (c == 0) return Zero;
    // The larger magnitude keeps its sign.
    if (c > 0) return Int(Raw{}, Join(a.negative, SubMag(a.mag, b.mag)));
    return Int(Raw{}, Join(b.negative, SubMag(b.mag, a.mag)));
}

Int Int::Subtract(const Int& left, const Int& right) {
    Signed b = Split(right);
    return Add(left, Int(Raw{}, Join(!b.negative, b.mag)));
}

Int Int::Multiply(const Int& left, const Int& right) {
    Signed a = Split(left), b = Split(right);
    return Int(Raw{}, Join(a.negative != b.negative, MulMag(a.mag, b.mag)));
}

Int Int::Divide(const Int& left, const Int& right) {
    Signed a = Split(left), b = Split(right);
    if (b.mag == "0") DivideByZero();
    // Dropping the fraction of the magnitudes truncates toward zero: -7 / 2 is -3, not -4.
    return Int(Raw{}, Join(a.negative != b.negative, DivMag(a.mag, b.mag, nullptr)));
}

Int Int::Remainder(const Int& left, const Int& right) {
    Signed a = Split(left), b = Split(right);
    if (b.mag == "0") DivideByZero();
    std::string rest;
    DivMag(a.mag, b.mag, &rest);
    // -7 % 3 is -1, so quotient * right + remainder gives left back.
    return Int(Raw{}, Join(a.negative, rest));
}

}  // namespace K_SDKInt
