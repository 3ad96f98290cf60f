/*
 * Adds the audio behaviours to the type registry, each under a string name that matches its class
 * name.
 */
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/register_platform.hpp"
#include "platform/scene/type_registry.hpp"

namespace sy {

void register_audio_types(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    types.add<AudioListener>("AudioListener");
    types.add<AudioMixer>("AudioMixer");
}

}  // namespace sy
