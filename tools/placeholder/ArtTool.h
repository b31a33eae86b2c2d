#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace placeholder {

// The placeholder-art generator's command line:
//   --out FILE.png --size WxH [--shape rect] [--palette ui|1..5] [--color 0..7|#RRGGBB] [--label TEXT]
//   --batch LIST.json --out-dir DIR
// A batch list is a JSON array of {"name", "size": [w, h], "shape", "palette", "color", "label"};
// each picture goes to DIR/name.png.
class ArtTool {
public:
    // Exit status: 0 on success, 2 on bad input or a failed write (with a message on err).
    static int Run(const std::vector<std::string>& args, std::ostream& err);
};

}  // namespace placeholder
