/*
 * Plays each sound by handing a clip to one of the audio players, after looking up the stored
 * sound or music setting. The sound methods stop the old clip before they read the setting, so a
 * request made with sound switched off still silences what was playing. Music begins in Awake.
 */
#include "cards/SoundManagerScript.h"

#include "engine/Scene.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

namespace {
// A null player is accepted and ignored, so an unassigned source is just silent.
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

// Only a stored value of exactly 1 counts as on.
bool SoundManagerScript::SettingOn(const StoredKey& key) const { return key.Read(*Services().prefs) == 1; }

void SoundManagerScript::PlayClickSound() {
    StopIfPlaying(SoundSource);
    if (SettingOn(keys::Sound)) PlayClip(SoundSource, ClickSFX);
}

void SoundManagerScript::PlayCardReveal() {
    StopIfPlaying(SoundSourceReveal);
    if (SettingOn(keys::Sound)) PlayClip(SoundSourceReveal, RevealSFX);
}

void SoundManagerScript::PlayCardSwapping() { PlayCardReveal(); }

void SoundManagerScript::PlayDistribute() {
    // The card player is cut, not the deal player: a new deal silences the last card sound.
    StopIfPlaying(SoundSourceReveal);
    if (SettingOn(keys::Sound)) PlayClip(SoundSourceDist, DistSFX);
}

void SoundManagerScript::StopDistribute() { StopIfPlaying(SoundSourceDist); }

// Applies the music setting as it stands now, so a change to it needs another call.
void SoundManagerScript::HandleBgMusic() {
    if (SettingOn(keys::Music))
        PlayClip(BgMusicSource, BgSFX);
    else
        StopIfPlaying(BgMusicSource);
}

void SoundManagerScript::ShowMsg() { Services().log->Log("Hello There"); }

}  // namespace quillory
