#pragma once
#include <string>

// The real-name flow and its pop-ups.
// Stand-in: the age tip does not open yet.
class Authentication_Flow {
public:
    static void OpenAgeTip(const std::string& text);
};
