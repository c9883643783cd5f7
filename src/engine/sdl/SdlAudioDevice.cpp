/*
 * Opens and closes the SDL_mixer output, with a flag for each step that succeeded. Close undoes
 * just those steps in reverse order, which lets a failed Open use it for cleanup and makes
 * repeated calls do nothing.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace Korvu::Engine::Sdl {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open() {
    if (m_open) return true;
    // The audio subsystem is shut down later only if it was started here; otherwise whoever
    // started it keeps it.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogWarning(std::string("No audio device, the game runs silently: ") + SDL_GetError());
            return false;
        }
        m_ownsSubsystem = true;
    }
    // A missing OGG decoder does not stop the device from opening; it is just noted in the log.
    m_mixInit = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;  // WAV needs no decoder library
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        Debug::LogWarning(std::string("No audio device, the game runs silently: ") + Mix_GetError());
        Close();
        return false;
    }
    m_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    Debug::Log("Audio: " + m_driver + " driver, " + std::to_string(kFrequency) + " Hz" +
               (m_mixInit ? "" : ", OGG decoding unavailable"));
    return true;
}

void SdlAudioDevice::Close() {
    if (m_open) {
        // -1 halts all channels before the device goes away.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        m_open = false;
    }
    if (m_mixInit) {
        Mix_Quit();
        m_mixInit = false;
    }
    if (m_ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
    }
}

}  // namespace Korvu::Engine::Sdl
