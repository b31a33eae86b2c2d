#pragma once

// Umeng is switched off in this edition: its start only checks the configuration.
class UmengInit {
public:
    static void Init();
};
