/*
 * Asks a list of HTTP sources for the time, one request after another, and passes each usable
 * answer to ServerTimeUtil. GetHttpTimeAsync builds the address list and resets the position and
 * pause, then RequestHttpTime sends one request whose completion callback starts the next. The
 * chain stops once GetServerTime reports the time as fixed. The position and pause are static, so
 * all requests share a single cycle.
 */
#include "foundation/time/HttpTimeClient.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "foundation/core/HttpClient.h"
#include "foundation/core/K_SDK_DelayCallAction.h"
#include "foundation/time/GetServerTime.h"
#include "foundation/time/ServerTimeUtil.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {

std::string MemberText(const nlohmann::json& value) {
    // A string is taken without its quotes, which dump would add and which would then spoil the
    // digit parse; a number is dumped as its digits.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}
}  // namespace

std::vector<TimeSourceKind> HttpTimeClient::SourceOrder(bool chinese) {
    using K = TimeSourceKind;
    if (chinese) return {K::Ecommerce, K::Video, K::Retail, K::EndpointCn, K::EndpointInt, K::Cdn};
    return {K::StoreLog, K::Cdn, K::EndpointInt, K::Ecommerce, K::Video, K::Retail, K::EndpointCn};
}

std::optional<TimeSourceKind> HttpTimeClient::KindOf(const std::string& url, const TimeSourceSetting& setting) {
    using K = TimeSourceKind;
    for (K kind : {K::Video, K::Retail, K::Ecommerce, K::EndpointCn, K::EndpointInt, K::StoreLog, K::Cdn}) {
        // An empty marker is skipped because find would match it in every address. The first kind
        // that matches wins, so the order of this list matters when an address contains two
        // markers.
        std::string marker = setting.Marker(kind);
        if (!marker.empty() && url.find(marker) != std::string::npos) return kind;
    }
    return std::nullopt;
}

int64_t HttpTimeClient::FirstTenDigits(const std::string& value) {
    // Ten digits are whole seconds, so a millisecond value is cut down to them: "1700000000123"
    // gives 1700000000. Anything shorter counts as no time.
    if (value.size() < 10) return 0;
    // 64-bit, so times after 2038 still read.
    int64_t seconds = 0;
    const char* begin = value.data();
    const char* end = begin + 10;
    auto [ptr, ec] = std::from_chars(begin, end, seconds);
    // All ten characters must be consumed: "17000000.5" stops at the point and gives 0.
    if (ec != std::errc() || ptr != end) return 0;
    return seconds;
}

int64_t HttpTimeClient::ReadTime(TimeSourceKind kind, const std::string& body) {
    std::string value;
    switch (kind) {
        case TimeSourceKind::Video: {
            pugi::xml_document doc;
            // pugixml never loads external entities or DTDs.
            if (!doc.load_string(body.c_str())) return 0;
            pugi::xml_node t = doc.child("root").child("t");
            if (!t) return 0;
            value = t.text().get();
            break;
        }
        case TimeSourceKind::StoreLog:
        case TimeSourceKind::Cdn: value = body; break;
        default: {
            nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
            if (!doc.is_object()) return 0;
            const nlohmann::json* member = nullptr;
            if (kind == TimeSourceKind::Ecommerce) {
                auto data = doc.find("data");
                if (data == doc.end() || !data->is_object()) return 0;
                auto t = data->find("t");
                // Points into doc, so the text has to be copied out before this block ends.
                if (t != data->end()) member = &*t;
            } else {
                auto it = doc.find(kind == TimeSourceKind::Retail ? "currentTime" : "time");
                if (it != doc.end()) member = &*it;
            }
            if (!member) return 0;
            value = MemberText(*member);
        }
    }
    return FirstTenDigits(value);
}

void HttpTimeClient::RequestParseTime::Request() {
    // The object lives until its reply is handled.
    auto self = std::make_shared<RequestParseTime>(*this);
    Kestrel::Core::HttpClient::Get(_url, [self](const Kestrel::Core::HttpRet& ret) {
        if (ret.isOk()) {
            const TimeSourceSetting& setting = TimeSourceSetting::Current();
            if (auto kind = KindOf(self->_url, setting)) self->m_reqTimeStamp = ReadTime(*kind, ret.text());
            // Zero means no time was read, and such a reply is not entered. The entry comes before
            // the action below, so that the next request already sees whether the time has been
            // fixed.
            if (self->m_reqTimeStamp > 0) ServerTimeUtil::AddTime(self->_url, self->m_reqTimeStamp);
        }
        // Runs after a failed reply as well, since this call is what keeps the search moving to
        // the next source.
        if (self->_action) self->_action();
    })->SetMaxReplyBytes(kMaxReplyBytes);
}

void HttpTimeClient::GetHttpTimeAsync() {
    GetServerTime::RegisterReset();
    const TimeSourceSetting& setting = TimeSourceSetting::Current();
    s_sortUrls.clear();
    for (TimeSourceKind kind : SourceOrder(Tools::IsChinese())) {
        // A kind with no base address is left out, so the cycle covers only the sources that are
        // configured.
        std::string base = setting.BaseUrl(kind);
        if (!base.empty()) s_sortUrls.push_back(base + TimeSourcePath(kind));
    }
    s_index = 0;
    s_pause = kFirstPause;
    RequestHttpTime();
}

void HttpTimeClient::RequestHttpTime() {
    // Checked before every request, including the one after a pause; this is where the chain ends.
    if (GetServerTime::IsGetServerTime() || s_sortUrls.empty()) return;
    if (s_index >= s_sortUrls.size()) s_index = 0;
    std::string url = s_sortUrls[s_index];
    s_index = (s_index + 1) % s_sortUrls.size();
    // Settled when the request is sent and captured by value. With six addresses the one at index
    // 5 wraps s_index to 0 and closes the cycle; with a single address every request does.
    bool cycleDone = s_index == 0;
    RequestParseTime request(url, [cycleDone] {
        if (!cycleDone) {
            RequestHttpTime();
            return;
        }
        double pause = s_pause;
        // The pauses run 1, 2, 4, 8, 16, 32 and then 60 seconds, until GetHttpTimeAsync starts
        // over at the first.
        s_pause = std::min(s_pause * 2, kMaxPause);
        if (auto* delay = DelayCallAction::Instance()) delay->DelayStart(static_cast<float>(pause), [] { RequestHttpTime(); });
    });
    request.Request();
}

void HttpTimeClient::ResetForTests() {
    s_sortUrls.clear();
    s_index = 0;
    s_pause = kFirstPause;
}

}  // namespace K_SDK
