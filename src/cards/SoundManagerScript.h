#pragma once
#include <string>

#include "engine/Component.h"
#include "platform/Audio.h"

namespace quillory {

struct StoredKey;

// The one component that makes sound: clicks, card turns, the deal and the background music,
// each on its own player so that a new sound of one kind cuts the last one of that kind.
// Settings are read from the store at every use; nothing is cached.
class SoundManagerScript : public engine::Component {
public:
    const char* TypeName() const override { return "SoundManagerScript"; }
    void Awake() override;

    void PlayClickSound();
    void PlayCardReveal();
    void PlayCardSwapping();
    void PlayDistribute();
    void StopDistribute();
    void HandleBgMusic();
    void ShowMsg();

    // Players are owned by the audio device, which outlives the scene.
    platform::AudioPlayer* BgMusicSource = nullptr;
    platform::AudioPlayer* SoundSource = nullptr;
    platform::AudioPlayer* SoundSourceReveal = nullptr;
    platform::AudioPlayer* SoundSourceDist = nullptr;
    std::string ClickSFX;
    std::string BgSFX;
    std::string DistSFX;
    std::string RevealSFX;

private:
    bool SettingOn(const StoredKey& key) const;
};

}  // namespace quillory
