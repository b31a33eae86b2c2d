/*
 * Tests a decimal number type that carries its value as text, first with hand-picked tables for
 * parsing, conversion, arithmetic and comparison, then with random pairs. The tables pin the exact
 * spelling of results, including signs, zeros and the bare leading point. The random part redoes
 * the same operations on GMP integers: both operands are brought to a common power of ten,
 * computed exactly, and compared with the value read back from the result's text.
 */
#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>

#include "foundation/core/Float.h"

using K_SDKInt::Float;
using K_SDKInt::Int;

namespace {

// One input with the fields it must produce. The value equals 0.digits times ten to the dotIndex:
// "12.34" is 0.1234 * 10^2, and "0.005" is 0.5 * 10^-2. Zero is the special case, with digits "0"
// and index 1.
struct ShapeCase {
    const char* text;
    const char* body;
    std::int64_t dotIndex;
    const char* digits;  // BodyNoDotNoSignal
    const char* intPart;
    const char* floatPart;
    // Listed apart from floatPart because a whole number reports the fraction "0" but a fraction
    // length of 0.
    std::size_t floatPartLength;
};

TEST(FloatText, NormalFormAndShape) {
    // Zeros that carry no value are dropped, yet a bare leading point is kept: ".5" stays ".5"
    // while "000.5" becomes "0.5". Zero loses its sign, empty text counts as zero, and spaces
    // around a number are ignored.
    const ShapeCase cases[] = {
        {"+1.50", "1.5", 1, "15", "1", "5", 1},
        {"00012.3400", "12.34", 2, "1234", "12", "34", 2},
        {"-0.0", "0", 1, "0", "0", "0", 0},
        {"5.", "5", 1, "5", "5", "0", 0},
        {"0.005", "0.005", -2, "5", "0", "005", 3},
        {"0.5", "0.5", 0, "5", "0", "5", 1},
        {".5", ".5", 0, "5", "0", "5", 1},
        {"-.25", "-.25", 0, "25", "0", "25", 2},
        {"000.5", "0.5", 0, "5", "0", "5", 1},
        {"100", "100", 3, "100", "100", "0", 0},
        {"-100.000", "-100", 3, "100", "100", "0", 0},
        {"0", "0", 1, "0", "0", "0", 0},
        {"", "0", 1, "0", "0", "0", 0},
        {" -0012.0340 ", "-12.034", 2, "12034", "12", "034", 3},
        {"-0.0705", "-0.0705", -1, "705", "0", "0705", 4},
    };
    for (const auto& c : cases) {
        Float f(c.text);
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        EXPECT_EQ(f.Body, c.body);
        EXPECT_EQ(f.DotIndex, c.dotIndex);
        EXPECT_EQ(f.BodyNoDotNoSignal, c.digits);
        EXPECT_EQ(f.IntPart(), c.intPart);
        EXPECT_EQ(f.FloatPart(), c.floatPart);
        EXPECT_EQ(f.IntPartLength(), std::string(c.intPart).size());
        EXPECT_EQ(f.FloatPartLength(), c.floatPartLength);
    }
}

TEST(FloatText, InvalidTextsAreRefused) {
    // A lone space is refused although empty text is accepted. A sign or a point needs at least
    // one digit with it, and exponents and digit grouping aren't understood.
    for (const char* text : {" ", "+", "-", ".", "1.2.3", "1e5", "1,5", "--1", "+-1", "12a", "0x1"})
        EXPECT_THROW(Float{text}, std::invalid_argument) << '"' << text << '"';
}

TEST(FloatText, MachineNumbers) {
    // The short decimal form is expected, not the exact binary value, which begins 0.10000000149.
    EXPECT_EQ(Float(0.1f).Body, "0.1");
    EXPECT_EQ(Float(-2.5f).Body, "-2.5");
    EXPECT_EQ(Float(-0.0f).Body, "0");
    EXPECT_EQ(Float(1e10f).Body, "10000000000");
    // Small and large magnitudes are written out in full, never with an exponent.
    EXPECT_EQ(Float(1.5e-7f).Body, "0.00000015");
    EXPECT_EQ(Float(std::int64_t{-42}).Body, "-42");
    EXPECT_EQ(Float(Int("-17")).Body, "-17");
    EXPECT_THROW(Float{std::numeric_limits<float>::quiet_NaN()}, std::invalid_argument);
    EXPECT_THROW(Float{std::numeric_limits<float>::infinity()}, std::invalid_argument);
    std::string text = Float("2.50");
    EXPECT_EQ(text, "2.5");
}

TEST(FloatConversion, ToIntTruncatesAndAbsoluteDropsTheSign) {
    // Truncation goes toward zero, so -2.7 gives -2 where rounding down would give -3. A result of
    // zero has no minus sign, as "-0.5" shows.
    const std::pair<const char*, const char*> toInt[] = {
        {"-2.7", "-2"}, {"2.7", "2"}, {"-0.5", "0"}, {"123", "123"}, {"0.005", "0"}, {"-100.01", "-100"}};
    for (auto [text, expected] : toInt) EXPECT_EQ(Float(text).ToInt().Body, expected) << text;
    EXPECT_EQ(Float("-0.25").Absolute().Body, "0.25");
    EXPECT_EQ(Float("-0.25").Absolute().DotIndex, 0);
    EXPECT_EQ(Float("3.5").Absolute().Body, "3.5");
}

struct OpCase {
    const char* left;
    char op;
    const char* right;
    const char* expected;
};

Float Apply(const Float& a, char op, const Float& b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return a / b;
    }
    // Reached only for an operator missing from the switch, so a mistyped table row fails instead
    // of yielding some value.
    throw std::logic_error("unknown op");
}

TEST(FloatArithmetic, EdgeCases) {
    const std::string thirds(50, '3');
    // Results always spell the zero before the point, even when the operands don't: ".5" + ".25"
    // gives "0.75". "9.99" + "0.01" carries across the point and then sheds its zeros to give
    // "10".
    const OpCase cases[] = {
        {"12", '+', "3", "15"},
        {"2", '+', "1.5", "3.5"},
        {"0.1", '+', "0.2", "0.3"},
        {"-0.5", '+', "0.5", "0"},
        {"9.99", '+', "0.01", "10"},
        {"100", '-', "-0.001", "100.001"},
        {".5", '+', ".25", "0.75"},
        {"-0.004", '+', "0.001", "-0.003"},
        {"0.001", '-', "0.004", "-0.003"},
        {"2", '*', "1.5", "3"},
        {"0.5", '*', "0.5", "0.25"},
        {"-0.001", '*', "0.001", "-0.000001"},
        {"-1.5", '*', "-2", "3"},
        {"100", '/', "-0.001", "-100000"},
        {"1", '/', "8", "0.125"},
        {"-7.5", '/', "2.5", "-3"},
        {"0", '/', "3.7", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(Float(c.left), c.op, Float(c.right)).Body, c.expected) << c.left << ' ' << c.op << ' ' << c.right;
    EXPECT_EQ((Float(1) / Float(3)).Body, "0." + thirds);
    EXPECT_EQ((Float(2) / Float("1.5")).Body, "1." + thirds);
    // The fiftieth digit stays 6; rounding would have made it 7.
    EXPECT_EQ((Float(-2) / Float(3)).Body, "-0." + std::string(50, '6'));
    // Digits past the fiftieth are cut, so tiny quotients are zero.
    EXPECT_EQ((Float("0.000001") / Float("10000000000000000000000000000000000000000000000000")).Body, "0");
}

TEST(FloatArithmetic, MixedOperandsBecomeFloats) {
    EXPECT_EQ((Float("1.5") + 2).Body, "3.5");
    EXPECT_EQ((2 - Float("0.5")).Body, "1.5");
    EXPECT_EQ((Int(3) * Float("0.5")).Body, "1.5");
    EXPECT_EQ((Float("0.1") * "3").Body, "0.3");
    EXPECT_EQ((Float(0.5f) + Float(0.25f)).Body, "0.75");
}

TEST(FloatArithmetic, DivisionByZeroThrows) {
    for (const char* zero : {"0", "-0.000", "0."}) {
        // The exception is caught by hand because its message is compared as well as its type.
        try {
            (void)(Float("1.5") / Float(zero));
            ADD_FAILURE() << "no error for " << zero;
        } catch (const std::domain_error& e) {
            EXPECT_STREQ(e.what(), "除零错误！");
        }
    }
}

TEST(FloatComparison, ValuesNotTexts) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Pairs where comparing text would mislead: "0.3" exceeds "0.25" despite being shorter, "-3"
    // is below "-2.999", and "1.50" equals "1.5".
    const Case cases[] = {
        {"0.5", "1", -1},    {"1.9", "2.1", -1}, {"2.1", "1.9", 1},   {"-1.25", "-1.5", 1}, {"1.50", "1.5", 0},
        {"1", "2", -1},      {"2", "1", 1},      {"0", "-0.0", 0},    {".5", "0.5", 0},     {"-0.001", "0", -1},
        {"10.01", "10.1", -1}, {"-3", "-2.999", -1}, {"0.3", "0.25", 1},
    };
    for (const auto& c : cases) {
        Float a(c.a), b(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(a > b, c.expected > 0);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a == b, c.expected == 0);
        EXPECT_EQ(a != b, c.expected != 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
        EXPECT_EQ(a <= b, c.expected <= 0);
        EXPECT_EQ(a.CompareTo(b), c.expected);
    }
    EXPECT_TRUE(Float("2.5") > 2);
    EXPECT_TRUE(Float("2.0") == Int(2));
}

// Decimals are checked against GMP integers scaled by a power of ten.
class FloatOracle : public ::testing::Test {
protected:
    struct Scaled {
        std::string digits;  // signed integer text
        unsigned long scale;
    };

    // Both GMP calls take a list ended by a null pointer, and the two lists must name the same
    // variables.
    void SetUp() override { mpz_inits(m_a, m_b, m_x, m_y, m_p, nullptr); }
    void TearDown() override { mpz_clears(m_a, m_b, m_x, m_y, m_p, nullptr); }

    // A random decimal text, sometimes with extra zeros or a bare leading point.
    std::string RandomText() {
        std::uniform_int_distribution<int> intLen(0, 25), fracLen(0, 25), digit(0, 9), coin(0, 5);
        int ni = intLen(m_rng), nf = fracLen(m_rng);
        // One time in six the number is cut to at most one integer and two fraction digits, which
        // makes zeros and small values common.
        if (coin(m_rng) == 0) ni = std::min(ni, 1), nf = std::min(nf, 2);
        // Without this the text could be empty or just "-", and Float rejects the latter.
        if (ni + nf == 0) ni = 1;
        std::string s;
        if (coin(m_rng) < 3) s.push_back('-');
        if (coin(m_rng) == 0) s += "00";
        for (int i = 0; i < ni; ++i) s.push_back(static_cast<char>('0' + digit(m_rng)));
        if (nf > 0) {
            s.push_back('.');
            for (int i = 0; i < nf; ++i) s.push_back(static_cast<char>('0' + digit(m_rng)));
            if (coin(m_rng) == 0) s += "000";
        }
        return s;
    }

    // Removes the point and counts the digits after it: "-.25" becomes "-25" with scale 2.
    static Scaled Split(const std::string& text) {
        Scaled out{"", 0};
        std::size_t point = text.find('.');
        for (char c : text)
            if (c != '.') out.digits.push_back(c);
        if (point != std::string::npos) out.scale = text.size() - point - 1;
        if (out.digits.empty() || out.digits == "-") out.digits += "0";
        return out;
    }

    // Reads text as an integer at scale scaleTo, so "-1.5" at scale 3 is -15 * 100 = -1500.
    // scaleTo must not be below the text's own scale, since the unsigned difference would wrap to
    // a huge power. Overwrites m_p.
    void Load(mpz_t target, const std::string& text, unsigned long scaleTo) {
        Scaled s = Split(text);
        mpz_set_str(target, s.digits.c_str(), 10);
        mpz_ui_pow_ui(m_p, 10, scaleTo - s.scale);
        mpz_mul(target, target, m_p);
    }

    static bool IsNormalForm(const std::string& body) {
        static const std::regex form(R"(0|-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?)");
        // The pattern's second branch also matches "-0", so that is excluded separately.
        return std::regex_match(body, form) && body != "-0";
    }

    // Checks that `body` equals expected / 10^scale and, for results, is in normal form with a "0" before a point.
    void ExpectValue(const std::string& body, const mpz_t expected, unsigned long scale, bool isResult = true) {
        if (isResult) {
            EXPECT_TRUE(IsNormalForm(body)) << body;
        }
        unsigned long common = std::max(scale, Split(body).scale);
        Load(m_x, body, common);
        mpz_ui_pow_ui(m_p, 10, common - scale);
        mpz_mul(m_y, expected, m_p);
        EXPECT_EQ(mpz_cmp(m_x, m_y), 0) << body;
    }

    // The fixed seed makes a failing pair come up again on the next run.
    std::mt19937_64 m_rng{77031};
    mpz_t m_a, m_b, m_x, m_y, m_p;
};

TEST_F(FloatOracle, ArithmeticAndComparisonMatchGmp) {
    const unsigned long cut = Float::DividResaultPrecision;
    for (int i = 0; i < 3000; ++i) {
        std::string ta = RandomText(), tb = RandomText();
        // Independent random texts would hardly ever be equal, so every twelfth pair is made so,
        // which also covers a difference of zero.
        if (i % 12 == 0) tb = ta;
        Float a(ta), b(tb);
        SCOPED_TRACE(ta + " , " + tb);
        unsigned long n = std::max(Split(ta).scale, Split(tb).scale);
        Load(m_a, ta, n);
        Load(m_b, tb, n);

        mpz_t r;
        mpz_init(r);
        ExpectValue(a.Body, m_a, n, false);
        mpz_add(r, m_a, m_b);
        ExpectValue((a + b).Body, r, n);
        mpz_sub(r, m_a, m_b);
        ExpectValue((a - b).Body, r, n);
        mpz_mul(r, m_a, m_b);
        // Each factor carries scale n, so the product has 2 * n: 1.5 * 0.25 is 150 * 25 = 3750 at
        // scale 4, or 0.375.
        ExpectValue((a * b).Body, r, 2 * n);
        int cmp = mpz_cmp(m_a, m_b);
        EXPECT_EQ(a.CompareTo(b), cmp < 0 ? -1 : cmp > 0 ? 1 : 0);
        EXPECT_EQ(a > b, cmp > 0);
        EXPECT_EQ(a == b, cmp == 0);
        if (mpz_sgn(m_b) == 0) {
            EXPECT_THROW(a / b, std::domain_error);
        } else {
            // Truncation toward zero after the fiftieth fraction digit.
            mpz_ui_pow_ui(m_p, 10, cut);
            // Both operands share scale n, which cancels in the quotient. Scaling the dividend by
            // 10^cut first leaves exactly cut fraction digits, and tdiv cuts toward zero for
            // negative values too.
            mpz_mul(r, m_a, m_p);
            mpz_tdiv_q(r, r, m_b);
            ExpectValue((a / b).Body, r, cut);
        }
        mpz_clear(r);
    }
}

}  // namespace
