#pragma once
// A walkthrough: the steps a player takes through a chapter, as a script that a replayer pushes
// through the real input path.
//
// One step per line; "#" starts a comment; blank lines are skipped. Words are split on spaces;
// a word with spaces is written in double quotes. Paths are object paths from a scene root
// ("UIRoot/WindowDown/Window_Start/BtnStart").
//
//   tap PATH [within N]          press and release at the centre of the object
//   press PATH [within N]        press there and hold
//   release [PATH]               release at the object's centre (or where the press was)
//   drag FROM TO [frames K] [within N]
//                                press at FROM, move over K frames (default 10), release at TO
//   select ITEM [within N]       tap the bag slot holding the item (nothing when it is selected)
//   key NAME                     press and release a key: Escape, Period, Comma, Slash, Backspace,
//                                Return, Space, A to Z, 0 to 9
//   wait CONDITION [within N]    step frames until the condition holds
//   expect CONDITION             the condition holds now
//   seed N                       seeds the game's random numbers, so a dealt puzzle (the game box's
//                                symbols) comes out as the script expects
//   include FILE                 the steps of another walkthrough, in its place (a path relative
//                                to this file; only in a loaded file), so a chapter's script can
//                                begin by playing the chapters before it
//
// A PATH "gui:LABEL" names a button of the immediate-mode GUI (the developer panel) by its label.
// An action first waits until its object can be reached by a tap (active, with a box, on top);
// "within N" is the frame budget of that wait or of a wait step (default 600 frames).
//
// Conditions, each may be preceded by "not":
//   window NAME         the window (a WindowName) exists and is shown
//   flag KEY            the open chapter's save holds the flag
//   setting KEY VALUE   the settings hold KEY with exactly VALUE
//   active PATH         the object exists and is active in the hierarchy
//   reachable PATH      a tap at the object's centre would reach it
//   item NAME           the saved bag holds the item
//   selected NAME       the bag's selected item is NAME
//   chapter NAME        the loaded chapter save is NAME ("Mission1")
//   typed               the chat window is open with its line typed out, in any language
//   frames N            (wait only) N frames have passed
//   seconds S           (wait only) S seconds of game time have passed
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devtools {

struct WalkCondition {
    enum class Kind { Window, Flag, Setting, Active, Reachable, Item, Selected, Chapter, Typed, Frames, Seconds };
    Kind kind = Kind::Frames;
    bool negate = false;
    std::string name;   // window, flag, key, path, item or chapter
    std::string value;  // a setting's value
    int window = -1;    // the WindowName of a window condition
    uint64_t frames = 0;
    double seconds = 0;
};

struct WalkStep {
    enum class Kind { Tap, Press, Release, Drag, Select, Wait, Expect, Key, Seed };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string text;  // the line as written, without its comment
    std::string path;  // tap, press, release, drag's start; select's item
    std::string to;    // drag's end
    int dragFrames = 10;
    int key = 0;  // an engine::KeyCode
    uint64_t budget = 600;
    uint32_t seed = 0;
    WalkCondition condition;
};

class Walkthrough {
public:
    static constexpr uint64_t kDefaultBudget = 600;

    // Null with "name:line: why" in error when a line is malformed. Includes are read from folder;
    // without one they are an error.
    static std::optional<Walkthrough> Parse(std::string_view text, const std::string& name, std::string& error,
                                            const std::string& folder = "");
    static std::optional<Walkthrough> Load(const std::string& path, std::string& error);

    const std::string& name() const { return m_name; }
    const std::vector<WalkStep>& steps() const { return m_steps; }

private:
    static std::optional<Walkthrough> Parse(std::string_view text, const std::string& name, std::string& error,
                                            const std::string& folder, std::vector<std::string>& including);
    static std::optional<Walkthrough> Load(const std::string& path, std::string& error,
                                           std::vector<std::string>& including);
    std::string m_name;
    std::vector<WalkStep> m_steps;
};

}  // namespace devtools
