/*
 * Keeps pairs of enter and leave callbacks and runs them around a Scope. The constructor enters
 * the poses and records the tokens of those that moved something; the destructor leaves just
 * those, in reverse order. Tokens link the two, not indices, so poses may be added or removed
 * while a scope is open.
 */
#include "engine/ui/HitPose.h"

#include <algorithm>

#include "engine/core/PerRun.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
struct Pose {
    HitPose::Token token;
    std::function<bool()> enter;
    std::function<void()> leave;
};
struct State {
    std::vector<Pose> poses;
    HitPose::Token next = 1;
};
State& S() {
    static PerRun<State> s;
    return *s;
}
}  // namespace

HitPose::Token HitPose::Add(std::function<bool()> enter, std::function<void()> leave) {
    State& s = S();
    s.poses.push_back({s.next, std::move(enter), std::move(leave)});
    return s.next++;
}

void HitPose::Remove(Token token) {
    std::erase_if(S().poses, [token](const Pose& p) { return p.token == token; });
}

HitPose::Scope::Scope() {
    // A copy: a pose's own callbacks may add or remove poses.
    const std::vector<Pose> poses = S().poses;
    for (const Pose& p : poses)
        if (p.enter && p.enter()) m_entered.push_back(p.token);
    if (!m_entered.empty()) Canvas::UpdateDirtyCanvases();
}

HitPose::Scope::~Scope() {
    const std::vector<Pose> poses = S().poses;
    // A pose removed since it was entered is not found here, so its leave does not run.
    for (auto it = m_entered.rbegin(); it != m_entered.rend(); ++it) {
        auto pose = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.token == *it; });
        if (pose != poses.end() && pose->leave) pose->leave();
    }
}

}  // namespace engine
