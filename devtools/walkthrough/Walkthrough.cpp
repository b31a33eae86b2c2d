/*
 * Turns the text of a walkthrough script into a list of steps for a replayer, or into one error
 * string for the first bad line. The public Parse and Load start an empty list of open files and
 * hand it to private overloads, which call each other for includes: Load reads a file and calls
 * Parse, and Parse calls Load for an include line. Each other line is split by Words and checked
 * by ParseStep, with ParseCondition for waits and expects. These helpers throw LineError, which
 * Parse catches and turns into an error with the script name and line number.
 */
#include "devtools/walkthrough/Walkthrough.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/FileIO.h"
#include "engine/input/KeyCode.h"
#include "game/ui/WindowName.h"

namespace devtools {

namespace {

// Window numbers run from 0 to Window_Link, so a window is found by name only if its number is not
// above Window_Link's.
constexpr int kWindowCount = static_cast<int>(WindowName::Window_Link) + 1;

// Carries only the reason; Parse adds the script name, the line number and the line itself where
// it catches this.
struct LineError {
    std::string why;
};

// Splits on spaces; "a b" is one word.
std::vector<std::string> Words(std::string_view line) {
    // A quote opens a quoted word only at the start of a word; inside a bare word it is an
    // ordinary character. The closing quote ends the word even without a space after it, so "a b"c
    // gives two words, and "" gives an empty one.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) throw LineError{"a quote is not closed"};
            word = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

uint64_t Count(const std::string& word, const char* what) {
    // The number must fill the whole word: "12x" stops at the x and is refused, as are a sign, an
    // empty word and a value too big for 64 bits.
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size())
        throw LineError{std::string(what) + " is not a whole number: '" + word + "'"};
    return n;
}

double Seconds(const std::string& word) {
    double s = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), s);
    // Fractions such as "0.5" are accepted. A minus sign parses, so negative values need their own
    // test.
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() || s < 0)
        throw LineError{"seconds is not a number: '" + word + "'"};
    return s;
}

// Takes a trailing "within N" or "frames K" pair off the words.
bool TakeOption(std::vector<std::string>& words, const char* key, uint64_t& out) {
    // Looks only at the last two words, so options are peeled off from the end. ParseStep takes
    // "within" before "frames", so a drag must write "frames 20 within 100"; in the other order
    // "within" stays among the words and the count check refuses the line.
    if (words.size() < 2 || words[words.size() - 2] != key) return false;
    out = Count(words.back(), key);
    words.resize(words.size() - 2);
    return true;
}

// The words come by value because a leading "not" is erased from the copy. Only one "not" is
// taken; a second would be read as the condition's kind and refused.
WalkCondition ParseCondition(std::vector<std::string> words, bool waiting) {
    WalkCondition c;
    if (!words.empty() && words[0] == "not") {
        c.negate = true;
        words.erase(words.begin());
    }
    if (words.empty()) throw LineError{"a condition is missing"};
    const std::string kind = words[0];
    // Here words[0] is still the kind, so n counts the arguments after it.
    auto want = [&](size_t n, const char* usage) {
        if (words.size() != n + 1) throw LineError{"usage: " + std::string(usage)};
    };
    using K = WalkCondition::Kind;
    if (kind == "window") {
        want(1, "window NAME");
        c.kind = K::Window;
        c.name = words[1];
        // The name is compared with ToName of each number. c.window starts at -1 and stays there
        // when nothing matches, which the next check reports.
        for (int i = 0; i < kWindowCount; ++i)
            if (c.name == ToName(static_cast<WindowName>(i))) c.window = i;
        if (c.window < 0) throw LineError{"no window is named '" + c.name + "'"};
    } else if (kind == "flag" || kind == "active" || kind == "reachable" || kind == "item" || kind == "selected" ||
               kind == "chapter") {
        want(1, (kind + " NAME").c_str());
        c.kind = kind == "flag"        ? K::Flag
                 : kind == "active"    ? K::Active
                 : kind == "reachable" ? K::Reachable
                 : kind == "item"      ? K::Item
                 : kind == "selected"  ? K::Selected
                                       : K::Chapter;
        c.name = words[1];
    } else if (kind == "typed") {
        want(0, "typed");
        c.kind = K::Typed;
    } else if (kind == "setting") {
        want(2, "setting KEY VALUE");
        c.kind = K::Setting;
        c.name = words[1];
        c.value = words[2];
    } else if (kind == "frames" || kind == "seconds") {
        // An expect is judged in a single moment, so an elapsed count has no meaning there.
        if (!waiting) throw LineError{"'" + kind + "' is a wait, not a check"};
        if (c.negate) throw LineError{"'not " + kind + "' cannot be waited for"};
        want(1, (kind + (kind == "frames" ? " N" : " S")).c_str());
        c.kind = kind == "frames" ? K::Frames : K::Seconds;
        if (c.kind == K::Frames)
            c.frames = Count(words[1], "frames");
        else
            c.seconds = Seconds(words[1]);
    } else {
        throw LineError{"unknown condition '" + kind + "'"};
    }
    return c;
}

engine::KeyCode KeyNamed(const std::string& name) {
    using engine::KeyCode;
    // Names are case-sensitive: "Escape" is known, "escape" gives None, which ParseStep reports as
    // an unknown key.
    static const std::pair<const char*, KeyCode> named[] = {
        {"Escape", KeyCode::Escape}, {"Period", KeyCode::Period},       {"Comma", KeyCode::Comma},
        {"Slash", KeyCode::Slash},   {"Backspace", KeyCode::Backspace}, {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},
    };
    for (auto [n, k] : named)
        if (name == n) return k;
    // Relies on the key codes for A to Z being consecutive: "C" is KeyCode::A + 2. The digits
    // below rely on the same from Alpha0.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

WalkStep ParseStep(std::vector<std::string> words) {
    WalkStep s;
    // There must be at least one word. Parse ensures it by skipping lines that are empty after
    // trimming.
    const std::string verb = words[0];
    words.erase(words.begin());
    using K = WalkStep::Kind;
    // The budget is taken off before the verb is looked at, so the counts below see only the
    // verb's own arguments. Verbs that do not wait refuse it through hasBudget.
    bool hasBudget = TakeOption(words, "within", s.budget);
    if (hasBudget && s.budget == 0) throw LineError{"a budget of 0 frames can never be met"};
    // Unlike the check in ParseCondition, the first word is already gone here, so n is the full
    // count.
    auto want = [&](size_t n, const char* usage) {
        if (words.size() != n) throw LineError{"usage: " + std::string(usage)};
    };
    if (verb == "tap" || verb == "press") {
        want(1, (verb + " PATH [within N]").c_str());
        s.kind = verb == "tap" ? K::Tap : K::Press;
        s.path = words[0];
    } else if (verb == "release") {
        if (hasBudget) throw LineError{"a release does not wait"};
        if (words.size() > 1) throw LineError{"usage: release [PATH]"};
        s.kind = K::Release;
        if (!words.empty()) s.path = words[0];
    } else if (verb == "drag") {
        uint64_t frames = 0;
        if (TakeOption(words, "frames", frames)) {
            // The upper bound also makes the 64-bit count fit the int it is cast to.
            if (frames == 0 || frames > 600) throw LineError{"a drag takes 1 to 600 frames"};
            s.dragFrames = static_cast<int>(frames);
        }
        want(2, "drag FROM TO [frames K] [within N]");
        s.kind = K::Drag;
        s.path = words[0];
        s.to = words[1];
    } else if (verb == "select") {
        want(1, "select ITEM [within N]");
        s.kind = K::Select;
        s.path = words[0];
    } else if (verb == "key") {
        if (hasBudget) throw LineError{"a key does not wait"};
        want(1, "key NAME");
        s.kind = K::Key;
        engine::KeyCode code = KeyNamed(words[0]);
        if (code == engine::KeyCode::None) throw LineError{"unknown key '" + words[0] + "'"};
        s.key = static_cast<int>(code);
    } else if (verb == "seed") {
        if (hasBudget) throw LineError{"a seed does not wait"};
        want(1, "seed N");
        const uint64_t seed = Count(words[0], "the seed");
        // Checked before the cast to 32 bits, which would otherwise turn 4294967296 into seed 0
        // without a word.
        if (seed > 0xFFFFFFFFu) throw LineError{"the seed is above 4294967295"};
        s.kind = K::Seed;
        s.seed = static_cast<uint32_t>(seed);
    } else if (verb == "wait" || verb == "expect") {
        if (verb == "expect" && hasBudget) throw LineError{"an expect does not wait"};
        s.kind = verb == "wait" ? K::Wait : K::Expect;
        s.condition = ParseCondition(words, verb == "wait");
    } else {
        throw LineError{"unknown step '" + verb + "'"};
    }
    return s;
}

}  // namespace

std::optional<Walkthrough> Walkthrough::Parse(std::string_view text, const std::string& name, std::string& error,
                                              const std::string& folder) {
    std::vector<std::string> including;
    return Parse(text, name, error, folder, including);
}

std::optional<Walkthrough> Walkthrough::Parse(std::string_view text, const std::string& name, std::string& error,
                                              const std::string& folder, std::vector<std::string>& including) {
    Walkthrough w;
    w.m_name = name;
    // A UTF-8 byte order mark would otherwise stick to the first word and make its verb unknown.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack a newline; the rest is then empty and the loop ends after it.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // The cut comes before quotes are read, so a quoted word cannot contain "#".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        try {
            std::vector<std::string> words = Words(line);
            if (!words.empty() && words.front() == "include") {
                if (words.size() != 2) throw LineError{"usage: include FILE"};
                if (folder.empty()) throw LineError{"an include needs a walkthrough loaded from a file"};
                std::string inner;
                // The path is relative to the folder of the file that holds the include, so nested
                // includes each resolve from their own place.
                auto part = Load((std::filesystem::path(folder) / words[1]).string(), inner, including);
                // The inner error becomes this line's reason, so messages nest: "a.txt:3: b.txt:5:
                // unknown step 'x' (in 'x') (in 'include b.txt')".
                if (!part) throw LineError{inner};
                for (WalkStep& step : part->m_steps) {
                    step.text = part->m_name + ":" + std::to_string(step.line) + ": " + step.text;
                    step.line = lineNo;
                    w.m_steps.push_back(std::move(step));
                }
                continue;
            }
            WalkStep step = ParseStep(std::move(words));
            step.line = lineNo;
            step.text = std::string(line);
            w.m_steps.push_back(std::move(step));
        } catch (const LineError& e) {
            error = name + ":" + std::to_string(lineNo) + ": " + e.why + " (in '" + std::string(line) + "')";
            return std::nullopt;
        }
    }
    // The player indexes the first step without a check, so an empty script must not be returned.
    // This also refuses an included file that holds no steps.
    if (w.m_steps.empty()) {
        error = name + ": the walkthrough has no steps";
        return std::nullopt;
    }
    return w;
}

std::optional<Walkthrough> Walkthrough::Load(const std::string& path, std::string& error) {
    std::vector<std::string> including;
    return Load(path, error, including);
}

std::optional<Walkthrough> Walkthrough::Load(const std::string& path, std::string& error,
                                             std::vector<std::string>& including) {
    std::error_code ec;
    // The canonical form makes different spellings of one file, such as "x/../a.txt" and "a.txt",
    // compare equal. The error code overload keeps a failing lookup from throwing.
    const std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (std::find(including.begin(), including.end(), key) != including.end()) {
        error = path + ": includes itself";
        return std::nullopt;
    }
    auto text = engine::ReadFile(path);
    if (!text) {
        error = path + ": cannot read the walkthrough";
        return std::nullopt;
    }
    // The list holds only the files being read at this moment. The file is taken off after its
    // parse, so a script may include the same part twice in a row, but not from within itself.
    including.push_back(key);
    const std::filesystem::path file(path);
    // A bare file name has no parent folder. "." stands in for it, because Parse takes an empty
    // folder to mean text that came from no file and refuses its includes.
    auto w = Parse(*text, file.filename().string(), error, file.parent_path().empty() ? "." : file.parent_path().string(),
                   including);
    including.pop_back();
    return w;
}

}  // namespace devtools
