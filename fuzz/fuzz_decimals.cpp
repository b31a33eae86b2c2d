// The arbitrary-precision decimals: parsing and the arithmetic on what parses. The input is two
// texts split at the first newline.
#include <stdexcept>

#include "foundation/core/Float.h"
#include "foundation/core/Int.h"
#include "fuzz/FuzzSupport.h"

namespace {
template <class N>
void Exercise(std::string_view a, std::string_view b) {
    try {
        N x(a), y(b);
        (void)(x + y);
        (void)(x - y);
        (void)(x * y);
        (void)(x < y);
        if (!(y == N(0))) (void)(x / y);
    } catch (const std::invalid_argument&) {
    } catch (const std::domain_error&) {
    } catch (const std::length_error&) {
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Long operands only cost time: the arithmetic is quadratic in their length.
    if (size > 512) return 0;
    const std::string_view text = fuzz::Text(data, size);
    const size_t split = text.find('\n');
    const std::string_view a = text.substr(0, split);
    const std::string_view b = split == std::string_view::npos ? std::string_view("1") : text.substr(split + 1);
    Exercise<K_SDKInt::Int>(a, b);
    Exercise<K_SDKInt::Float>(a, b);
    return 0;
}
