#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// Stand-in of the maker's Java TapTap adapter "com.kestrel.taptap.TapTapLogin" and the TapTap SDK
// behind it: the static methods the bridge calls, answering through native messages to
// "K_SDK/TapTap" ("AntiState" with a code, "NativeLoginCallBack"). Nothing reaches a vendor; tests
// choose the answers. Main thread.
class TapTapLogin {
public:
    static constexpr const char* kClassName = "com.kestrel.taptap.TapTapLogin";

    static TapTapLogin& Get();
    static void Reset();

    // The Java statics (a NativeCallError when the method is set to fail).
    void TapTapInit(const std::string& clientId);
    void TapTapAnti(const std::string& userId);
    void leaveGame();
    void enterGame();
    void StartLogin();  // the static "TapTapLogin"
    void GetAccessToken();
    void GetCurrentProfile();

    // The anti-addiction answers to the next TapTapAnti calls, in turn (the last repeats); none: no
    // answer at all.
    void SetAntiAnswers(std::vector<std::string> codes) { m_antiAnswers = std::move(codes); }
    void FailMethod(const std::string& method) { m_failing[method] = true; }

    // Static calls in order, each "Method(arg)".
    const std::vector<std::string>& calls() const { return m_calls; }
    int count(const std::string& method) const;

private:
    TapTapLogin() = default;
    void Enter(const std::string& method, const std::string& arg = {});

    std::vector<std::string> m_antiAnswers;
    size_t m_antiIndex = 0;
    std::map<std::string, bool> m_failing;
    std::vector<std::string> m_calls;
};

}  // namespace platform
