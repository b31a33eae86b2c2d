#pragma once
#include <map>
#include <string>

#include "engine/assets/Asset.h"

namespace testing_support {

// A w x h picture of one colour, as PNG bytes.
std::string SolidPng(int width, int height, engine::Color color);
// A short mono 16-bit sound, as WAV bytes.
std::string ToneWav(int frames, int frequency = 8000);

// Writes files (relative path -> bytes) under root, making folders as needed.
void WriteTree(const std::string& root, const std::map<std::string, std::string>& files);

// Packs <contentRoot>/<name> (written from files) into <outDir>/<name>_<md5>; returns the file name.
std::string PackBundle(const std::string& contentRoot, const std::string& outDir, const std::string& name,
                       const std::map<std::string, std::string>& files);

// For waits on background work: a short real-time pause per frame, so slow machines get there.
bool PauseBriefly();

// Writes a zip archive holding exactly these entries, for forging damaged bundles.
std::string RawZip(const std::map<std::string, std::string>& entries);

}  // namespace testing_support
