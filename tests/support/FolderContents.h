#pragma once
// What a folder holds, one line per file: its path inside the folder and a hash of its bytes, so
// two looks at a data folder compare as lists.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace KorvuTest {

inline std::vector<std::string> FolderContents(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out.push_back("file " + it->path().lexically_relative(folder).string() + ": " +
                      std::to_string(std::hash<std::string>{}(s.str())));
    }
    return out;
}

}  // namespace KorvuTest
