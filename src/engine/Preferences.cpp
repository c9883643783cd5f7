#include "engine/Preferences.h"

#include "engine/InputFile.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace Korvu::Engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::string path;
    std::map<std::string, Value> values;
};

Store& S() {
    static Store s;
    return s;
}

// Stored form: {"key": {"int": 1}} keeps the type exact across a round trip.
nlohmann::json ToJson(const std::map<std::string, Value>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (std::holds_alternative<int>(v)) j[k] = {{"int", std::get<int>(v)}};
        else if (std::holds_alternative<float>(v)) j[k] = {{"float", std::get<float>(v)}};
        else j[k] = {{"string", std::get<std::string>(v)}};
    }
    return j;
}

// One stored value, checked: an integer that fits an int, a finite float, a string. Anything else
// is no value.
std::optional<Value> FromJson(const nlohmann::json& v) {
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    // The iterator lives as long as its key and value are read (items() yields temporaries).
    const auto entry = v.begin();
    const std::string& kind = entry.key();
    const nlohmann::json& x = entry.value();
    if (kind == "int" && x.is_number_integer()) {
        const bool fits = x.is_number_unsigned() ? x.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                                 : x.get<int64_t>() >= INT_MIN && x.get<int64_t>() <= INT_MAX;
        if (fits) return Value(x.get<int>());
    } else if (kind == "float" && x.is_number()) {
        const double d = x.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX)) return Value(static_cast<float>(d));
    } else if (kind == "string" && x.is_string()) {
        return Value(x.get<std::string>());
    }
    return std::nullopt;
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// Temporaries of `path` left by saves that never finished (a writer killed mid-save): the name
// earlier builds used, and ours once a minute old (a younger one may be another process's save
// under way).
void RemoveLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string legacy = file.filename().string() + ".tmp";
    const std::string ours = file.filename().string() + std::string(kTemporaryMark);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool isOurs = name.size() == ours.size() + 6 && name.compare(0, ours.size(), ours) == 0;
        if ((name != legacy && !isOurs) || !it->is_regular_file(ec)) continue;
        if (isOurs && now - it->last_write_time(ec) < std::chrono::minutes(1)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    // A temporary name of its own in the same folder: two writers of one file never share one.
    std::string tmp = path + std::string(kTemporaryMark) + "XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    auto fail = [&] {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    if (::fchmod(fd, 0644) != 0) return fail();
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail();
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    RemoveLeftovers(path);
    return true;
}

void Preferences::Open(const std::string& filePath) {
    Store& s = S();
    s.path = filePath;
    s.values.clear();
    InputFileResult file = ReadInputFile(filePath, MAX_FILE_BYTES);
    if (!file.bytes) {
        if (!file.missing) Debug::LogWarning("Preferences file " + filePath + " " + file.problem + "; starting with defaults");
        return;
    }
    nlohmann::json j = nlohmann::json::parse(*file.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogWarning("Preferences file " + filePath + " is damaged; starting with defaults");
        return;
    }
    // A value that cannot be read leaves its key out alone; the others keep theirs.
    for (const auto& [key, v] : j.items()) {
        if (std::optional<Value> value = FromJson(v))
            s.values[key] = std::move(*value);
        else
            Debug::LogWarning("Preferences file " + filePath + ": the value of \"" + key + "\" is unreadable; left out");
    }
}

const std::string& Preferences::filePath() { return S().path; }

bool Preferences::HasKey(const std::string& key) { return S().values.count(key) != 0; }

bool Preferences::HasInt(const std::string& key) {
    auto it = S().values.find(key);
    return it != S().values.end() && std::holds_alternative<int>(it->second);
}

bool Preferences::HasFloat(const std::string& key) {
    auto it = S().values.find(key);
    return it != S().values.end() && std::holds_alternative<float>(it->second);
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
}

void Preferences::SetInt(const std::string& key, int value) { S().values[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) {
    // JSON holds no infinity and no NaN: the file would be unreadable at the next start.
    if (!std::isfinite(value)) {
        Debug::LogWarning("Preferences: \"" + key + "\" cannot hold a value that is not finite; kept as it was");
        return;
    }
    S().values[key] = value;
}
void Preferences::SetString(const std::string& key, const std::string& value) { S().values[key] = value; }
void Preferences::DeleteKey(const std::string& key) { S().values.erase(key); }
void Preferences::DeleteAll() { S().values.clear(); }

bool Preferences::Save() {
    Store& s = S();
    if (s.path.empty()) return false;  // in-memory store (tests that never open a file)
    if (!WriteFileAtomically(s.path, ToJson(s.values).dump(1))) {
        Debug::LogWarning("Preferences file " + s.path + " cannot be written");
        return false;
    }
    return true;
}

}  // namespace Korvu::Engine
