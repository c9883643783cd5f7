#pragma once
// Key-value preference store: integer, float and string values in one JSON file in the data
// folder. Every Save writes a temporary file and renames it over the old one.
#include <string>

namespace Korvu::Engine {

class Preferences {
public:
    // Points the store at `filePath` and reads it. A missing file is an empty store; a file that
    // is not a JSON object, or a value of a type other than int/float/string, is read as missing
    // and logged once with the file name.
    static void Open(const std::string& filePath);
    static const std::string& filePath();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Flushes to disk. Returns false (and logs) when the file cannot be written; the old file
    // stays intact.
    static bool Save();
};

// Writes `data` to `path` through `path`.tmp + fsync + rename. Returns false on any failure,
// leaving an existing `path` untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace Korvu::Engine
