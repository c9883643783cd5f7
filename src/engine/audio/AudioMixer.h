#pragma once
// Mixers and their groups. Each group may expose one volume parameter in decibels; a sound's gain
// is the product of its group's gain and every parent group's, with gain = 10^(dB / 20) and
// -80 dB (or less) silent.
//
//   auto mixer = AudioMixer::Create("Music", "MusicVolume");   // master group exposes "MusicVolume"
//   source->setOutputAudioMixerGroup(mixer->master());
//   mixer->SetFloat("MusicVolume", -6.0f);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvu::Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::string parameter, std::shared_ptr<AudioMixerGroup> parent)
        : m_name(std::move(name)), m_parameter(std::move(parameter)), m_parent(std::move(parent)) {}

    const std::string& name() const { return m_name; }
    const std::string& exposedParameter() const { return m_parameter; }  // empty: none
    const std::shared_ptr<AudioMixerGroup>& parent() const { return m_parent; }
    float volumeDb() const { return m_volumeDb; }
    void setVolumeDb(float dB);  // clamped to -80..20
    // Linear gain of this group and its parents.
    float gain() const;

private:
    std::string m_name;
    std::string m_parameter;
    std::shared_ptr<AudioMixerGroup> m_parent;
    float m_volumeDb = 0.0f;
};

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // A mixer with a "Master" group exposing `masterParameter` (may be empty).
    static std::shared_ptr<AudioMixer> Create(std::string name, std::string masterParameter = {});

    explicit AudioMixer(std::string name, std::string masterParameter = {});

    const std::string& name() const { return m_name; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return m_groups.front(); }
    // A new group under `parent` (the master when null) exposing `parameter` (may be empty).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string parameter = {},
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return m_groups; }

    // Sets an exposed parameter in decibels; false (and logged) when no group exposes it.
    bool SetFloat(std::string_view parameter, float dB);
    // False when no group exposes it; `dB` is left untouched then.
    bool GetFloat(std::string_view parameter, float& dB) const;

    static float DecibelsToGain(float dB);  // <= -80 dB: 0
    static float GainToDecibels(float gain);  // <= 0.0001: -80

private:
    std::string m_name;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
};

}  // namespace Korvu::Engine
