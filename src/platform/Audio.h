#pragma once
#include <string>

namespace platform {

// One player of one sound at a time; a new Play restarts it from the beginning.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void SetClip(const std::string& clip) = 0;
    virtual const std::string& Clip() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

// Makes the players; it owns them and outlives the scene.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioPlayer* CreatePlayer(const std::string& name) = 0;
};

}  // namespace platform
