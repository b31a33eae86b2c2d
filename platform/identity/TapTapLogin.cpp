/*
 * Logs each static call as text, throws for methods set to fail, and answers the anti-addiction
 * check through AppUtils::SendMessage before TapTapAnti returns.
 */
#include "platform/identity/TapTapLogin.h"

#include "platform/native/AppUtils.h"

#include <algorithm>
#include <memory>

namespace platform {

namespace {
std::unique_ptr<TapTapLogin>& Slot() {
    static std::unique_ptr<TapTapLogin> instance;
    return instance;
}
}  // namespace

TapTapLogin& TapTapLogin::Get() {
    if (!Slot()) Slot().reset(new TapTapLogin());
    return *Slot();
}

void TapTapLogin::Reset() { Slot().reset(new TapTapLogin()); }

void TapTapLogin::Enter(const std::string& method, const std::string& arg) {
    // Logged before the throw, so count includes failed calls.
    m_calls.push_back(method + "(" + arg + ")");
    if (m_failing.count(method)) throw NativeCallError(std::string(kClassName) + "." + method + " failed");
}

int TapTapLogin::count(const std::string& method) const {
    int n = 0;
    // The bracket ends the name, so a longer method name with the same start does not match.
    for (const auto& call : m_calls)
        if (call.rfind(method + "(", 0) == 0) ++n;
    return n;
}

void TapTapLogin::TapTapInit(const std::string& clientId) { Enter("TapTapInit", clientId); }

void TapTapLogin::TapTapAnti(const std::string& userId) {
    Enter("TapTapAnti", userId);
    if (m_antiAnswers.empty()) return;
    // With two answers the index runs 0, 1, 2 and min makes it 0, 1, 1, so the last repeats. The
    // empty check above keeps size() - 1 from wrapping round.
    std::string code = m_antiAnswers[std::min(m_antiIndex++, m_antiAnswers.size() - 1)];
    AppUtils::SendMessage("K_SDK/TapTap", "AntiState", code);
}

void TapTapLogin::leaveGame() { Enter("leaveGame"); }
void TapTapLogin::enterGame() { Enter("enterGame"); }
// Logged under the static's name, so FailMethod and count need "TapTapLogin" here.
void TapTapLogin::StartLogin() { Enter("TapTapLogin"); }
void TapTapLogin::GetAccessToken() { Enter("GetAccessToken"); }
void TapTapLogin::GetCurrentProfile() { Enter("GetCurrentProfile"); }

}  // namespace platform
