/*
 * Passes calls to the Java adapter and handles the messages it sends back. TapTapInit must get
 * past its platform and channel checks first, because Call does nothing until taptaAdpter is set.
 * TapTapAnti stores the end callback, and AntiState later runs it, repeats the check or falls back
 * to antiGiveUp.
 */
#include "services/auth/TapTap.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/Log.h"
#include "platform/identity/TapTapLogin.h"
#include "services/auth/AuthData.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(TapTap, engine::Behaviour)

void TapTap::Reflect(engine::TypeBuilder<TapTap>& t) {
    t.Method("AntiState", &TapTap::AntiState).Method("NativeLoginCallBack", &TapTap::NativeLoginCallBack);
}

// Adapter exceptions stop here as a log line and a false result, so a failing Java call does not
// reach the game code.
template <class F>
bool TapTap::Call(const char* method, F&& call) {
    if (!taptaAdpter) return false;
    try {
        call(platform::TapTapLogin::Get());
        return true;
    } catch (const std::exception& e) {
        Log::w(std::string("TapTap ") + method + " failed: " + e.what());
        return false;
    }
}

bool TapTap::TapTapInit(const std::string& clientId) {
    isInit = false;
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return false;
    std::string channel = KSDK::ChannelName();
    // On these three channels the adapter flag is not set, so later requests through Call are
    // skipped.
    if (channel == "HYKB" || channel == "M4399" || channel == "MMY") {
        Log::i("渠道[" + channel + "]跳过TapTap初始化");
        return false;
    }
    // Set before the client ID is checked, so Call forwards requests even when this method returns
    // false below; isInit tells whether the start itself worked.
    taptaAdpter = true;
    if (clientId.empty()) {
        Log::w("== TapTap ClientID is NULL");
        return false;
    }
    try {
        platform::TapTapLogin::Get().TapTapInit(clientId);
        isInit = true;
    } catch (const std::exception& e) {
        Log::w(std::string("初始化TapTap失败 ") + e.what());
    }
    return isInit;
}

void TapTap::TapTapAnti(std::function<void()> endCall) {
    // A callback starts a new check with a fresh retry count. AntiState passes nullptr to repeat
    // the current one, which keeps both the stored callback and the count.
    if (endCall) {
        antiEndCall = std::move(endCall);
        m_antiRetries = 0;
    }
    Call("TapTapAnti", [](platform::TapTapLogin& j) { j.TapTapAnti(K_SDK::Tools::GetTkID()); });
}

void TapTap::AntiState(const std::string& str) {
    Log::i("[NativeLog]" + str);
    int code = EngineExtensions::ToInt(str);
    if (code == 500) {
        if (auto end = std::move(antiEndCall)) end();
        // Moving from a std::function leaves it in an unspecified state, so it is emptied
        // explicitly.
        antiEndCall = nullptr;
        AuthData::SaveAuthentication();
    } else if (code == 9002) {
        // The first three 9002 answers each repeat the check and the fourth gives up, so one check
        // makes at most four calls.
        if (m_antiRetries >= kMaxAntiRetries) {
            Log::w("TapTap anti-addiction check keeps answering 9002; giving up");
            // The end callback is dropped before the fallback runs, so a late 500 cannot run it as
            // well.
            antiEndCall = nullptr;
            if (auto giveUp = std::move(antiGiveUp)) giveUp();
            antiGiveUp = nullptr;
            return;
        }
        ++m_antiRetries;
        TapTapAnti(nullptr);
    }
}

void TapTap::NativeLoginCallBack(const std::string& str) {
    // The login answer may carry tokens: only its length is logged.
    if (str != "LoginCancel" && str != "LoginError")
        Log::i("== TapTap Login Info:(" + std::to_string(str.size()) + " bytes)");
}

// Before the adapter flag is set, both branches do nothing.
void TapTap::OnApplicationPause(bool paused) {
    if (paused)
        Call("leaveGame", [](platform::TapTapLogin& j) { j.leaveGame(); });
    else
        Call("enterGame", [](platform::TapTapLogin& j) { j.enterGame(); });
}

void TapTap::TapTapLogin() {
    Call("TapTapLogin", [](platform::TapTapLogin& j) { j.StartLogin(); });
}
void TapTap::GetAccessToken() {
    Call("GetAccessToken", [](platform::TapTapLogin& j) { j.GetAccessToken(); });
}
void TapTap::GetCurrentProfile() {
    Call("GetCurrentProfile", [](platform::TapTapLogin& j) { j.GetCurrentProfile(); });
}
