#include "backends/desktop/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "art/SoundSynth.h"

namespace desktop {

namespace {
// ALSA prints its own errors on standard error (a page of them where there is no sound card);
// they go to the debug log instead, and the player reads one line of ours.
std::atomic<platform::DebugLog*> alsaLog{nullptr};

#if defined(__linux__) && !defined(__ANDROID__)
void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    platform::DebugLog* log = alsaLog.load();
    if (!log || !fmt) return;
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    (void)err;
    std::string message = std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + " " +
                          (function ? function : "") + ": " + text;
    // ALSA repeats itself for every device it probes: each message is logged once.
    static std::mutex mutex;
    static std::set<std::string> seen;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (seen.size() > 200 || !seen.insert(message).second) return;
    }
    log->Log(message);
}

// SDL loads ALSA itself; the handler is set on the same library, before SDL first opens it.
void RouteAlsaErrors(platform::DebugLog& log) {
    alsaLog.store(&log);
    static const bool routed = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
        // The library stays loaded for good: its handler is ours from now on.
        return set && set(&AlsaError) == 0;
    }();
    (void)routed;
}
#else
void RouteAlsaErrors(platform::DebugLog& log) { alsaLog.store(&log); }
#endif
}  // namespace

void SdlAudioPlayer::Play() {
    if (!device_.IsOpen()) {
        pending_ = !device_.IsSilent();
        return;
    }
    Start();
}

void SdlAudioPlayer::Start() {
    pending_ = false;
    const std::vector<int16_t>* samples = device_.Samples(clip_);
    if (!samples) {
        device_.log_.Log("sound: " + name_ + " has no clip \"" + clip_ + "\" to play");
        return;
    }
    SDL_LockAudioDevice(device_.deviceId_);
    device_.mixer_.Play(channel_, samples, loop_);
    SDL_UnlockAudioDevice(device_.deviceId_);
    // Nothing else tells what is heard: the debug log says it.
    device_.log_.Log("sound: " + name_ + " plays " + clip_ + (loop_ ? " (looping)" : ""));
}

void SdlAudioPlayer::Stop() {
    pending_ = false;
    if (!device_.IsOpen()) return;
    SDL_LockAudioDevice(device_.deviceId_);
    const bool playing = device_.mixer_.Playing(channel_);
    device_.mixer_.Halt(channel_);
    SDL_UnlockAudioDevice(device_.deviceId_);
    // Only a looping player's stop is news; an effect ends on its own.
    if (loop_ && playing) device_.log_.Log("sound: " + name_ + " stops " + clip_);
}

bool SdlAudioPlayer::IsPlaying() const {
    if (!device_.IsOpen()) return pending_;
    SDL_LockAudioDevice(device_.deviceId_);
    const bool playing = device_.mixer_.Playing(channel_);
    SDL_UnlockAudioDevice(device_.deviceId_);
    return playing;
}

SdlAudioDevice::SdlAudioDevice(platform::DebugLog& log) : log_(log) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (musicThread_.joinable()) musicThread_.join();
    if (open_) SDL_CloseAudioDevice(deviceId_);
    if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    platform::DebugLog* mine = &log_;
    alsaLog.compare_exchange_strong(mine, nullptr);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SdlAudioDevice::SetVolumes() {
    // The music sits under the effects.
    for (auto& [name, p] : players_)
        mixer_.SetVolume(p->channel(),
                         name == "BgMusicSource" ? ChannelMixer::kFullVolume * 55 / 100 : ChannelMixer::kFullVolume);
}

platform::AudioPlayer* SdlAudioDevice::CreatePlayer(const std::string& name) {
    auto it = players_.find(name);
    if (it != players_.end()) return it->second.get();
    const int channel = static_cast<int>(players_.size());
    auto p = std::make_unique<SdlAudioPlayer>(*this, name, channel);
    SdlAudioPlayer* raw = p.get();
    players_.emplace(name, std::move(p));
    if (open_) {
        SDL_LockAudioDevice(deviceId_);
        if (mixer_.channels() < static_cast<int>(players_.size())) mixer_.Resize(static_cast<int>(players_.size()));
        SetVolumes();
        SDL_UnlockAudioDevice(deviceId_);
    }
    return raw;
}

SdlAudioPlayer* SdlAudioDevice::Player(const std::string& name) const {
    auto it = players_.find(name);
    return it == players_.end() ? nullptr : it->second.get();
}

bool SdlAudioDevice::Open() {
    if (tried_) return open_;
    tried_ = true;
    RouteAlsaErrors(log_);
    auto silent = [&](const std::string& why) {
        silent_ = true;
        for (auto& [name, p] : players_) p->pending_ = false;
        log_.LogError("no sound device (" + why + "): the game runs silent");
        // Without a device the audio subsystem would only keep a thread looking for one.
        if (ownsAudioInit_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsAudioInit_ = false;
        }
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
        ownsAudioInit_ = true;
    }
    // The clips are made in the stream's own format: SDL converts if the device differs.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    mixer_.Resize(static_cast<int>(std::max<size_t>(players_.size(), 4)));
    SetVolumes();
    deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (deviceId_ == 0) return silent(SDL_GetError());
    open_ = true;
    // The music is the long one: it is made beside the game while the short clips are made here.
#if defined(__EMSCRIPTEN__)
    // The browser build has no threads: the music is made when it is first asked for.
#else
    musicThread_ = std::thread([this] { musicSamples_ = art::SoundSynth::Music(kRate); });
#endif
    for (const char* name : {"click", "card", "deal"}) clips_[name] = art::SoundSynth::Clip(name, kRate);
    SDL_PauseAudioDevice(deviceId_, 0);
    log_.Log("sound device open");
    for (auto& [name, p] : players_)
        if (p->pending_) p->Start();
    return true;
}

const std::vector<int16_t>* SdlAudioDevice::Samples(const std::string& clip) {
    if (!open_) return nullptr;
    if (clip == "music" && !musicReady_) {
#if defined(__EMSCRIPTEN__)
        musicSamples_ = art::SoundSynth::Music(kRate);
#else
        if (musicThread_.joinable()) musicThread_.join();
#endif
        // A map keeps each clip in place as others are added: a playing clip never moves.
        clips_["music"] = std::move(musicSamples_);
        musicReady_ = true;
    }
    auto it = clips_.find(clip);
    if (it == clips_.end() || it->second.empty()) return nullptr;
    return &it->second;
}

}  // namespace desktop
