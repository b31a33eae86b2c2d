/*
 * Hashes text, converts between dates and Unix seconds, and carries JSON through a small XML form.
 * WriteXml and ReadXml mirror each other: attribute t gives the kind of a node, m children with a
 * k attribute hold object members, and i children hold array items. A change to one needs the same
 * change in the other.
 */
#include "foundation/core/Tools.h"

#include <openssl/evp.h>

#include <ctime>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "foundation/core/DataTimeExtensionConst.h"

namespace Kestrel::SDK {

std::string Tools::md5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    std::string hex;
    // Two lowercase digits per byte, zero-padded, so the 16-byte digest gives 32 characters.
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

int64_t Tools::Timestamp() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t Tools::GetTimeStamp(const DateTime& date) {
    constexpr int64_t eightHours = 8LL * 3600 * DateTime::kTicksPerSecond;
    // The offset is fixed at eight hours whatever the machine's time zone, so 1970-01-01 08:00:00
    // gives 0.
    const int64_t ticks = date.Ticks() - DataTimeExtensionConst::TiksUtc1970 - eightHours;
    int64_t seconds = ticks / DateTime::kTicksPerSecond, rest = ticks % DateTime::kTicksPerSecond;
    // Division truncates toward zero, so dates before the origin leave a negative rest. Stepping
    // down one second makes it positive: -1.5 s arrives as -1 and -0.5 and becomes -2 and 0.5.
    if (rest < 0) {
        --seconds;
        rest += DateTime::kTicksPerSecond;
    }
    const int64_t half = DateTime::kTicksPerSecond / 2;
    // An exact half moves up only from an odd second: 2.5 gives 2, 3.5 gives 4.
    if (rest > half || (rest == half && seconds % 2 != 0)) ++seconds;
    return seconds;
}

std::optional<DateTime> Tools::GetDateTime(int64_t seconds) {
    // The local offset is the one that applies to the 1970 epoch, not to the resulting date.
    const DateTime epoch = DateTime::FromTicks(DataTimeExtensionConst::TiksUtc1970, DateTimeKind::Utc)->ToLocalTime();
    int64_t ticks = 0;
    // Signed overflow is undefined in C++, so the checked built-ins detect it and the result is
    // null.
    if (__builtin_mul_overflow(seconds, DateTime::kTicksPerSecond, &ticks) ||
        __builtin_add_overflow(ticks, epoch.Ticks(), &ticks))
        return std::nullopt;
    return DateTime::FromTicks(ticks, DateTimeKind::Local);
}

namespace {

using Json = nlohmann::ordered_json;

// The object {"a":[1,"x"]} becomes a node of kind o with one m child keyed a. That child is of
// kind a and holds two i children: kind v with text 1, and kind s with text x.
void WriteXml(pugi::xml_node node, const Json& value) {
    if (value.is_object()) {
        node.append_attribute("t") = "o";
        for (const auto& [key, item] : value.items()) {
            pugi::xml_node child = node.append_child("m");
            child.append_attribute("k") = key.c_str();
            WriteXml(child, item);
        }
    } else if (value.is_array()) {
        node.append_attribute("t") = "a";
        for (const auto& item : value) WriteXml(node.append_child("i"), item);
    } else if (value.is_string()) {
        node.append_attribute("t") = "s";
        node.text() = value.get_ref<const std::string&>().c_str();
    } else {
        // Numbers, bools and null keep their JSON spelling, and so their exact value.
        node.append_attribute("t") = "v";
        node.text() = value.dump().c_str();
    }
}

Json ReadXml(pugi::xml_node node, int depth) {
    // Limits the recursion, so deeply nested input throws instead of exhausting the stack. The
    // root is depth 0, so depth 256 is still read.
    if (depth > 256) throw std::invalid_argument("the XML form nests too deep");
    const std::string type = node.attribute("t").value();
    if (type == "o") {
        Json out = Json::object();
        // If a key occurs twice, the later member overwrites the earlier one.
        for (pugi::xml_node child : node.children("m")) out[child.attribute("k").value()] = ReadXml(child, depth + 1);
        return out;
    }
    if (type == "a") {
        Json out = Json::array();
        for (pugi::xml_node child : node.children("i")) out.push_back(ReadXml(child, depth + 1));
        return out;
    }
    if (type == "s") return node.text().get();
    if (type == "v") {
        // With exceptions turned off, a parse failure comes back as a discarded value. Arrays and
        // objects are refused too, since they have node kinds of their own.
        Json out = Json::parse(node.text().get(), nullptr, false);
        if (out.is_discarded() || out.is_structured()) throw std::invalid_argument("a bad value in the XML form");
        return out;
    }
    throw std::invalid_argument("an unknown node in the XML form");
}

}  // namespace

std::string Tools::ToXml(const Json& value) {
    pugi::xml_document document;
    WriteXml(document.append_child("r"), value);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

Json Tools::FromXml(const std::string& xml) {
    pugi::xml_document document;
    if (!document.load_string(xml.c_str())) throw std::invalid_argument("the text is not XML");
    pugi::xml_node root = document.child("r");
    if (!root) throw std::invalid_argument("the XML form has no root");
    return ReadXml(root, 0);
}

}  // namespace Kestrel::SDK
