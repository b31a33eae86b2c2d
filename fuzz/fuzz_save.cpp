// Save files and the user record, read back from whatever lies on disk. The first byte picks
// the file; the rest is its content.
#include <fstream>

#include "engine/core/FileIO.h"
#include "foundation/storage/UserData.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/GameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::ResetScratch();
    const std::string dir = fuzz::Scratch() + "/data/";
    const std::string_view body = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            engine::WriteFileAtomic(dir + "Setting", body);
            GameDataManager::ReadSettings();
            break;
        case 1:
            engine::WriteFileAtomic(dir + "Mission1", body);
            GameDataManager::GetMissionDatas(0);
            break;
        case 2:
            engine::WriteFileAtomic(dir + "Mission1Bag", body);
            GameDataManager::GetMissionDatas(0);
            break;
        default:
            engine::WriteFileAtomic(dir + "kestrel/kestrel.data", body);
            Kestrel::Core::UserData::ParseData();
            break;
    }
    return 0;
}
