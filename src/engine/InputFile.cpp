#include "engine/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvu::Engine {

InputFileResult ReadInputFile(const std::string& path, size_t maxBytes) {
    InputFileResult r;
    auto fail = [&](const std::string& what) {
        r.problem = what;
        return r;
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once; the type check follows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.missing = errno == ENOENT;
        return fail(r.missing ? "does not exist" : std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Read past the size it gave: a file that grows meanwhile (or a special file that tells no
    // size) is read on up to one byte beyond the limit.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, std::max<size_t>(4096, bytes.size() * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail("cannot be read: " + why);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(got);
    r.bytes = std::move(bytes);
    return r;
}

}  // namespace Korvu::Engine
