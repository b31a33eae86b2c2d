/*
 * Sends the developer test identities in HarnessData through the real-name client and logs the
 * answers. The numbered test cases pass a zero-based index and a test code to Check or Query,
 * which look the entry up and hand Authentication a callback ending in Report. The play reports
 * call Loginout directly and take no callback. AuthenticationTest2 makes the same kinds of call
 * for the one fixed identity, with an empty test code.
 */
#include "devtools/harness/AuthenticationTest.h"

#include "devtools/harness/HarnessData.h"
#include "foundation/core/Log.h"
#include "services/auth/Authentication.h"
#include "services/sdk/Tools.h"

namespace Kestrel::Authentication {

namespace {
// An errcode of 0 counts as success and logs the caller's text; other values log the service's own
// errmsg.
void Report(const ResponseData& data, const char* success) {
    if (data.errcode != 0)
        Log::i(data.errmsg);
    else
        Log::i(success);
}
}  // namespace

void AuthenticationTest::Check(size_t index, const std::string& testCode) {
    const auto& cases = HarnessData::Get().authCases;
    // The list comes from a resource and may be short or empty, so the index is checked before
    // use. The warning counts from one: index 2 in a list of two logs "no harness identity 3".
    if (index >= cases.size()) {
        Log::w("no harness identity " + std::to_string(index + 1));
        return;
    }
    const auto& who = cases[index];
    Authentication::GetIdCard(who.name, who.idNumber, who.ai, [](const ResponseData& d) { Report(d, "认证成功"); }, testCode);
}

void AuthenticationTest::Query(size_t index, const std::string& testCode) {
    const auto& ais = HarnessData::Get().authQueryAis;
    if (index >= ais.size()) {
        Log::w("no harness player id " + std::to_string(index + 1));
        return;
    }
    Authentication::QueryIdCard(ais[index], [](const ResponseData& d) { Report(d, "认证成功"); }, testCode);
}

void AuthenticationTest::testcase01(const std::string& testCode) { Check(0, testCode); }
void AuthenticationTest::testcase02(const std::string& testCode) { Check(1, testCode); }
void AuthenticationTest::testcase03(const std::string& testCode) { Check(2, testCode); }
// Cases 4 to 6 start again at entry 0, because the query ids are a separate list from the
// identities.
void AuthenticationTest::testcase04(const std::string& testCode) { Query(0, testCode); }
void AuthenticationTest::testcase05(const std::string& testCode) { Query(1, testCode); }
void AuthenticationTest::testcase06(const std::string& testCode) { Query(2, testCode); }

void AuthenticationTest::testcase07(const std::string& testCode) {
    const auto& d = HarnessData::Get();
    Authentication::Loginout(d.authLoginAi, d.authLoginPi, 1, testCode);
}

void AuthenticationTest::testcase08(const std::string& testCode) {
    const auto& d = HarnessData::Get();
    Authentication::Loginout(d.authLoginAi, d.authLoginPi, 0, testCode);
}

// Worked out afresh on each call, so the check, the query and both reports agree on one id without
// storing it.
std::string AuthenticationTest2::Ai() { return K_SDK::Tools::md5(HarnessData::Get().fixedIdNumber); }

void AuthenticationTest2::GetIdCard() {
    const auto& d = HarnessData::Get();
    Authentication::GetIdCard(d.fixedName, d.fixedIdNumber, Ai(), [](const ResponseData& r) { Report(r, "认证成功"); }, "");
}

void AuthenticationTest2::QueryIdCard() {
    Authentication::QueryIdCard(Ai(), [](const ResponseData& r) { Report(r, "查询成功"); }, "");
}

void AuthenticationTest2::LoginReport() { Authentication::Loginout(Ai(), HarnessData::Get().fixedPi, 1, ""); }
void AuthenticationTest2::OutReport() { Authentication::Loginout(Ai(), HarnessData::Get().fixedPi, 0, ""); }

}  // namespace Kestrel::Authentication
