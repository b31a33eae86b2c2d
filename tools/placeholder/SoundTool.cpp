/*
 * Turns command-line options or a JSON list into sound files. Either way the input becomes a
 * Request, which Check must accept before Make renders it and ToolFiles writes the result. Run
 * handles a single sound itself and passes lists to Batch, which takes each entry through
 * ReadBatchEntry. Problems are passed up as text in an error string and end as a message on err
 * with status 2.
 */
#include "tools/placeholder/SoundTool.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/placeholder/Sound.h"
#include "tools/placeholder/ToolFiles.h"

namespace placeholder {

namespace {
// The messages in Check spell out these limits, so change both together.
constexpr double kMaxSeconds = 120;
constexpr size_t kMaxNotes = 64;

// The music flag decides which fields count: chapter and seconds, or tone. Fields not given keep
// these defaults.
struct Request {
    bool music = false;
    int chapter = 0;
    double seconds = 16;
    ToneSpec tone;
};

// The whole text must be one finite number, so "80ms", "inf" and an empty string fail. out is
// overwritten even then.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// The error must be empty on entry, because the result is simply whether it still is. When several
// tone values are bad, the last message wins.
bool Check(const Request& r, std::string& error) {
    if (r.music) {
        if (r.chapter < 0 || r.chapter > Sound::kChapters) error = "music chapter must be 0..5";
        else if (!(r.seconds > 0 && r.seconds <= kMaxSeconds)) error = "seconds must be above 0 and at most 120";
    } else {
        if (r.tone.notes.empty() || r.tone.notes.size() > kMaxNotes) error = "a tone needs 1 to 64 notes";
        for (double hz : r.tone.notes)
            if (!(hz >= 20 && hz <= 20000)) error = "note frequencies must be 20..20000 Hz";
        if (r.tone.noteMs < 1 || r.tone.noteMs > 10000) error = "note length must be 1..10000 ms";
        if (!(r.tone.volume >= 0 && r.tone.volume <= 1)) error = "volume must be 0..1";
    }
    return error.empty();
}

std::string Make(const Request& r) {
    return Sound::EncodeWav(r.music ? Sound::MusicLoop(r.chapter, r.seconds) : Sound::Tone(r.tone));
}

// Expects a fresh Request, since notes are appended and absent keys leave the defaults standing.
// Types are tested before each get, which would otherwise throw on a mismatch.
bool ReadBatchEntry(const nlohmann::json& e, std::string& name, Request& r, std::string& error) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
        error = "each entry needs a \"name\"";
        return false;
    }
    name = e["name"].get<std::string>();
    // The name becomes part of the output path, so it is checked before anything else uses it.
    if (!ToolFiles::IsPlainName(name)) {
        error = "entry name is not a plain file name: " + name;
        return false;
    }
    // Set ahead of time so that every later message names the entry; it is cleared again on
    // success.
    error = name + ": ";
    // An entry with both keys is treated as music, and its "tone" is not read.
    if (e.contains("music")) {
        if (!e["music"].is_number_integer()) return error += "\"music\" must be a chapter number", false;
        r.music = true;
        r.chapter = e["music"].get<int>();
        if (e.contains("seconds")) {
            if (!e["seconds"].is_number()) return error += "\"seconds\" must be a number", false;
            r.seconds = e["seconds"].get<double>();
        }
    } else {
        if (!e.contains("tone") || !e["tone"].is_array()) return error += "needs \"tone\" or \"music\"", false;
        for (auto& hz : e["tone"]) {
            if (!hz.is_number()) return error += "\"tone\" holds frequencies", false;
            r.tone.notes.push_back(hz.get<double>());
        }
        if (e.contains("note_ms")) {
            if (!e["note_ms"].is_number_integer()) return error += "\"note_ms\" must be an integer", false;
            r.tone.noteMs = e["note_ms"].get<int>();
        }
        if (e.contains("wave") && (!e["wave"].is_string() || !Sound::ParseWave(e["wave"].get<std::string>(), r.tone.wave)))
            return error += "unknown wave", false;
        if (e.contains("volume")) {
            if (!e["volume"].is_number()) return error += "\"volume\" must be a number", false;
            r.tone.volume = e["volume"].get<double>();
        }
    }
    // Check needs an empty string, and error already holds the name prefix.
    std::string why;
    if (!Check(r, why)) return error += why, false;
    error.clear();
    return true;
}

// Stops at the first bad entry; sounds written before it stay on disk. A repeated name replaces
// the earlier file.
int Batch(const std::string& listPath, const std::string& outDir, std::ostream& err) {
    std::string text, error;
    if (!ToolFiles::Read(listPath, text, error)) {
        err << error << "\n";
        return 2;
    }
    // With exceptions turned off, a syntax error gives a discarded value, tested on the next line.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        err << listPath << ": not a JSON array\n";
        return 2;
    }
    for (const auto& e : list) {
        std::string name;
        Request r;
        // The order matters: Make runs only once the entry has been read and checked.
        if (!ReadBatchEntry(e, name, r, error) || !ToolFiles::Write(outDir + "/" + name + ".wav", Make(r), error)) {
            err << listPath << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}
}  // namespace

int SoundTool::Run(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::pair<std::string, std::string>> options;
    std::string error;
    if (!ToolFiles::ParseOptions(args, options, error)) {
        err << error << "\n";
        return 2;
    }
    Request r;
    ToolFiles::CommonOptions common;
    bool tone = false;
    for (auto& [key, value] : options) {
        double number = 0;
        // Offers the key first to the options that are not about sound itself.
        if (common.Take(key, value)) {
            continue;
        } else if (key == "tone") {
            tone = true;
            std::stringstream list(value);
            // An empty part, as in "440,,880", fails in Number. Giving --tone twice adds to the
            // same list of notes.
            for (std::string part; std::getline(list, part, ',');) {
                if (!Number(part, number)) {
                    err << "--tone takes frequencies separated by commas: " << value << "\n";
                    return 2;
                }
                r.tone.notes.push_back(number);
            }
        } else if (key == "music" || key == "note-ms" || key == "seconds" || key == "volume") {
            if (!Number(value, number)) {
                err << "--" << key << " takes a number: " << value << "\n";
                return 2;
            }
            if (key == "music") {
                r.music = true;
                // A fraction or a huge value becomes -1, which Check then refuses; converting a
                // double outside the range of int would be undefined.
                r.chapter = number == std::floor(number) && std::fabs(number) < 100 ? static_cast<int>(number) : -1;
            } else if (key == "note-ms") {
                // Drops any fraction, so 80.9 becomes 80; values too large become -1 for Check to
                // refuse.
                r.tone.noteMs = std::fabs(number) < 1e6 ? static_cast<int>(number) : -1;
            } else if (key == "seconds") {
                r.seconds = number;
            } else {
                r.tone.volume = number;
            }
        } else if (key == "wave") {
            if (!Sound::ParseWave(value, r.tone.wave)) {
                err << "unknown wave: " << value << "\n";
                return 2;
            }
        } else {
            err << "unknown option --" << key << "\n";
            return 2;
        }
    }
    // Comes before the usage test because a batch run has no --out. A negative result means no
    // batch was asked for.
    if (int rc = ToolFiles::RunBatch(common, err, [&](const std::string& list, const std::string& dir) {
            return Batch(list, dir, err);
        });
        rc >= 0)
        return rc;
    // The two flags are equal when both or neither of --tone and --music were given, and exactly
    // one is needed.
    if (common.out.empty() || tone == r.music) {
        err << "usage: --out FILE.wav --tone HZ[,HZ...] [--note-ms N] [--wave W] [--volume V]\n"
               "       --out FILE.wav --music CHAPTER [--seconds S]\n"
               "       --batch LIST.json --out-dir DIR\n";
        return 2;
    }
    if (!Check(r, error) || !ToolFiles::Write(common.out, Make(r), error)) {
        err << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace placeholder
