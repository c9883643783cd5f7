#pragma once
// Application service: persistent data folder, text assets, quality level, web addresses, quit.
#include <optional>
#include <string>

namespace Korvu::Engine {

class Application {
public:
    // Resolves the data folder: `overridePath` if given, else $XDG_DATA_HOME/korvu-pyramid, else
    // $HOME/.local/share/korvu-pyramid, else a folder under the system temp dir. Creates it.
    // An unusable choice falls back to the next one with a log line; never fails.
    static const std::string& InitDataPath(const std::string& overridePath = "");
    static const std::string& persistentDataPath();

    // Assets root (text assets are read from here). Until set, the folder FindAssetsFolder()
    // finds without a command line (empty when there is none).
    static void SetAssetsPath(const std::string& path);
    static const std::string& assetsPath();
    // Text asset by resource path without extension ("XML/Desc/Table/Pyramid_12"); tries the
    // path as given, then with .xml, .json and .txt. Empty when missing (and logged as an error).
    static std::optional<std::string> LoadTextAsset(const std::string& resourcePath);
    // Full file path of an asset, or empty if it does not exist.
    static std::string AssetFile(const std::string& relativePath);

    static int qualityLevel() { return s_quality; }
    static void SetQualityLevel(int level);  // clamped to 0..5

    static bool isMobilePlatform() { return s_mobile; }
    static void SetMobilePlatform(bool mobile) { s_mobile = mobile; }

    // Opens an http(s) address in the desktop's browser without a shell. Rejects anything that is
    // not a plain http/https address. Returns whether a browser was started.
    static bool OpenURL(const std::string& url);
    static bool IsSafeWebAddress(const std::string& url);
    static const std::string& lastOpenedURL();

    static void Quit() { s_quitRequested = true; }
    static bool quitRequested() { return s_quitRequested; }
    static void ResetQuit() { s_quitRequested = false; }

private:
    static inline int s_quality = 3;
    static inline bool s_mobile = false;
    static inline bool s_quitRequested = false;
};

}  // namespace Korvu::Engine
