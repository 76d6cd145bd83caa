#pragma once
#include <functional>
#include <optional>
#include <string>

namespace platform {

// What the mediation SDK tells about one loaded or shown ad.
struct AdInfo {
    std::string adUnit;  // "interstitial", "rewarded_video", "banner"
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::string auctionId;
    std::string ToString() const;
};

struct AdError {
    int code = 0;
    std::string description;
    std::string ToString() const;
};

struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    std::string ToString() const;
};

struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    std::string placement;
    std::optional<double> revenue;  // absent when the network gives none
    std::string allData;            // the SDK's full text of the record
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// The callbacks an ad manager subscribes to. Every one arrives on the main thread, at the start
// of a frame. An absent object is passed as nullopt.
struct AdMediationEvents {
    std::function<void()> onSdkInitializationCompleted;
    std::function<void(const std::optional<ImpressionData>&)> onImpressionDataReady;
    std::function<void(const std::optional<AdInfo>&)> onRewardedVideoAdOpened;
    std::function<void(const std::optional<AdInfo>&)> onRewardedVideoAdClosed;
    std::function<void(const std::optional<AdInfo>&)> onRewardedVideoAdAvailable;
    std::function<void()> onRewardedVideoAdUnavailable;
    std::function<void(const std::optional<AdError>&, const std::optional<AdInfo>&)> onRewardedVideoAdShowFailed;
    std::function<void(const std::optional<AdPlacement>&, const std::optional<AdInfo>&)> onRewardedVideoAdRewarded;
    std::function<void(const std::optional<AdPlacement>&, const std::optional<AdInfo>&)> onRewardedVideoAdClicked;
    std::function<void(const std::optional<AdInfo>&)> onInterstitialAdReady;
    std::function<void(const std::optional<AdError>&)> onInterstitialAdLoadFailed;
    std::function<void(const std::optional<AdInfo>&)> onInterstitialAdOpened;
    std::function<void(const std::optional<AdInfo>&)> onInterstitialAdClicked;
    std::function<void(const std::optional<AdInfo>&)> onInterstitialAdShowSucceeded;
    std::function<void(const std::optional<AdError>&, const std::optional<AdInfo>&)> onInterstitialAdShowFailed;
    std::function<void(const std::optional<AdInfo>&)> onInterstitialAdClosed;
    std::function<void(const std::optional<AdInfo>&)> onBannerAdLoaded;
    std::function<void(const std::optional<AdError>&)> onBannerAdLoadFailed;
    std::function<void(const std::optional<AdInfo>&)> onBannerAdClicked;
    std::function<void(const std::optional<AdInfo>&)> onBannerAdScreenPresented;
    std::function<void(const std::optional<AdInfo>&)> onBannerAdScreenDismissed;
    std::function<void(const std::optional<AdInfo>&)> onBannerAdLeftApplication;
};

// The ad-mediation SDK as the ad manager uses it.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void ValidateIntegration() = 0;
    virtual std::string EngineVersion() const = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placementOrId) = 0;
    // The interstitial request that follows in this same frame finds none ready: the player is
    // going back to a course they had left, not starting something new.
    virtual void SkipNextInterstitial() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DestroyBanner() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LaunchTestSuite() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual AdMediationEvents& Events() = 0;
};

}  // namespace platform
