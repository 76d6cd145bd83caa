#include "backends/desktop/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
    std::string message = std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + " " + (function ? function : "") + ": " + text;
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
    Mix_Chunk* chunk = device_.Chunk(clip_);
    if (!chunk) {
        device_.log_.Log("sound: " + name_ + " has no clip \"" + clip_ + "\" to play");
        return;
    }
    Mix_HaltChannel(channel_);
    Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0);
    // Nothing else tells what is heard: the debug log says it.
    device_.log_.Log("sound: " + name_ + " plays " + clip_ + (loop_ ? " (looping)" : ""));
}

void SdlAudioPlayer::Stop() {
    pending_ = false;
    if (!device_.IsOpen()) return;
    // Only a looping player's stop is news; an effect ends on its own.
    if (loop_ && Mix_Playing(channel_)) device_.log_.Log("sound: " + name_ + " stops " + clip_);
    Mix_HaltChannel(channel_);
}

bool SdlAudioPlayer::IsPlaying() const {
    if (!device_.IsOpen()) return pending_;
    return Mix_Playing(channel_) != 0;
}

SdlAudioDevice::SdlAudioDevice(platform::DebugLog& log) : log_(log) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (musicThread_.joinable()) musicThread_.join();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_)
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
    }
    if (ownsAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    platform::DebugLog* mine = &log_;
    alsaLog.compare_exchange_strong(mine, nullptr);
}

platform::AudioPlayer* SdlAudioDevice::CreatePlayer(const std::string& name) {
    auto it = players_.find(name);
    if (it != players_.end()) return it->second.get();
    const int channel = static_cast<int>(players_.size());
    auto p = std::make_unique<SdlAudioPlayer>(*this, name, channel);
    SdlAudioPlayer* raw = p.get();
    players_.emplace(name, std::move(p));
    if (open_) {
        Mix_AllocateChannels(static_cast<int>(players_.size()));
        Mix_Volume(channel, name == "BgMusicSource" ? MIX_MAX_VOLUME * 55 / 100 : MIX_MAX_VOLUME);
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
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return silent(Mix_GetError());
    open_ = true;
    // The music is the long one: it is made beside the game while the short clips are made here.
    musicThread_ = std::thread([this] { musicSamples_ = art::SoundSynth::Music(kRate); });
    for (const char* name : {"click", "card", "deal"}) {
        Clip& c = clips_[name];
        c.samples = art::SoundSynth::Clip(name, kRate);
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
    }
    Mix_AllocateChannels(static_cast<int>(std::max<size_t>(players_.size(), 4)));
    for (auto& [name, p] : players_) Mix_Volume(p->channel(), name == "BgMusicSource" ? MIX_MAX_VOLUME * 55 / 100 : MIX_MAX_VOLUME);
    log_.Log("sound device open");
    for (auto& [name, p] : players_)
        if (p->pending_) p->Start();
    return true;
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& clip) {
    if (!open_) return nullptr;
    if (clip == "music" && !musicReady_) {
        if (musicThread_.joinable()) musicThread_.join();
        Clip& c = clips_["music"];
        c.samples = std::move(musicSamples_);
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
        musicReady_ = true;
    }
    auto it = clips_.find(clip);
    if (it == clips_.end() || !it->second.chunk) return nullptr;
    return it->second.chunk;
}

}  // namespace desktop
