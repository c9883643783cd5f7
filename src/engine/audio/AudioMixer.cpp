/*
 * Keeps a tree of volume groups in decibels and turns it into the linear gain that sources apply.
 * The mixer owns its groups in a flat list while each group points to its parent, so gain() climbs
 * from a group to the root. Parameters are found by a linear search of the list.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"

namespace Korvu::Engine {

void AudioMixerGroup::setVolumeDb(float dB) {
    // std::clamp would let NaN through, so it is dropped here and the previous volume stays.
    if (std::isnan(dB)) return;
    m_volumeDb = std::clamp(dB, AudioMixer::kSilentDb, AudioMixer::kMaxDb);
}

float AudioMixerGroup::gain() const {
    float g = AudioMixer::DecibelsToGain(m_volumeDb);
    // Stops at the first silent ancestor, as the product can only stay 0. A group at -6 dB under a
    // master at -6 dB gives about 0.501 * 0.501 = 0.251.
    for (const AudioMixerGroup* p = m_parent.get(); p && g > 0.0f; p = p->m_parent.get())
        g *= AudioMixer::DecibelsToGain(p->m_volumeDb);
    return g;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, std::string masterParameter) {
    return std::make_shared<AudioMixer>(std::move(name), std::move(masterParameter));
}

AudioMixer::AudioMixer(std::string name, std::string masterParameter) : m_name(std::move(name)) {
    // The master must stay first in the list, because master() returns the front element.
    m_groups.push_back(std::make_shared<AudioMixerGroup>("Master", std::move(masterParameter), nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string parameter,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    auto g = std::make_shared<AudioMixerGroup>(std::move(name), std::move(parameter), parent ? parent : master());
    m_groups.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : m_groups)
        if (g->name() == name) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    for (const auto& g : m_groups) {
        // Groups without a parameter are skipped, so an empty name matches nothing. If several
        // groups share a parameter, only the earliest added one is set.
        if (!g->exposedParameter().empty() && g->exposedParameter() == parameter) {
            g->setVolumeDb(dB);
            return true;
        }
    }
    Debug::LogWarning(fmt::format("audio mixer \"{}\": no exposed parameter \"{}\"", m_name, parameter));
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    for (const auto& g : m_groups) {
        if (!g->exposedParameter().empty() && g->exposedParameter() == parameter) {
            dB = g->volumeDb();
            return true;
        }
    }
    return false;
}

float AudioMixer::DecibelsToGain(float dB) {
    // At -80 dB the formula would still give 0.0001, so the floor is forced to true silence.
    if (!(dB > kSilentDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    if (!(gain > 0.0001f)) return kSilentDb;
    return std::clamp(20.0f * std::log10(gain), kSilentDb, kMaxDb);
}

}  // namespace Korvu::Engine
