#pragma once
#include <functional>
#include <vector>

namespace engine {

// Taps are aimed at where things come to rest: while an opening animation scales or moves part of
// a canvas, a pose puts that part at rest for the raycasts of the frame's input and of scripted
// taps, and back afterwards. Drawing never sees a pose.
class HitPose {
public:
    using Token = int;
    // enter returns whether it moved anything; leave runs only after an enter that did.
    static Token Add(std::function<bool()> enter, std::function<void()> leave);
    static void Remove(Token token);

    // Every pose entered (canvases brought up to date when one moved something) until it goes.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::vector<Token> m_entered;
    };
};

}  // namespace engine
