#pragma once
#include <string>

// The game's save store: files directly in the persistent folder, UTF-8 with a byte-order mark.
// Each write replaces the file whole (temp file, flush, rename).
class FileManager {
public:
    // False (and an error logged) when the file could not be written.
    static bool WriteFile(const std::string& FileName, const std::string& Text);
    // The text without its byte-order mark; "" when missing. A file that exists but cannot be read
    // gives "" too, logged as an error and kept aside, so the next write does not destroy it.
    static std::string ReadFile(const std::string& FileName);
    static void DeleteFile(const std::string& FileName);
    static std::string FilePath(const std::string& FileName);
    // A save that could not be written is told to the player once per run, on screen, as soon
    // as the screen and the texts are there.
    static void TellWriteFailure();
};
