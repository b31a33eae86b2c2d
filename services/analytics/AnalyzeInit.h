#pragma once

// Stand-in of the analytics start: the analytics layer replaces it. It only notes that the start ran.
class AnalyzeInit {
public:
    static void Init();
    static int InitCalls();
};
