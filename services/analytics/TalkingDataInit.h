#pragma once

// Starts TalkingData at most once per run: a missing app id is not retried either.
class TalkingDataInit {
public:
    static void Init();
    static bool isInit();

private:
    static bool& InitFlag();
};
