/*
 * Turns a page class's calls into panel entries. Each method joins foldRoot with the given
 * sub-path, splits off the leaf as the entry's name, and lets DevViewMaker create the folder pages
 * and file the entry.
 */
#include "devtools/panel/DevelopeButtonRegister.h"

#include "devtools/panel/DevButtonDelegate.h"
#include "devtools/panel/DevInput.h"
#include "devtools/panel/DevLabel.h"
#include "devtools/panel/DevViewMaker.h"

using Kestrel::Develope::DevViewMaker;

std::string DevelopeButtonRegister::PathCombine(const std::string& sub) const {
    std::string root = foldRoot();
    // An empty root adds no '/', so the entry goes straight to the sub-path.
    return root.empty() ? sub : root + "/" + sub;
}

std::pair<std::string, std::string> DevelopeButtonRegister::SplitPath(const std::string& path) {
    // "a/b/c" gives "a/b" and "c"; "a//b" gives "a" and "b" once the extra '/' is trimmed.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    std::string folder = path.substr(0, slash);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return {folder, path.substr(slash + 1)};
}

void DevelopeButtonRegister::AddLabel(const std::string& subPath, std::function<std::string()> label) {
    auto [folder, leaf] = SplitPath(PathCombine(subPath));
    DevViewMaker::AddContent(folder, std::make_shared<Kestrel::Develope::DevLabel>(leaf, std::move(label)));
}

void DevelopeButtonRegister::AddDelegateButton(const std::string& subPath, std::function<void()> action) {
    auto [folder, leaf] = SplitPath(PathCombine(subPath));
    DevViewMaker::AddContent(folder, std::make_shared<Kestrel::Develope::DevButtonDelegate>(leaf, std::move(action)));
}

void DevelopeButtonRegister::AddDelegateButton(std::function<std::string()> label, std::function<void()> action) {
    // The label is called once here to fix the path. Later changes rename the button but do not
    // move it to another page.
    std::string path = label ? label() : std::string();
    auto [folder, leaf] = SplitPath(PathCombine(path));
    // The label is moved only now, after its call above.
    DevViewMaker::AddContent(folder, std::make_shared<Kestrel::Develope::DevButtonDelegate>(leaf, std::move(action), std::move(label)));
}

void DevelopeButtonRegister::AddDelegateButtonWithLabel(const std::string& subPath, std::function<std::string()> label,
                                                        std::function<void()> action) {
    // The suffix gives the label its own name: "x/y" files a label "ylabel" and a button "y", both
    // on page "x".
    AddLabel(subPath + "label", std::move(label));
    // Without an action only the label is added.
    if (action) AddDelegateButton(subPath, std::move(action));
}

// The callback goes to the field, which calls it at each change of the text.
void DevelopeButtonRegister::AddInput(const std::string& subPath, std::function<void(const std::string&)> onInput) {
    auto [folder, leaf] = SplitPath(PathCombine(subPath));
    DevViewMaker::AddContent(folder, std::make_shared<DevInput>(leaf, std::move(onInput)));
}
