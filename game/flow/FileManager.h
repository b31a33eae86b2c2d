#pragma once
#include <string>

// The game's save store: files directly in the persistent folder, UTF-8 with a byte-order mark.
// Each write replaces the file whole (temp file, sync, rename), on the background writer.
class FileManager {
public:
    // False (and an error logged) when the file could not be written.
    static bool WriteFile(const std::string& FileName, const std::string& Text);
    // The text without its byte-order mark; "" when missing. A file that cannot be read, or is
    // larger than a save can be, gives "" too and is kept aside, so the next write does not destroy
    // it; what happened goes to damaged when given (the caller reports it), else to the log.
    static std::string ReadFile(const std::string& FileName, std::string* damaged = nullptr);
    // In its place among the writes: a write handed over before it is not left behind.
    static void DeleteFile(const std::string& FileName);
    static std::string FilePath(const std::string& FileName);
    // A save that could not be written is told to the player once per run, on screen, as soon
    // as the screen and the texts are there.
    static void TellWriteFailure();
    // From now on a write of any of the game's files that fails on the background writer is told too.
    static void WatchWriteFailures();

private:
    static void NoteWriteFailure();
};
