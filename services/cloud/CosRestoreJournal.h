#pragma once
#include <string>
#include <vector>

// What a cloud restore moves, written before its first move, so that a restore cut short (a kill,
// a power cut) is undone at the next start instead of leaving the saves in the aside folder.
class CosRestoreJournal {
public:
    // One piece of local data that a restore replaces.
    struct Piece {
        std::string incoming;     // in the unpacked archive; empty for a piece that is only removed or emptied
        std::string target;       // where it lives
        std::string aside;        // where the current one goes while the restore runs
        bool hadCurrent = false;  // whether target existed when the restore began
        bool emptyFolder = false; // the restore leaves an empty folder at target
    };

    static std::string Path();      // cos_temp/restore.journal
    static std::string AsideDir();  // cos_temp/restore-aside
    static bool Exists();

    static bool Write(const std::vector<Piece>& pieces);
    // Puts every aside piece back and removes what the restore placed; reads only the disk and the
    // plan, so it serves a failure inside the restore and a restore cut short alike.
    static bool PutBack(const std::vector<Piece>& pieces);
    // The restore is done (or undone): the journal goes first, then the aside copies.
    static void Finish();

    // At start-up, before any save is read: a journal found means a restore did not finish.
    // True when nothing is left to undo.
    static bool RollBackUnfinished();
};
