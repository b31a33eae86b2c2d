#pragma once
#include <string>

namespace Kestrel::Authentication {

// The real-name service's published test cases, run through the client's test mode.
class AuthenticationTest {
public:
    // Checks of the three test identities.
    static void testcase01(const std::string& testCode);
    static void testcase02(const std::string& testCode);
    static void testcase03(const std::string& testCode);
    // Queries of the three test player ids.
    static void testcase04(const std::string& testCode);
    static void testcase05(const std::string& testCode);
    static void testcase06(const std::string& testCode);
    // Start (1) and end (0) of play of the test player.
    static void testcase07(const std::string& testCode);
    static void testcase08(const std::string& testCode);

private:
    static void Check(size_t index, const std::string& testCode);
    static void Query(size_t index, const std::string& testCode);
};

// One fixed identity: its check, query and play reports, without test codes.
class AuthenticationTest2 {
public:
    static void GetIdCard();
    static void QueryIdCard();
    static void LoginReport();
    static void OutReport();
    // The player id of the fixed identity: MD5 of its ID number.
    static std::string Ai();
};

}  // namespace Kestrel::Authentication
