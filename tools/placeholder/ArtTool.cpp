/*
 * Makes placeholder PNG files from command-line options or from a JSON list. Run sorts the options
 * into shared ones and picture ones, then either hands over to Batch or makes a single picture.
 * Both ways fill a Request with text and pass it through Make, so they share the same defaults,
 * limits and rendering. Failures put a message on err and return 2, and a file is written only
 * after its picture has been encoded.
 */
#include "tools/placeholder/ArtTool.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "tools/placeholder/Picture.h"
#include "tools/placeholder/ToolFiles.h"

namespace placeholder {

namespace {
// Values stay as text until Make checks them. Only size has no usable default, so a request that
// leaves it out fails in ParseSize.
struct Request {
    std::string size;
    std::string shape = "rect";
    std::string palette = "ui";
    std::string color = "0";
    std::string label;
};

// Leaves w and h unchanged unless the whole text is valid.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    // Base 10 makes "0x64" read as 0 by 64, not as a hexadecimal number, and the range check then
    // refuses the 0.
    long a = std::strtol(text.c_str(), &end, 10);
    // The first number must end right at the 'x', so "12ax5" fails. With no digits on one side,
    // strtol gives 0, which the range check catches.
    if (end != text.c_str() + x) return false;
    long b = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    // The range is tested while the values are still long. An overflowing number becomes the
    // largest or smallest long and is refused before the cast to int.
    if (a < 1 || b < 1 || a > Picture::kMaxSide || b > Picture::kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Stops at the first problem and leaves its message in error. ChooseColors and EncodePng supply
// their own messages, and an empty png means that encoding failed.
bool Make(const Request& r, std::string& png, std::string& error) {
    PictureSpec spec;
    if (!ParseSize(r.size, spec.width, spec.height)) {
        error = "size must be WxH, each 1.." + std::to_string(Picture::kMaxSide) + ": " + r.size;
        return false;
    }
    if (!Picture::ParseShape(r.shape, spec.shape)) {
        error = "unknown shape: " + r.shape;
        return false;
    }
    const Palette* palette = Palette::Find(r.palette);
    if (!palette) {
        error = "unknown palette: " + r.palette + " (ui or 1..5)";
        return false;
    }
    if (!Picture::ChooseColors(*palette, r.color, spec, error)) return false;
    spec.label = r.label;
    png = Picture::EncodePng(spec.width, spec.height, Picture::Render(spec), error);
    return !png.empty();
}

bool ReadBatchEntry(const nlohmann::json& e, std::string& name, Request& r, std::string& error) {
    // The order matters: each test makes the next access valid, as indexing a missing key of a
    // const JSON object is not allowed. The reads below can then not meet a wrong type.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("size") ||
        !e["size"].is_array() || e["size"].size() != 2 || !e["size"][0].is_number_integer() ||
        !e["size"][1].is_number_integer()) {
        error = "each entry needs a \"name\" and a \"size\" of two integers";
        return false;
    }
    name = e["name"].get<std::string>();
    // The name becomes part of the output path, so "../escape" must be stopped before it is joined
    // to the directory.
    if (!ToolFiles::IsPlainName(name)) {
        error = "entry name is not a plain file name: " + name;
        return false;
    }
    // The size [96, 64] is turned back into "96x64" so that ParseSize applies the same limits as
    // on the command line.
    r.size = std::to_string(e["size"][0].get<long long>()) + "x" + std::to_string(e["size"][1].get<long long>());
    // Keys left out keep the Request defaults. Present ones must be strings, so a colour is
    // written "1" and not 1.
    const std::pair<const char*, std::string*> fields[] = {
        {"shape", &r.shape}, {"palette", &r.palette}, {"color", &r.color}, {"label", &r.label}};
    for (auto [key, field] : fields) {
        if (!e.contains(key)) continue;
        if (!e[key].is_string()) {
            error = std::string("\"") + key + "\" of " + name + " must be a string";
            return false;
        }
        *field = e[key].get<std::string>();
    }
    return true;
}

int Batch(const std::string& listPath, const std::string& outDir, std::ostream& err) {
    std::string text, error;
    if (!ToolFiles::Read(listPath, text, error)) {
        err << error << "\n";
        return 2;
    }
    // The last argument turns exceptions off, so a syntax error gives a discarded value that the
    // next line tests for.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        err << listPath << ": not a JSON array\n";
        return 2;
    }
    // Entries are made and written one by one. The first bad entry ends the run, and files from
    // the entries before it stay on disk.
    for (const auto& e : list) {
        std::string name, png;
        Request r;
        if (!ReadBatchEntry(e, name, r, error) || !Make(r, png, error) ||
            !ToolFiles::Write(outDir + "/" + name + ".png", png, error)) {
            err << listPath << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}
}  // namespace

int ArtTool::Run(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::pair<std::string, std::string>> options;
    std::string error;
    if (!ToolFiles::ParseOptions(args, options, error)) {
        err << error << "\n";
        return 2;
    }
    Request r;
    ToolFiles::CommonOptions common;
    for (auto& [key, value] : options) {
        // Shared options are taken first; whatever is left must be a picture option or it is an
        // error.
        if (common.Take(key, value)) continue;
        if (key == "size") r.size = value;
        else if (key == "shape") r.shape = value;
        else if (key == "palette") r.palette = value;
        else if (key == "color") r.color = value;
        else if (key == "label") r.label = value;
        else {
            err << "unknown option --" << key << "\n";
            return 2;
        }
    }
    // A negative result means that this is not a batch request and the single-picture path goes
    // on. Zero or more is the final exit status.
    if (int rc = ToolFiles::RunBatch(common, err, [&](const std::string& list, const std::string& dir) {
            return Batch(list, dir, err);
        });
        rc >= 0)
        return rc;
    if (common.out.empty()) {
        err << "usage: --out FILE.png --size WxH [--shape S] [--palette P] [--color C] [--label TEXT]\n"
               "       --batch LIST.json --out-dir DIR\n";
        return 2;
    }
    std::string png;
    // The short-circuit keeps Write from running after a failed Make, so a bad request does not
    // touch the output file.
    if (!Make(r, png, error) || !ToolFiles::Write(common.out, png, error)) {
        err << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace placeholder
