/*
 * Runs each ease in a table at four times and compares the result with a number worked out
 * beforehand. The table row carries the ease, a name for the failure message and four results in
 * the same order as the sample times, so the two arrays are read with one index. No state passes
 * from one row to the next, and a failed check does not stop the rows after it.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Easing;

namespace {

// Every ease against its textbook formula at points on both halves and in each bounce arc;
// the values were worked out apart from the code.
TEST(EaseFormulas, EveryEaseMatchesItsFormulaAtSamplePoints) {
    // The four times land in the four arcs of the bounce formula, whose borders are at about
    // 0.364, 0.727 and 0.909. Adding, dropping or reordering a time means doing the same to every
    // row below.
    constexpr std::array<float, 4> kAt = {0.2f, 0.5f, 0.8f, 0.95f};
    struct Case {
        Ease ease;
        const char* name;
        std::array<double, 4> expected;
    };
    // The rows can be checked against each other, since an out ease is its in ease turned round:
    // InQuad gives 0.04 at 0.2, and OutQuad gives 1 - 0.04 = 0.96 at 0.8.
    const Case cases[] = {
        {Ease::Linear, "Linear", {0.2, 0.5, 0.8, 0.95}},
        {Ease::InSine, "InSine", {0.048943484, 0.29289322, 0.69098301, 0.9215409}},
        {Ease::OutSine, "OutSine", {0.30901699, 0.70710678, 0.95105652, 0.99691733}},
        {Ease::InOutSine, "InOutSine", {0.095491503, 0.5, 0.9045085, 0.99384417}},
        {Ease::InQuad, "InQuad", {0.04, 0.25, 0.64, 0.9025}},
        {Ease::OutQuad, "OutQuad", {0.36, 0.75, 0.96, 0.9975}},
        {Ease::InOutQuad, "InOutQuad", {0.08, 0.5, 0.92, 0.995}},
        {Ease::InCubic, "InCubic", {0.008, 0.125, 0.512, 0.857375}},
        {Ease::OutCubic, "OutCubic", {0.488, 0.875, 0.992, 0.999875}},
        {Ease::InOutCubic, "InOutCubic", {0.032, 0.5, 0.968, 0.9995}},
        {Ease::InQuart, "InQuart", {0.0016, 0.0625, 0.4096, 0.81450625}},
        {Ease::OutQuart, "OutQuart", {0.5904, 0.9375, 0.9984, 0.99999375}},
        {Ease::InOutQuart, "InOutQuart", {0.0128, 0.5, 0.9872, 0.99995}},
        {Ease::InQuint, "InQuint", {0.00032, 0.03125, 0.32768, 0.77378094}},
        {Ease::OutQuint, "OutQuint", {0.67232, 0.96875, 0.99968, 0.99999969}},
        {Ease::InOutQuint, "InOutQuint", {0.00512, 0.5, 0.99488, 0.999995}},
        {Ease::InExpo, "InExpo", {0.00390625, 0.03125, 0.25, 0.70710678}},
        {Ease::OutExpo, "OutExpo", {0.75, 0.96875, 0.99609375, 0.99861893}},
        {Ease::InOutExpo, "InOutExpo", {0.0078125, 0.5, 0.9921875, 0.99902344}},
        {Ease::InCirc, "InCirc", {0.020204103, 0.1339746, 0.4, 0.6877501}},
        {Ease::OutCirc, "OutCirc", {0.6, 0.8660254, 0.9797959, 0.99874922}},
        {Ease::InOutCirc, "InOutCirc", {0.041742431, 0.5, 0.95825757, 0.99749372}},
        {Ease::InElastic, "InElastic", {-0.001953125, -0.015625, -0.125, 0.35355339}},
        {Ease::OutElastic, "OutElastic", {1.125, 1.015625, 1.0019531, 0.99930947}},
        {Ease::InOutElastic, "InOutElastic", {-0.00390625, 0.5, 1.0039062, 0.99902344}},
        {Ease::InBack, "InBack", {-0.04645056, -0.0876975, 0.29419776, 0.7805912}},
        {Ease::OutBack, "OutBack", {0.70580224, 1.0876975, 1.0464506, 1.0039163}},
        {Ease::InOutBack, "InOutBack", {-0.092555656, 0.5, 1.0925557, 1.0111771}},
        {Ease::InBounce, "InBounce", {0.06, 0.234375, 0.6975, 0.98109375}},
        {Ease::OutBounce, "OutBounce", {0.3025, 0.765625, 0.94, 0.98453125}},
        {Ease::InOutBounce, "InOutBounce", {0.11375, 0.5, 0.88625, 0.9940625}},
    };
    // The tolerance is absolute and leaves room for float rounding, as 0.2f and 0.95f are not
    // exact decimals.
    for (const Case& c : cases)
        for (size_t i = 0; i < kAt.size(); ++i)
            EXPECT_NEAR(Easing::Evaluate(c.ease, kAt[i]), c.expected[i], 2e-6) << c.name << " at " << kAt[i];
}

}  // namespace
