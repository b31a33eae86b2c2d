#include "platform/native/JavaClasses.h"

#include <map>
#include <set>

#include "engine/core/PerRun.h"
#include "platform/native/AppUtils.h"

namespace platform {

namespace {
struct State {
    std::vector<JavaClasses::Call> calls;
    std::map<std::string, bool> answers;  // "class.method"
    std::set<std::string> failing;
};
engine::PerRun<State> g_state;

std::string Key(const std::string& className, const std::string& method) { return className + "." + method; }

void Enter(const std::string& className, const std::string& method, std::vector<std::string> args) {
    g_state->calls.push_back({className, method, std::move(args)});
    if (g_state->failing.count(Key(className, method)))
        throw NativeCallError(className + "." + method + " failed");
}
}  // namespace

void JavaClasses::CallStatic(const std::string& className, const std::string& method, std::vector<std::string> args) {
    Enter(className, method, std::move(args));
}

bool JavaClasses::CallStaticBool(const std::string& className, const std::string& method) {
    Enter(className, method, {});
    auto it = g_state->answers.find(Key(className, method));
    return it != g_state->answers.end() && it->second;
}

void JavaClasses::SetAnswer(const std::string& className, const std::string& method, bool answer) {
    g_state->answers[Key(className, method)] = answer;
}

void JavaClasses::FailMethod(const std::string& className, const std::string& method) {
    g_state->failing.insert(Key(className, method));
}

const std::vector<JavaClasses::Call>& JavaClasses::calls() { return g_state->calls; }

}  // namespace platform
