/*
 * Keeps the per-run list of page classes and creates the pages the panel needs. Registration only
 * stores a name and a factory; CreateInherit runs the factories, after GetInherit has put the
 * built-in pages first.
 */
#include "devtools/panel/DevUtility.h"

#include "devtools/harness/HarnessPage.h"
#include "devtools/panel/DevBase_Main.h"
#include "engine/core/PerRun.h"
#include "foundation/core/Log.h"

namespace Kestrel::Develope {

namespace {
struct Registry {
    std::vector<DevUtility::PageType> types;
    bool builtIns = false;
};
Registry& R() {
    static engine::PerRun<Registry> r;
    return *r;
}
}  // namespace

std::vector<engine::Color> DevUtility::CreateTexture(int width, int height, engine::Color color) {
    // A negative size counts as 0 and gives an empty result.
    return std::vector<engine::Color>(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)), color);
}

void DevUtility::Add(PageType type) {
    // The name is the key: a repeated registration is ignored and the first stays.
    for (const auto& t : R().types)
        if (t.name == type.name) return;
    R().types.push_back(std::move(type));
}

std::vector<DevUtility::PageType> DevUtility::GetInherit() {
    Registry& r = R();
    if (!r.builtIns) {
        r.builtIns = true;
        // Pages registered before the first use are set aside and added again after the built-ins,
        // with Add still dropping repeated names.
        std::vector<PageType> later = std::move(r.types);
        r.types.clear();
        RegisterPage<DevBase_Main>();
        RegisterPage<HarnessPage>();
        for (auto& t : later) Add(std::move(t));
    }
    return r.types;
}

std::vector<std::unique_ptr<DevelopeButtonRegister>> DevUtility::CreateInherit() {
    std::vector<std::unique_ptr<DevelopeButtonRegister>> pages;
    for (const PageType& type : GetInherit()) {
        // Scene components are registered without a factory, so there is nothing to call.
        if (type.isSceneComponent || !type.create) {
            Log::i(type.name + " is a scene component: the panel does not create such pages");
            continue;
        }
        pages.push_back(type.create());
    }
    return pages;
}

}  // namespace Kestrel::Develope
