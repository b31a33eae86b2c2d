#pragma once
#include <array>
#include <string>

// The five bundles, named by their member names. The two enums list them in different orders;
// only the names reach the loader.
enum class ABNames { gamedatas = 0, others = 1, prefabs = 2, sounds = 3, textures = 4 };
enum class AssetBundleNames { gamedatas = 0, textures = 1, prefabs = 2, sounds = 3, others = 4 };

inline const char* ToName(ABNames n) {
    switch (n) {
        case ABNames::gamedatas: return "gamedatas";
        case ABNames::others: return "others";
        case ABNames::prefabs: return "prefabs";
        case ABNames::sounds: return "sounds";
        case ABNames::textures: return "textures";
    }
    return "";
}

inline const char* ToName(AssetBundleNames n) {
    switch (n) {
        case AssetBundleNames::gamedatas: return "gamedatas";
        case AssetBundleNames::textures: return "textures";
        case AssetBundleNames::prefabs: return "prefabs";
        case AssetBundleNames::sounds: return "sounds";
        case AssetBundleNames::others: return "others";
    }
    return "";
}

// Declaration order of ABNames: the order in which the start-up loads the bundles.
inline constexpr std::array<ABNames, 5> kABNamesInOrder{ABNames::gamedatas, ABNames::others, ABNames::prefabs,
                                                        ABNames::sounds, ABNames::textures};
