/*
 * Decides whether the player must enter an identity and, if so, runs the form from submit to
 * result. IfNeedOpen either runs the close action at once, offers the stored identity for
 * confirmation, or creates the form. A submit sends name and number, and OnResponse then ends the
 * attempt or starts a delayed query whose answer comes back to OnResponse. The busy flag spans the
 * whole exchange, so each path that ends it must clear the flag. Success stores the identity
 * locally and in the user record before Closed runs the close action.
 */
#include "services/auth/Pop_Authentication.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Routine.h"
#include "engine/template/TypeRegistry.h"
#include "foundation/core/DateTime.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/Log.h"
#include "foundation/storage/UserData.h"
#include "services/auth/AuthData.h"
#include "services/auth/AuthenticationIdentity.h"
#include "services/auth/AuthenticationWhite.h"
#include "services/auth/Authentication_Flow.h"
#include "services/auth/Pop_AlreadyRegister.h"
#include "services/auth/Pop_NonageTip.h"
#include "services/cloud/CosMgr.h"
#include "services/sdk/NativeLoadingDialog.h"
#include "services/sdk/Tools.h"

using Kestrel::Authentication::Authentication;
using Kestrel::Authentication::ResponseData;

ENGINE_REGISTER_TYPE(Pop_Authentication, engine::Behaviour)

void Pop_Authentication::Reflect(engine::TypeBuilder<Pop_Authentication>& t) {
    t.Field("Btn_IDcheck", &Pop_Authentication::Btn_IDcheck)
        .Field("Inpt_Name", &Pop_Authentication::Inpt_Name)
        .Field("Inpt_IDnumber", &Pop_Authentication::Inpt_IDnumber);
}

namespace {

// Both values must be present and non-empty; a record with only a name does not count as an
// identity.
bool HasStoredIdentity() {
    const auto& user = Kestrel::Core::UserData::GetData();
    return user.idName && !user.idName->empty() && user.idNumber && !user.idNumber->empty();
}

// The result is always false, so a check can log its cause and reject the number in one return
// statement.
bool Fail(const std::string& number, const char* cause) {
    // The number is personal data: only its first 4 characters go to the log.
    Log::i("CheckChinaIDCardNumber 身份证校验失败  号码:" + Authentication::Mask(number) + "CausdBy:" + cause);
    return false;
}

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool Pop_Authentication::CheckChinaIDCardNumberFormat(const std::string& number) {
    // Mask with 0 yields one star per character, so its size counts characters while number.size()
    // counts bytes. Both must be 18, which leaves no room for multi-byte characters and makes the
    // byte indexes below valid.
    if (Authentication::Mask(number, 0).size() != 18 || number.size() != 18) return Fail(number, "length");
    std::string first17 = number.substr(0, 17);
    if (!AllDigits(first17) || first17[0] == '0') return Fail(number, "not a number");
    // The first 17 are known to be digits by now, so replacing x only matters for the last
    // character, which may be a digit, x or X.
    std::string zeroed = number;
    for (char& c : zeroed)
        if (c == 'x' || c == 'X') c = '0';
    if (!AllDigits(zeroed)) return Fail(number, "not a number");
    static const char* const kProvinces[] = {"11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34",
                                             "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52",
                                             "53", "54", "61", "62", "63", "64", "65", "71", "81", "82", "91"};
    bool province = false;
    for (const char* p : kProvinces) province = province || number.compare(0, 2, p) == 0;
    if (!province) return Fail(number, "province");
    // The digit checks above keep stoi from throwing. Positions 6 to 13 hold the birth date:
    // 20050307 gives year 2005, month 3 and day 7.
    int year = std::stoi(number.substr(6, 4)), month = std::stoi(number.substr(10, 2)), day = std::stoi(number.substr(12, 2));
    if (!DateTime::FromParts(year, month, day)) return Fail(number, "birth date");
    static const int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (number[i] - '0') * kWeights[i];
    // The remainder, 0 to 10, indexes the 11 characters of the string. A weighted sum of 167
    // leaves 167 % 11 = 2, so the last character must be X.
    char expected = "10X98765432"[sum % 11];
    char last = number[17] == 'x' ? 'X' : number[17];
    if (last != expected) return Fail(number, "check character");
    return true;
}

// Has a side effect that Pop_NonageTip::IsMinor relies on: the white-list flag is refreshed from
// the stored number and name. The result itself depends only on whether a Pi value is stored.
bool Pop_Authentication::CheckAuthenticationIsLegal() {
    std::string id = engine::PlayerPrefs::GetString("AuthenticationIdNumber", "");
    std::string nm = engine::PlayerPrefs::GetString("AuthenticationName", "");
    *isInWhiteList = AuthenticationWhite{}.CheckIsInWhiteList(id, nm);
    return !engine::PlayerPrefs::GetString("AuthenticationPi", "").empty();
}

void Pop_Authentication::IfNeedOpen(engine::GameObject* content, std::function<void()> closeAction,
                                    bool showQuickService) {
    // While a form is open, a second call does nothing, and its closeAction is neither kept nor
    // run.
    if (instance) return;
    // The quick confirmation comes before the stored-token check, so on this path isInWhiteList is
    // not refreshed here. Passing showQuickService as false skips it and goes on to the check or
    // the form.
    if (HasStoredIdentity() && !Authentication_Flow::isAuth() && showQuickService) {
        Pop_AlreadyRegister::Open(content, std::move(closeAction));
        return;
    }
    bool legal = CheckAuthenticationIsLegal();
    if (legal || Authentication_Flow::isAuth()) {
        // Reached when isAuth() alone lets the player through, with no Pi stored.
        if (!legal) Log::i("=====>Authentication:还未成功实名认证过");
        if (closeAction) closeAction();
        return;
    }
    engine::GameObject* go = Authentication_Flow::Instantiate("Prefab/Pop_Authentication", content);
    auto* form = go ? go->GetComponent<Pop_Authentication>() : nullptr;
    if (!form) return;
    // From here until Closed resets it, this reference keeps IfNeedOpen from creating another
    // form.
    instance = form;
    form->closeAction = std::move(closeAction);
}

void Pop_Authentication::Awake() {
    bool dev = K_SDK::Tools::IsDev();
    // The test buttons are optional in the template and are shown only in a dev build. The click
    // handler copies adult, because this lambda's parameters are gone by the time of a click.
    auto bindTest = [&](const char* node, bool adult) {
        auto* go = EngineExtensions::FindChild_ByName(gameObject(), node);
        if (!go) return;
        go->SetActive(dev);
        if (auto* button = go->GetComponent<engine::Button>())
            button->onClick.AddListener([this, adult] { FillTest(adult); });
    };
    bindTest("Btn_Test成年", true);
    bindTest("Btn_Test未成年", false);
}

void Pop_Authentication::FillTest(bool adult) {
    const auto& identity = AuthenticationIdentity::Get();
    // The members are set as well as the input boxes, because a submit reads name and idNumber and
    // not the boxes.
    name = adult ? identity.testAdultName : identity.testMinorName;
    idNumber = adult ? identity.testAdultIdNumber : identity.testMinorIdNumber;
    if (Inpt_Name) Inpt_Name->SetText(name);
    if (Inpt_IDnumber) Inpt_IDnumber->SetText(idNumber);
}

void Pop_Authentication::OnEnable() {
    if (Btn_IDcheck) m_submitToken = Btn_IDcheck->onClick.AddListener([this] { OnBtn_IDcheckClick(); });
    // The typed text reaches the members when editing ends, and OnBtn_IDcheckClick sends what they
    // hold then.
    if (Inpt_Name) m_nameToken = Inpt_Name->onEndEdit.AddListener([this](std::string text) { name = std::move(text); });
    if (Inpt_IDnumber)
        m_idToken = Inpt_IDnumber->onEndEdit.AddListener([this](std::string text) { idNumber = std::move(text); });
}

void Pop_Authentication::OnDisable() {
    if (Btn_IDcheck) Btn_IDcheck->onClick.RemoveListener(m_submitToken);
    if (Inpt_Name) Inpt_Name->onEndEdit.RemoveListener(m_nameToken);
    if (Inpt_IDnumber) Inpt_IDnumber->onEndEdit.RemoveListener(m_idToken);
}

// The flag and the button change together: the flag stops a repeated call of the click handler,
// and the button shows the player that submitting is off.
void Pop_Authentication::SetBusy(bool busy) {
    m_busy = busy;
    if (Btn_IDcheck) Btn_IDcheck->SetInteractable(!busy);
}

Authentication::CallAction Pop_Authentication::Responder() {
    // The form may be gone when the answer comes: then nothing is done.
    engine::Ref<Pop_Authentication> self(this);
    return [self](const ResponseData& data) {
        if (Pop_Authentication* form = self.get()) form->OnResponse(data);
    };
}

void Pop_Authentication::OnBtn_IDcheckClick() {
    if (m_busy) return;
    int age = Pop_NonageTip::CalculateAge(idNumber);
    // CalculateAge gives 0 for a number that fails the format check, so a stored 0 does not prove
    // a real age. The request is sent whatever the age.
    if (age <= 17) engine::PlayerPrefs::SetInt("AuthenticationNonage", age);
    std::string ai = K_SDK::Tools::md5(idNumber);
    requestCount = 0;
    // Busy is set before the request goes out, so an answer delivered during the call could still
    // clear it.
    SetBusy(true);
    Authentication::GetIdCard(name, idNumber, ai, Responder(), "");
}

// One delayed query for a pending check. The count rises before the query is sent, so OnResponse
// sees the number of queries made so far, and the md5 of the ID number serves as the key, as in
// the first request.
engine::Routine Pop_Authentication::QueryLater(Pop_Authentication* self) {
    co_await engine::Seconds{kQueryDelay};
    ++self->requestCount;
    Authentication::QueryIdCard(K_SDK::Tools::md5(self->idNumber), self->Responder(), "");
}

void Pop_Authentication::OnResponse(const ResponseData& data) {
    // A non-zero errcode ends the attempt before status is looked at. Code -1 gets the network
    // message, and the other codes ask the player to check name and number.
    if (data.errcode != 0) {
        NativeLoadingDialog::HideLoading();
        // A reply may carry the identity token; the client's own texts (codes below 0) are shown as they are.
        std::string msg = data.errcode < 0 ? data.errmsg : Authentication::RedactReply(data.errmsg);
        Log::w(fmt::format("实名认证请求失败 ErroCode:{0}  msg:{1}", data.errcode, msg));
        if (data.errcode == -1)
            Authentication_Flow::ShowMsg(fmt::format("实名认证失败,请检查您的网络 \r\n Code:{0}", data.errcode));
        else
            Authentication_Flow::ShowMsg(fmt::format("实名认证失败,请检查姓名与身份证号码 \r\n Code:{0}", data.errcode));
        SetBusy(false);
        return;
    }
    switch (data.status) {
        case 1:
            // The first answer arrives with requestCount 0 and starts query 1. The answer to query
            // 9 still starts query 10, and if that is pending too, 10 > 9 ends the attempt. The
            // delays alone then add up to 5 seconds.
            if (requestCount > kMaxQueries - 1) {
                NativeLoadingDialog::HideLoading();
                Authentication_Flow::ShowMsg("实名认证失败,请检查姓名与身份证号");
                Log::w("超过10次查询结果仍然未成功 则默认失败 需要玩家重新发起认证请求");
                SetBusy(false);
                return;
            }
            Log::w(fmt::format("第{0}次查询认证结果", requestCount));
            StartCoroutine(QueryLater(this));
            // Busy stays on here, since the attempt goes on with the next query.
            return;
        case 0: {
            NativeLoadingDialog::HideLoading();
            AuthData::SaveAuthentication(name, idNumber);
            AuthData::SavePi(data.pi);
            Kestrel::Core::UserData::SetTkId(K_SDK::Tools::GetTkID());
            Kestrel::Core::UserData::SetIDName(name);
            Kestrel::Core::UserData::SetIDNumber(idNumber);
            // The upload comes after the three setters, so the record already holds the new
            // identity when PutUser is called.
            CosMgr::Instance()->PutUser();
            SetBusy(false);
            Closed();
            return;
        }
        case 2:
            NativeLoadingDialog::HideLoading();
            Authentication_Flow::ShowMsg(fmt::format("实名认证失败,请检查姓名与身份证号码 \r\n Code:{0}", data.errcode));
            SetBusy(false);
            return;
        default:
            NativeLoadingDialog::HideLoading();
            Authentication_Flow::ShowMsg(fmt::format("实名认证失败,请检查姓名与身份证号码 \r\n Code:{0}", data.errcode));
            Log::w(fmt::format("未知的认证结果类型:{0}", data.status));
            SetBusy(false);
            return;
    }
}

// The reference is reset before the action runs, so the action may call IfNeedOpen and get a new
// form. The action is called from a copy, which outlives any change it makes to closeAction.
void Pop_Authentication::Closed() {
    if (!closeAction) Log::i("==Pop_Authentication closeAction is null");
    instance.reset();
    engine::GameObject::Destroy(gameObject());
    Authentication_Flow::DestroyRoot(false);
    if (auto close = closeAction) close();
}
