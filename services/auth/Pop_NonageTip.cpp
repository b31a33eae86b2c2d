/*
 * Decides whether a player may play now, then either runs the caller's action or puts up a pop-up
 * whose button quits the game. IfNeedOpen sorts players by IsMinor: adults pass at once, while
 * minors go to IsNotNonageTimeOpen, which tests the trusted time, then the hour, then a calendar
 * kept in PlayerPrefs or fetched from the server. Judge applies the same calendar rule to both
 * sources. A missing trusted time, a missing host and an unreadable reply end in Block. The static
 * instance keeps a second pop-up from opening, and Know clears it before quitting.
 */
#include "services/auth/Pop_NonageTip.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/WWWRequest.h"
#include "foundation/time/GetServerTime.h"
#include "services/auth/AuthenticationAsset.h"
#include "services/auth/Authentication_Flow.h"
#include "services/auth/HolidayAndNotRestDay.h"
#include "services/auth/NonageChecker.h"
#include "services/auth/Pop_Authentication.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(Pop_NonageTip, engine::Behaviour)

void Pop_NonageTip::Reflect(engine::TypeBuilder<Pop_NonageTip>& t) { t.Field("Btn_Know", &Pop_NonageTip::Btn_Know); }

namespace {

// "Local" here means China time, not the zone set on the device.
DateTime LocalMoment(int64_t serverTime) { return Pop_NonageTip::ChinaMoment(serverTime); }

// 0 Sunday ... 6 Saturday (0001-01-01 was a Monday).
int DayOfWeek(const DateTime& d) {
    constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;
    // Whole days since 0001-01-01, plus one so that day 0 gives 1, a Monday; day 6 gives (6 + 1) %
    // 7 = 0, a Sunday.
    return static_cast<int>((d.Ticks() / kTicksPerDay + 1) % 7);
}

// The action is only stored on the pop-up, not run; Know drops it.
void Block(engine::GameObject* content, Pop_NonageTip::Action closeAction) {
    Pop_NonageTip::Open(content, std::move(closeAction));
}

void Pass(const Pop_NonageTip::Action& closeAction, int64_t serverTime) {
    // The limit holds while playing too: look again when this local hour ends.
    if (NonageChecker* checker = NonageChecker::Ensure()) checker->ArmHourCheck(serverTime);
    if (closeAction) closeAction();
}

bool Contains(const std::vector<std::string>& days, const std::string& key) {
    return std::find(days.begin(), days.end(), key) != days.end();
}

}  // namespace

int32_t Pop_NonageTip::AgeOfBirth(const std::string& idNumber) {
    if (idNumber.size() < 14) return 0;
    int year = 0, month = 0, day = 0;
    // All eight birth digits are checked first, so the std::stoi calls below see nothing but
    // digits and cannot throw.
    for (size_t i = 6; i < 14; ++i)
        if (idNumber[i] < '0' || idNumber[i] > '9') return 0;
    year = std::stoi(idNumber.substr(6, 4));
    month = std::stoi(idNumber.substr(10, 2));
    day = std::stoi(idNumber.substr(12, 2));
    // The trusted date once there is one (the gate waits for it: see IsMinor).
    DateTime today = ChinaMoment(K_SDK::Tools::GetServerTime());
    int age = today.Year() - year;
    // The birthday itself counts: for a birth date of 20080315, 14 March 2026 gives 18 - 1 = 17
    // and 15 March gives 18.
    if (today.Month() < month || (today.Month() == month && today.Day() < day)) --age;
    return age;
}

int32_t Pop_NonageTip::CalculateAge(const std::string& idNumber) {
    // The 0 is below 18, so IsMinor treats a malformed stored number as a minor's.
    if (idNumber.empty() || !Pop_Authentication::CheckChinaIDCardNumberFormat(idNumber)) return 0;
    return AgeOfBirth(idNumber);
}

bool Pop_NonageTip::IsMinor() {
    // Before the trusted time the date is the device's, which the player can move.
    if (!K_SDK::GetServerTime::IsGetServerTime()) return true;
    std::string id = engine::PlayerPrefs::GetString("AuthenticationIdNumber", "");
    // The white list only spares the age test: a player without a stored number is a minor even
    // when on it.
    return id.empty() || (!*Pop_Authentication::isInWhiteList && CalculateAge(id) < 18);
}

void Pop_NonageTip::IfNeedOpen(engine::GameObject* content, Action closeAction) {
    NonageChecker::Ensure();
    // While the pop-up is up the call ends here and its action is dropped.
    if (instance) return;
    if (IsMinor()) {
        IsNotNonageTimeOpen(content, std::move(closeAction));
        return;
    }
    Authentication_Flow::DestroyRoot(false);
    if (closeAction) closeAction();
}

bool Pop_NonageTip::Judge(const std::string& calendarText, int64_t serverTime) {
    auto days = HolidayAndNotRestDay::Parse(calendarText);
    if (!days) return false;
    DateTime local = LocalMoment(serverTime);
    std::string key = K_SDK::Tools::FormatDateTime(local, "yyyyMMdd");
    // A holiday wins before the weekday is looked at: a Wednesday in the holiday list is allowed,
    // and so is a date that stands in both lists.
    if (Contains(days->holiday, key)) return true;
    int weekday = DayOfWeek(local);
    // Only Friday (5), Saturday (6) and Sunday (0) go on to the make-up day test; a Saturday in
    // notrestday is refused.
    if (weekday != 5 && weekday != 6 && weekday != 0) return false;
    return !Contains(days->notrestday, key);
}

DateTime Pop_NonageTip::ChinaMoment(int64_t serverTime) {
    // The offset is added before the conversion, so 16:00 UTC becomes 00:00 of the next day, and
    // the date changes with the hour.
    return K_SDK::Tools::GetDateTime(serverTime + kChinaOffsetSeconds, false);
}

void Pop_NonageTip::IsNotNonageTimeOpen(engine::GameObject* content, Action closeAction) {
    // As a failed calendar: blocked now, nothing kept, asked again at the next check.
    if (!K_SDK::GetServerTime::IsGetServerTime()) {
        Block(content, std::move(closeAction));
        return;
    }
    int64_t now = K_SDK::Tools::GetServerTime();
    DateTime local = LocalMoment(now);
    // Tested before the calendar, so outside 20:00 to 20:59 no request is sent, even on a holiday.
    if (local.Hour() != 20) {
        Block(content, std::move(closeAction));
        return;
    }
    auto yyMMdd = [](const DateTime& d) { return K_SDK::Tools::FormatDateTime(d, "yy-MM-dd"); };
    if (auto cached = LocalHolidayAndNotRestDay::Parse(engine::PlayerPrefs::GetString(kCacheKey, ""))) {
        // The stored reply serves only the China date on which it was fetched; on another date, or
        // when it cannot be parsed, the code goes on to a new request.
        if (yyMMdd(LocalMoment(cached->getTime)) == yyMMdd(local)) {
            if (Judge(cached->msg, now))
                Pass(closeAction, now);
            else
                Block(content, std::move(closeAction));
            return;
        }
    }
    const auto* asset = Kestrel::Authentication::AuthenticationAsset::GetConfig();
    std::string host = asset ? asset->Host(asset->settingsUrl) : std::string();
    if (host.empty()) {
        Block(content, std::move(closeAction));
        return;
    }
    // The reply comes later, when the parent may be gone, so the callback holds Refs and tests
    // them instead of keeping raw pointers.
    engine::Ref<engine::GameObject> parent(content);
    auto* requestObject = engine::GameObject::Create("RequestRestTime");
    auto* request = requestObject->AddComponent<Kestrel::Core::WWWRequest>();
    engine::Ref<engine::GameObject> self(requestObject);
    request->StartCoroutine(Kestrel::Core::WWWRequest::IRequest(
        host + kCalendarPath, [parent, self, closeAction, now](const std::string& text) {
            if (engine::GameObject* done = self.get()) engine::GameObject::Destroy(done);
            // Only a readable calendar is kept for the day: a failure is asked again next time.
            if (HolidayAndNotRestDay::Parse(text))
                engine::PlayerPrefs::SetString(kCacheKey, LocalHolidayAndNotRestDay{now, text}.ToJson());
            // With the parent gone, the pop-up goes under the flow's root instead.
            engine::GameObject* where = parent.get() ? parent.get() : Authentication_Flow::RootTransform();
            if (Judge(text, now))
                Pass(closeAction, now);
            else
                Block(where, closeAction);
        }));
}

void Pop_NonageTip::Open(engine::GameObject* content, Action closeAction) {
    if (instance) return;
    engine::GameObject* pop = Authentication_Flow::Instantiate("Prefab/Pop_NonageTip", content);
    auto* tip = pop ? pop->GetComponent<Pop_NonageTip>() : nullptr;
    if (!tip) return;
    instance = tip;
    tip->closeAction = std::move(closeAction);
}

void Pop_NonageTip::OnEnable() {
    // The token is kept so that OnDisable can remove this listener; otherwise every further enable
    // would add another call of Know.
    if (Btn_Know) m_knowToken = Btn_Know->onClick.AddListener([this] { Know(); });
}

void Pop_NonageTip::OnDisable() {
    if (Btn_Know) Btn_Know->onClick.RemoveListener(m_knowToken);
}

void Pop_NonageTip::Know() {
    // A blocked minor never reaches the pass action: the game quits for real.
    instance.reset();
    closeAction = nullptr;
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::DestroyRoot(false);
    K_SDK::Tools::ExitGame();
    engine::Application::Quit();
}
