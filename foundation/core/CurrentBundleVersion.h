#pragma once

// The bundles' version text; nothing reads it.
class CurrentBundleVersion {
public:
    static constexpr const char* version = "1.9.15";
};
