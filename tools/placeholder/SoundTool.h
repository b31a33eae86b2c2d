#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace placeholder {

// The sound generator's command line:
//   --out FILE.wav --tone HZ[,HZ...] [--note-ms 80] [--wave sine|square|triangle] [--volume 0.6]
//   --out FILE.wav --music CHAPTER(0..5) [--seconds 16]
//   --batch LIST.json --out-dir DIR
// A batch list is a JSON array of {"name", "tone": [hz...], "note_ms", "wave", "volume"} or
// {"name", "music": chapter, "seconds"}; each sound goes to DIR/name.wav.
class SoundTool {
public:
    // Exit status: 0 on success, 2 on bad input or a failed write (with a message on err).
    static int Run(const std::vector<std::string>& args, std::ostream& err);
};

}  // namespace placeholder
