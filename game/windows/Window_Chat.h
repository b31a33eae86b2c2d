#pragma once
#include <functional>
#include <string>

#include "game/ui/WindowBase.h"

// The chat window.
// Stand-in: no paragraph is ever started yet.
class Window_Chat : public WindowBase {
public:
    // Starts the paragraph unless its "WatchChat" flag is set; true when it started.
    static bool ChargeStartChat(const std::string& ParagraphId, bool IsSave);
    // Runs the callback once when the chat window next closes.
    static void SetFinishCallBack(std::function<void()> FinishedCallBack);

    static void Reflect(engine::TypeBuilder<Window_Chat>&) {}
};
