#pragma once
#include <string>
#include <vector>

namespace platform {

// Stand-in of the Java classes that the system drives by name through their static methods (an
// advert network's adapter class, say). Every call is recorded; tests set the answers of the
// boolean methods (false otherwise) and may make a method throw NativeCallError. Main thread.
class JavaClasses {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> args;
    };

    static void CallStatic(const std::string& className, const std::string& method, std::vector<std::string> args = {});
    static bool CallStaticBool(const std::string& className, const std::string& method);

    static void SetAnswer(const std::string& className, const std::string& method, bool answer);
    static void FailMethod(const std::string& className, const std::string& method);
    static const std::vector<Call>& calls();
};

}  // namespace platform
