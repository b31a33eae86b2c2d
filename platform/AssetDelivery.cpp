/*
 * Maps asset packs to folders below one shared root and reports the result the way an asynchronous
 * service would. A retrieval looks for the folder at once but publishes the answer later through
 * the main thread queue, and only a finished, successful request serves bundle files. Changing the
 * root affects later retrievals, as each request keeps its own folder path.
 */
#include "platform/AssetDelivery.h"

#include <filesystem>

#include "engine/core/MainThreadQueue.h"

namespace platform {

namespace {
std::string& Root() {
    static std::string root = "packs";
    return root;
}

// Lets in "level1" but not "a/b", ".." or an empty name, so the joined path stays directly inside
// its parent folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}
}  // namespace

const char* ToString(AssetDeliveryErrorCode code) {
    switch (code) {
        case AssetDeliveryErrorCode::NoError: return "NoError";
        case AssetDeliveryErrorCode::AssetPackNotFound: return "AssetPackNotFound";
        case AssetDeliveryErrorCode::InternalError: return "InternalError";
    }
    // Reached by a value outside the enumerators.
    return "InternalError";
}

std::shared_ptr<engine::AssetBundleCreateRequest> PlayAssetPackRequest::LoadAssetBundleAsync(
    const std::string& fileName) const {
    // The done flag is tested too, because the error reads NoError until the answer arrives.
    if (!m_done || m_error != AssetDeliveryErrorCode::NoError || !PlainName(fileName)) {
        // The caller gets a finished request carrying the reason, never a null pointer.
        auto failed = std::make_shared<engine::AssetBundleCreateRequest>();
        failed->Finish(nullptr, "pack '" + m_packName + "' cannot serve '" + fileName + "'");
        return failed;
    }
    return engine::AssetBundle::LoadFromFileAsync(m_folder + "/" + fileName);
}

void AssetDelivery::SetPacksRoot(std::string folder) { Root() = std::move(folder); }

const std::string& AssetDelivery::packsRoot() { return Root(); }

std::shared_ptr<PlayAssetPackRequest> AssetDelivery::RetrieveAssetPackAsync(const std::string& packName) {
    auto request = std::make_shared<PlayAssetPackRequest>();
    request->m_packName = packName;
    request->m_folder = Root() + "/" + packName;
    std::error_code ec;
    // With the error code argument, a missing or unreadable folder gives false instead of an
    // exception.
    bool found = PlainName(packName) && std::filesystem::is_directory(request->m_folder, ec);
    // The lambda shares ownership, so the request lives until its answer is set even if the caller
    // drops it.
    engine::MainThreadQueue::Enqueue([request, found] {
        request->m_error = found ? AssetDeliveryErrorCode::NoError : AssetDeliveryErrorCode::AssetPackNotFound;
        request->m_done = true;
    });
    return request;
}

}  // namespace platform
