#pragma once
// The car radio: plays its clips one after another while the level runs, starting from a random one.
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class Radio : public Behaviour {
public:
    static void describe(Describe<Radio>& d) {
        d.field("audios", &Radio::audios)
            .field("audioPlayer", &Radio::audioPlayer)
            .field("currentAudioIndexToPlay", &Radio::currentAudioIndexToPlay)
            .field("randomPlayAtStart", &Radio::randomPlayAtStart)
            .op("SwitchMusic", &Radio::SwitchMusic)
            .op("StopMusic", &Radio::StopMusic);
    }
    std::vector<std::string> audios;
    Handle<AudioSource> audioPlayer;
    int currentAudioIndexToPlay = 0;
    bool randomPlayAtStart = true;

    void start() override;
    void update() override;
    void SwitchMusic();
    void StopMusic();

private:
    void play_current();
};

}  // namespace sy
