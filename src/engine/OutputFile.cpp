/*
 * Writes a whole buffer to a named file and turns the first failing step into an error text.
 */
#include "engine/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Korvu::Engine {

bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::string("cannot be opened for writing: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0;
    // Saved before fclose, which may overwrite errno; a failed write then still reports its own
    // cause.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = std::string("cannot be written: ") + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

}  // namespace Korvu::Engine
