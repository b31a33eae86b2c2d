/*
 * A stateless front to the native progress dialog, taking either C strings or std::string.
 */
#pragma once
#include <string>

// The native progress dialog.
class NativeLoadingDialog {
public:
    static void ShowLoading(const char* title, const char* msg);
    static void ShowLoading(const std::string& title, const std::string& msg) { ShowLoading(title.c_str(), msg.c_str()); }
    static void HideLoading();
};
