#include "engine/Preferences.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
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

bool FromJson(const nlohmann::json& j, std::map<std::string, Value>& out) {
    if (!j.is_object()) return false;
    for (const auto& [k, v] : j.items()) {
        if (!v.is_object() || v.size() != 1) return false;
        if (v.contains("int") && v["int"].is_number_integer()) out[k] = v["int"].get<int>();
        else if (v.contains("float") && v["float"].is_number()) out[k] = v["float"].get<float>();
        else if (v.contains("string") && v["string"].is_string()) out[k] = v["string"].get<std::string>();
        else return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) { ::close(fd); ::unlink(tmp.c_str()); return false; }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) { ::close(fd); ::unlink(tmp.c_str()); return false; }
    if (::close(fd) != 0) { ::unlink(tmp.c_str()); return false; }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) { ::unlink(tmp.c_str()); return false; }
    return true;
}

void Preferences::Open(const std::string& filePath) {
    Store& s = S();
    s.path = filePath;
    s.values.clear();
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return;
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    std::map<std::string, Value> parsed;
    if (j.is_discarded() || !FromJson(j, parsed)) {
        Debug::LogWarning("Preferences file " + filePath + " is damaged; starting with defaults");
        return;
    }
    s.values = std::move(parsed);
}

const std::string& Preferences::filePath() { return S().path; }

bool Preferences::HasKey(const std::string& key) { return S().values.count(key) != 0; }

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
void Preferences::SetFloat(const std::string& key, float value) { S().values[key] = value; }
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
