#pragma once
// Writing a file the user named (a picture, a trace, a list of shots): every failure is seen, a
// full disk included, so nothing is reported as saved that was not. The file is written in place
// (the name may be a device or a link the user chose), not through a temporary file.
#include <string>
#include <string_view>

namespace Korvu::Engine {

// Writes `data` to `path`; false with `error` set ("cannot be written: No space left on device").
bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error);

}  // namespace Korvu::Engine
