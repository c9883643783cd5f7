#pragma once
// The SDL2_mixer output device. Without a usable device the game runs silently: opening logs
// one warning and every later call is a no-op.
#include <string>

namespace Korvu::Engine::Sdl {

class SdlAudioDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kChunkSize = 1024;

    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Returns whether sound is available.
    bool Open();
    void Close();
    bool isOpen() const { return m_open; }
    const std::string& driverName() const { return m_driver; }

private:
    bool m_open = false;
    bool m_ownsSubsystem = false;
    bool m_mixInit = false;
    std::string m_driver;
};

}  // namespace Korvu::Engine::Sdl
