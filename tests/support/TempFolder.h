#pragma once
// A fresh folder of a test's own under /tmp, and its removal.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace KorvuTest {

// Makes "<base>/korvu-<name>-XXXXXX" with a unique tail; empty when it cannot be made.
inline std::filesystem::path MakeTempFolder(const std::string& name, const std::string& base = "/tmp") {
    std::string pattern = base + "/korvu-" + name + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

// Removes the folder and all it holds; nothing for an empty path or a folder already gone.
inline void RemoveTempFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace KorvuTest
