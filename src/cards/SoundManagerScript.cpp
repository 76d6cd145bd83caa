#include "cards/SoundManagerScript.h"

#include "engine/Scene.h"
#include "platform/Services.h"

namespace quillory {

namespace {
void StopIfPlaying(platform::AudioPlayer* player) {
    if (player && player->IsPlaying()) player->Stop();
}

void PlayClip(platform::AudioPlayer* player, const std::string& clip) {
    if (!player) return;
    player->SetClip(clip);
    player->Play();
}
}  // namespace

void SoundManagerScript::Awake() { HandleBgMusic(); }

bool SoundManagerScript::SettingOn(const char* key, int defaultValue) const {
    return Services().prefs->GetInt(key, defaultValue) == 1;
}

void SoundManagerScript::PlayClickSound() {
    StopIfPlaying(SoundSource);
    if (SettingOn("Sound", 1)) PlayClip(SoundSource, ClickSFX);
}

void SoundManagerScript::PlayCardReveal() {
    StopIfPlaying(SoundSourceReveal);
    if (SettingOn("Sound", 1)) PlayClip(SoundSourceReveal, RevealSFX);
}

void SoundManagerScript::PlayCardSwapping() { PlayCardReveal(); }

void SoundManagerScript::PlayDistribute() {
    // The card player is cut, not the deal player: a new deal silences the last card sound.
    StopIfPlaying(SoundSourceReveal);
    if (SettingOn("Sound", 1)) PlayClip(SoundSourceDist, DistSFX);
}

void SoundManagerScript::StopDistribute() { StopIfPlaying(SoundSourceDist); }

void SoundManagerScript::HandleBgMusic() {
    if (SettingOn("Music", 0))
        PlayClip(BgMusicSource, BgSFX);
    else
        StopIfPlaying(BgMusicSource);
}

void SoundManagerScript::ShowMsg() { Services().log->Log("Hello There"); }

}  // namespace quillory
