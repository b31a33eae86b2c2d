#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "foundation/core/DateTime.h"
#include "engine/ui/Button.h"

namespace engine {
template <class C>
class TypeBuilder;
}

// The minors' gate and its blocking pop-up (template "Prefab/Pop_NonageTip"). A player under 18, or
// with no stored ID number, may play only from 20:00 to 20:59 China Standard Time on a public
// holiday, or on a Friday, Saturday or Sunday that is not a make-up working day. The rules are
// national: dates and hours come from the trusted time in UTC+8, never from the device's clock or
// zone, and without a trusted time the gate stays shut.
class Pop_NonageTip : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Button> Btn_Know;
    Action closeAction;

    static inline engine::Ref<Pop_NonageTip> instance;

    // The gate; closeAction runs when play is allowed.
    static void IfNeedOpen(engine::GameObject* content, Action closeAction);
    // The time rule alone.
    static void IsNotNonageTimeOpen(engine::GameObject* content, Action closeAction);
    static void Open(engine::GameObject* content, Action closeAction);
    // 0 for an empty ID number or one that fails the format check.
    static int32_t CalculateAge(const std::string& idNumber);
    // The age by the birth date in the number, on today's date in China by the trusted clock; 0
    // when the number has no birth date.
    static int32_t AgeOfBirth(const std::string& idNumber);
    // The stored identity counts as a minor (so does anybody while no trusted time is held).
    static bool IsMinor();
    // Play is allowed for a minor at this trusted time, by this calendar reply.
    static bool Judge(const std::string& calendarText, int64_t serverTime);

    // The trusted moment as a date and time in China Standard Time.
    static DateTime ChinaMoment(int64_t serverTime);
    static constexpr int64_t kChinaOffsetSeconds = 8 * 3600;

    static constexpr const char* kCacheKey = "HolidayAndNotRestDay";
    static constexpr const char* kCalendarPath = "/api/getHolidayDate.php";

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Pop_NonageTip>& t);

private:
    void Know();
    engine::UIEvent<>::Token m_knowToken = 0;
};
