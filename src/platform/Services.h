#pragma once
#include "platform/AdMediation.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DebugLog.h"
#include "platform/GameServices.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Vibration.h"

namespace platform {

// Everything the game reaches the outside through. The back end owns the implementations and
// keeps them alive longer than the scene; the scene holds a pointer to this.
struct Services {
    Preferences* prefs = nullptr;
    Random* random = nullptr;
    AudioDevice* audio = nullptr;
    Vibration* vibration = nullptr;
    Application* app = nullptr;
    DebugLog* log = nullptr;
    AdMediation* ads = nullptr;
    Analytics* analytics = nullptr;
    GameServices* gameServices = nullptr;
    Notifications* notifications = nullptr;
};

}  // namespace platform
