#pragma once
// Key-value preference store: integer, float and string values in one JSON file in the data
// folder. Every Save writes a temporary file and renames it over the old one.
#include <cstddef>
#include <string>

namespace Korvu::Engine {

class Preferences {
public:
    // Larger files are not read (a settings file is a few kilobytes).
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;

    // Points the store at `filePath` and reads it. A missing file is an empty store; a file that
    // cannot be read or is not a JSON object is read as empty and logged once with its name; a
    // value that is not an int, a finite float or a string leaves its key out, logged once with
    // the key, and the other keys keep theirs.
    static void Open(const std::string& filePath);
    static const std::string& filePath();

    static bool HasKey(const std::string& key);
    static bool HasInt(const std::string& key);
    static bool HasFloat(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    // A value that is not finite is refused (logged), the key keeps what it held.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Flushes to disk. Returns false (and logs) when the file cannot be written; the old file
    // stays intact.
    static bool Save();
};

// Writes `data` to `path` through a temporary file of its own beside it + fsync + rename. Returns
// false on any failure, leaving an existing `path` untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace Korvu::Engine
