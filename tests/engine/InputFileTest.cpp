// Files read as input: only regular files, only up to the caller's limit, and never a wait on a
// device or a FIFO.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <sys/stat.h>

#include "engine/InputFile.h"

namespace Korvu::Engine::Testing {
namespace {

namespace fs = std::filesystem;

TEST(InputFileTest, OnlyRegularFilesUpToTheLimit) {
    const fs::path dir = fs::temp_directory_path() / ("korvu-input-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "small.txt") << "hello";
    std::ofstream(dir / "limit.txt") << std::string(100, 'x');
    std::ofstream(dir / "over.txt") << std::string(101, 'x');
    std::ofstream(dir / "empty.txt");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: an open that waits would hang

    struct Case {
        std::string path;
        const char* bytesOrProblem;  // the bytes read, or the start of the problem
        bool read;
    };
    const Case cases[] = {
        {(dir / "small.txt").string(), "hello", true},
        {(dir / "empty.txt").string(), "", true},
        {(dir / "limit.txt").string(), nullptr, true},
        {(dir / "over.txt").string(), "is larger than 100 bytes", false},
        {(dir / "missing.txt").string(), "does not exist", false},
        {dir.string(), "is not a regular file", false},
        {(dir / "fifo").string(), "is not a regular file", false},
        {"/dev/zero", "is not a regular file", false},
        {"/dev/full", "is not a regular file", false},
        {"/proc/self/status", "is larger than 100 bytes", false},  // tells no size, read to the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const InputFileResult r = ReadInputFile(c.path, 100);
        ASSERT_EQ(r.bytes.has_value(), c.read) << r.problem;
        if (!c.read) {
            EXPECT_EQ(r.problem.rfind(c.bytesOrProblem, 0), 0u) << r.problem;
        } else if (c.bytesOrProblem) {
            EXPECT_EQ(*r.bytes, c.bytesOrProblem);
        } else {
            EXPECT_EQ(r.bytes->size(), 100u);
        }
        EXPECT_EQ(r.missing, !c.read && std::string_view(c.bytesOrProblem) == "does not exist");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Korvu::Engine::Testing
