#pragma once

// The analytics start of the SDK start-up: TalkingData, the switched-off services' checks, and
// the crash reporter outside developer builds.
class AnalyzeInit {
public:
    static void Init();
};
