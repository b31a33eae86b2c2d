/*
 * Checks an arbitrary-precision decimal integer through the text it keeps in Body. Hand-picked
 * tables cover parsing, digits, sign, arithmetic and comparison, with Apply turning an operator
 * character into the matching call. A GMP fixture then repeats arithmetic and comparison on 4000
 * pairs of operands, which reach carries and lengths the tables do not list. The static assertions
 * hold the conversion rules at compile time, before a test runs.
 */
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "foundation/core/Float.h"
#include "foundation/core/Int.h"

using K_SDKInt::Float;
using K_SDKInt::Int;

namespace {

// Text + number is refused at compile time: it must be spelled out as a conversion or ToString().
template <class A, class B>
concept Addable = requires(const A& a, const B& b) { a + b; };
static_assert(!Addable<Int, std::string> && !Addable<std::string, Int> && !Addable<Int, const char*>);
static_assert(Addable<Int, std::int64_t> && Addable<std::int64_t, Int> && Addable<Int, Int>);
// An Int never silently takes a fraction.
static_assert(!std::is_constructible_v<Int, Float> && !std::is_constructible_v<Int, double>);

// body is compared with Body character by character, so a leftover zero, blank or plus sign fails
// the case.
struct TextCase {
    const char* text;
    const char* body;
};

TEST(IntText, NormalFormOfValidTexts) {
    // Zero has one spelling: "-000" loses its zeros and then its minus. An empty text and a lone
    // "-" also count as zero, while a lone "+" or a lone blank is refused in the next test.
    const TextCase cases[] = {
        {" +007 ", "7"}, {"-0", "0"}, {"-000", "0"}, {"-", "0"},       {"", "0"},
        {"-007", "-7"},  {"120", "120"}, {"\t42\n", "42"}, {"+0", "0"}, {"-98765432109876543210", "-98765432109876543210"},
    };
    for (const auto& c : cases) EXPECT_EQ(Int(c.text).Body, c.body) << '"' << c.text << '"';
}

TEST(IntText, InvalidTextsAreRefused) {
    // Blanks may stand at the ends but not inside, and one sign at most is taken. The last text is
    // a digit three from another script, so just ASCII 0 to 9 count as digits.
    for (const char* text : {" ", "+", "+-1", "--1", "1a", "1.5", "1 2", "0x10", "-+3", "٣"})
        EXPECT_THROW(Int{text}, std::invalid_argument) << '"' << text << '"';
}

TEST(IntText, MachineIntegersAndTrimInPlace) {
    // INT64_MIN has no positive counterpart in 64 bits, so a conversion that negates the value
    // first would overflow.
    EXPECT_EQ(Int(std::int64_t{INT64_MIN}).Body, "-9223372036854775808");
    // Passed through a signed type, this value would come out as -1.
    EXPECT_EQ(Int(std::uint64_t{UINT64_MAX}).Body, "18446744073709551615");
    // This compiles only while Int converts to std::string implicitly.
    std::string text = Int(-12);
    EXPECT_EQ(text, "-12");

    Int v;
    // Body can be written directly, past the constructor. Trim() then restores the normal form in
    // place, whereas the static Trim used below returns the trimmed text.
    v.Body = "  -0042";
    v.Trim();
    EXPECT_EQ(v.Body, "-42");
    EXPECT_EQ(Int::Trim("+000"), "0");
}

TEST(IntProperties, DigitsSignAndAbsolute) {
    Int v("-4071");
    // Length and index count digits and skip the sign: -4071 has four, v[0] is the leading 4 and
    // v[3] the final 1. Index 4 equals the length and throws.
    EXPECT_EQ(v.Length(), 4u);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 1);
    EXPECT_THROW(v[4], std::out_of_range);
    EXPECT_FALSE(v.IsPositive());
    EXPECT_TRUE(Int::Zero.IsPositive());
    EXPECT_EQ(v.Absolute().Body, "4071");
    EXPECT_EQ(Int(5).Absolute().Body, "5");
    EXPECT_EQ(Int::Zero.Body, "0");
    EXPECT_EQ(v.ToFloat().Body, "-4071");
    EXPECT_EQ(v.CompareTo(Int(-4071)), 0);
    // The result is exactly -1, 0 or 1. For two negatives the larger magnitude is the smaller
    // number, so -4071 against -5000 gives 1.
    EXPECT_EQ(v.CompareTo(Int(-5000)), 1);
    EXPECT_EQ(v.CompareTo(Int(3)), -1);
}

struct OpCase {
    const char* left;
    char op;
    const char* right;
    const char* expected;
};

Int Apply(const Int& a, char op, const Int& b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        case '/': return a / b;
        case '%': return a % b;
    }
    // Reached when a table row names an operator without a case, so a mistyped row fails loudly.
    throw std::logic_error("unknown op");
}

TEST(IntArithmetic, EdgeCases) {
    // Division cuts toward zero and the remainder takes the sign of the dividend: -100 / 7 is -14
    // and -100 % 7 is -2, because -14 * 7 - 2 = -100. Other rows change the digit count (999 + 1,
    // 1000 - 1) or need the sign dropped from a zero result (0 * -34).
    const OpCase cases[] = {
        {"-5", '-', "0", "-5"},     {"0", '-', "5", "-5"},      {"0", '-', "-5", "5"},     {"-3", '-', "-5", "2"},
        {"-3", '+', "-4", "-7"},    {"999", '+', "1", "1000"},  {"1000", '-', "1", "999"}, {"3", '-', "10", "-7"},
        {"-12", '*', "34", "-408"}, {"-12", '*', "-34", "408"}, {"0", '*', "-34", "0"},    {"100", '/', "7", "14"},
        {"-100", '/', "7", "-14"},  {"100", '/', "-7", "-14"},  {"-100", '/', "-7", "14"}, {"-100", '%', "7", "-2"},
        {"7", '/', "100", "0"},     {"-7", '%', "2", "-1"},     {"7", '%', "-2", "1"},     {"5", '-', "5", "0"},
        {"-5", '+', "5", "0"},      {"0", '/', "9", "0"},       {"-42", '/', "1", "-42"},  {"10", '%', "5", "0"},
        {"99999999999999999999", '*', "99999999999999999999", "9999999999999999999800000000000000000001"},
        {"100000000000000000000", '-', "1", "99999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Apply(Int(c.left), c.op, Int(c.right)).Body, c.expected) << c.left << ' ' << c.op << ' ' << c.right;
}

TEST(IntArithmetic, MachineAndTextOperandsAreConverted) {
    EXPECT_EQ((Int(12) + 3).Body, "15");
    EXPECT_EQ((3 - Int(12)).Body, "-9");
    // Text is accepted beside * and /, unlike +, so the sum further down has to spell out
    // Int("3").
    EXPECT_EQ((Int(12) * "3").Body, "36");
    EXPECT_EQ((std::string("-20") / Int(6)).Body, "-3");
    EXPECT_EQ((Int(12) + Int("3")).Body, "15");
}

TEST(IntArithmetic, DivisionByZeroThrows) {
    // "-0" becomes zero on construction, so it must be refused as a divisor too. ADD_FAILURE lets
    // the loop go on to '%' even when '/' did not throw.
    for (char op : {'/', '%'}) {
        try {
            Apply(Int(7), op, Int("-0"));
            ADD_FAILURE() << "no error for " << op;
        } catch (const std::domain_error& e) {
            EXPECT_STREQ(e.what(), "除零错误！");
        }
    }
}

TEST(IntComparison, SignsLengthsAndDigits) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // expected is the sign of a compared with b, and all six operators are derived from it. "10"
    // against "9" fails if texts are compared letter by letter, and "-10" against "-9" fails if
    // length alone decides without the sign.
    const Case cases[] = {
        {"0", "-1", 1},   {"-1", "0", -1},  {"10", "9", 1},   {"-10", "-9", -1}, {"-19", "-21", 1},
        {"21", "19", 1},  {"7", "7", 0},    {"-0", "0", 0},   {"123", "124", -1}, {"-123", "-124", 1},
    };
    for (const auto& c : cases) {
        Int a(c.a), b(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(a > b, c.expected > 0);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a == b, c.expected == 0);
        EXPECT_EQ(a != b, c.expected != 0);
        EXPECT_EQ(a >= b, c.expected >= 0);
        EXPECT_EQ(a <= b, c.expected <= 0);
    }
    EXPECT_TRUE(Int(5) > 4);
    EXPECT_TRUE(4 < Int(5));
    EXPECT_TRUE(Int(5) == "005");
}

// GMP is the oracle for random operands of up to 60 digits of either sign.
class IntOracle : public ::testing::Test {
protected:
    // The argument list must end with a null pointer, because GMP reads on until it meets one;
    // mpz_clears follows the same rule.
    void SetUp() override {
        mpz_inits(m_a, m_b, m_r, nullptr);
    }
    void TearDown() override { mpz_clears(m_a, m_b, m_r, nullptr); }

    // Half the texts get a minus and about a quarter are cut to one to three digits, so zeros,
    // small divisors and operands of very different length turn up. Leading zeros are left in, so
    // "-00" is possible and tests the normal form as well.
    std::string RandomText() {
        std::uniform_int_distribution<int> len(1, 60), digit(0, 9), coin(0, 3);
        int n = len(m_rng);
        if (coin(m_rng) == 0) n = std::uniform_int_distribution<int>(1, 3)(m_rng);
        std::string s;
        if (coin(m_rng) < 2) s.push_back('-');
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + digit(m_rng)));
        return s;
    }

    std::string Gmp(const mpz_t v) {
        // mpz_sizeinbase counts digits without sign or terminator, hence the two extra characters,
        // and in base 10 it may be one too high. The text is therefore cut at its terminator
        // afterwards.
        std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, v);
        s.resize(std::char_traits<char>::length(s.c_str()));
        return s;
    }

    // The fixed seed repeats the same operands in each run, so a failing pair can be reproduced.
    std::mt19937_64 m_rng{20240519};
    mpz_t m_a, m_b, m_r;
};

TEST_F(IntOracle, ArithmeticAndComparisonMatchGmp) {
    for (int i = 0; i < 4000; ++i) {
        std::string ta = RandomText(), tb = RandomText();
        // Long random numbers hardly ever match or cancel, so 400 of the 4000 pairs are made equal
        // and another 400 opposite, which forces differences and sums of zero.
        if (i % 10 == 0) tb = ta;  // equal operands
        if (i % 10 == 1) tb = ta[0] == '-' ? ta.substr(1) : "-" + ta;  // opposite operands
        Int a(ta), b(tb);
        mpz_set_str(m_a, ta.c_str(), 10);
        mpz_set_str(m_b, tb.c_str(), 10);
        SCOPED_TRACE(ta + " , " + tb);

        EXPECT_EQ(a.Body, Gmp(m_a));
        mpz_add(m_r, m_a, m_b);
        EXPECT_EQ((a + b).Body, Gmp(m_r));
        mpz_sub(m_r, m_a, m_b);
        EXPECT_EQ((a - b).Body, Gmp(m_r));
        mpz_mul(m_r, m_a, m_b);
        EXPECT_EQ((a * b).Body, Gmp(m_r));
        int cmp = mpz_cmp(m_a, m_b);
        // mpz_cmp promises just a sign, so its result is folded to -1, 0 or 1 before comparing.
        EXPECT_EQ(a.CompareTo(b), cmp < 0 ? -1 : cmp > 0 ? 1 : 0);
        EXPECT_EQ(a < b, cmp < 0);
        EXPECT_EQ(a == b, cmp == 0);
        // GMP stops the process on a zero divisor, so the oracle must not be asked and the round
        // ends here.
        if (mpz_sgn(m_b) == 0) {
            EXPECT_THROW(a / b, std::domain_error);
            continue;
        }
        // The tdiv functions round toward zero like Int; the fdiv family would give -15 for -100 /
        // 7.
        mpz_tdiv_q(m_r, m_a, m_b);
        EXPECT_EQ((a / b).Body, Gmp(m_r));
        mpz_tdiv_r(m_r, m_a, m_b);
        EXPECT_EQ((a % b).Body, Gmp(m_r));
    }
}

}  // namespace
