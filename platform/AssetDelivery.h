#pragma once
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Routine.h"

namespace platform {

enum class AssetDeliveryErrorCode { NoError, AssetPackNotFound, InternalError };
const char* ToString(AssetDeliveryErrorCode code);

// A retrieval of one install-time asset pack. Done on the frame after it was asked for.
class PlayAssetPackRequest : public engine::AsyncOperation {
public:
    bool isDone() const override { return m_done; }
    AssetDeliveryErrorCode Error() const { return m_error; }
    const std::string& packName() const { return m_packName; }
    // Loads a bundle file of the retrieved pack in the background. Names with a path in them are refused.
    std::shared_ptr<engine::AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& fileName) const;

private:
    friend class AssetDelivery;
    std::string m_packName;
    std::string m_folder;
    AssetDeliveryErrorCode m_error = AssetDeliveryErrorCode::NoError;
    bool m_done = false;
};

// The store's asset delivery, emulated by folders: pack "<name>" is "<packsRoot>/<name>/", retrieved
// when that folder exists.
class AssetDelivery {
public:
    static void SetPacksRoot(std::string folder);
    static const std::string& packsRoot();
    static std::shared_ptr<PlayAssetPackRequest> RetrieveAssetPackAsync(const std::string& packName);
};

}  // namespace platform
