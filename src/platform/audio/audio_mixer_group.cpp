/*
 * Ties a group name to the mixer of the running audio service, which is looked up at each call and
 * not stored.
 */
#include "platform/audio/audio_mixer_group.hpp"

#include "platform/base/errors.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

AudioMixer& AudioMixerGroup::audioMixer() const {
    AudioService* audio = Runtime::find<AudioService>();
    if (audio == nullptr) throw MissingComponent("the game has no audio mixer");
    return audio->mixer();
}

AudioMixerGroup FieldCodec<AudioMixerGroup>::read(const Json& j, const LoadContext& ctx) {
    // Null gives an empty name, which tests false.
    if (j.is_null()) return {};
    AudioMixerGroup g{FieldCodec<std::string>::read(j, ctx)};
    // The name can only be checked while an audio service is found; without one, any name is
    // accepted.
    if (AudioService* audio = Runtime::find<AudioService>(); audio && !audio->mixer().hasGroup(g.name))
        ctx.fail("the mixer has no group '" + g.name + "'");
    return g;
}

}  // namespace crease
