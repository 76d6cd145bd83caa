#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "platform/AdMediation.h"

namespace quillory {

// The one component through which the game talks to the ad-mediation SDK: start-up, the
// interstitial, banner and rewarded-video operations, the SDK callbacks, the test mode and the
// on-screen ad log.
class AdManagerScript : public engine::Component {
public:
    // The on-screen log keeps this many lines, dropping the oldest, so a long run stays bounded.
    static constexpr int kMaxLogLines = 1000;
    // The line objects that show it: as many as the view can show at once (and a line to spare
    // at each edge), made once and given the texts of the lines in view.
    int LogLineObjects() const { return static_cast<int>(logPool_.size()); }

    // The app key is a secret of the maker's account: it goes to the SDK and nowhere else.
    AdManagerScript(std::string appKey, std::string liveInterstitialId);
    const char* TypeName() const override { return "AdManagerScript"; }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowAd();
    void LoadAd();
    void LoadInterstitial();
    void ShowInterstitial();
    // The hole start that follows (in the same frame) resumes a course the player had left: it
    // asks for an interstitial as always and the SDK answers that none is ready.
    void SkipNextInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowRewardedVideo();
    bool IsRewardedAdAvailable() const;
    void RemoveADS();

    // Test mode and on-screen log.
    void ISTest();
    void OnToggleValueChanged(bool isOn);
    void Inter();
    void InterStatic();
    void AddLog(const std::string& message);
    void ClearLogs();

    // For dumps and tests: fields the game itself never reads.
    int ShowCount() const { return showCount; }
    bool IsTestMode() const { return isTestMode; }
    const std::string& InterTest() const { return interTest; }
    const std::string& InterDef() const { return interDef; }
    // The texts of the on-screen log lines, oldest first.
    std::vector<std::string> LogLines() const;

    static AdManagerScript* instance;

    bool isADSRemoved = false;
    engine::Ref<engine::Toggle> tgl;
    engine::Ref<engine::Text> textUp;
    std::string currentInter;
    engine::Ref<engine::ScrollView> scrollRect;
    std::string LogTemplate;  // name of the registered log-line template; the copy carries a Text
    engine::Ref<engine::SceneObject> ContentForLogs;

private:
    void UpdateAdUnits();
    // The "Show ads" setting is off: no interstitial or banner is asked of the SDK.
    bool AdsSwitchedOff() const;
    void Subscribe();
    platform::AdMediation* Sdk() const;
    void Debug(const std::string& message) const;
    // A debug line and an on-screen line naming the callback and the objects it carries.
    void Line(const std::string& text);
    void Analytics(const char* eventName) const;

    void SdkInitializationCompletedEvent();
    void ImpressionDataReadyEvent(const std::optional<platform::ImpressionData>& impressionData);
    void RewardedVideoOnAdOpenedEvent(const std::optional<platform::AdInfo>& adInfo);
    void RewardedVideoOnAdClosedEvent(const std::optional<platform::AdInfo>& adInfo);
    void RewardedVideoOnAdAvailable(const std::optional<platform::AdInfo>& adInfo);
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoOnAdShowFailedEvent(const std::optional<platform::AdError>& error,
                                          const std::optional<platform::AdInfo>& adInfo);
    void RewardedVideoOnAdRewardedEvent(const std::optional<platform::AdPlacement>& placement,
                                        const std::optional<platform::AdInfo>& adInfo);
    void RewardedVideoOnAdClickedEvent(const std::optional<platform::AdPlacement>& placement,
                                       const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdReadyEvent(const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdLoadFailed(const std::optional<platform::AdError>& error);
    void InterstitialOnAdOpenedEvent(const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdClickedEvent(const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdShowSucceededEvent(const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdShowFailedEvent(const std::optional<platform::AdError>& error,
                                         const std::optional<platform::AdInfo>& adInfo);
    void InterstitialOnAdClosedEvent(const std::optional<platform::AdInfo>& adInfo);
    void BannerOnAdLoadedEvent(const std::optional<platform::AdInfo>& adInfo);
    void BannerOnAdLoadFailedEvent(const std::optional<platform::AdError>& error);
    void BannerOnAdClickedEvent(const std::optional<platform::AdInfo>& adInfo);
    void BannerOnAdScreenPresentedEvent(const std::optional<platform::AdInfo>& adInfo);
    void BannerOnAdScreenDismissedEvent(const std::optional<platform::AdInfo>& adInfo);
    void BannerOnAdLeftApplicationEvent(const std::optional<platform::AdInfo>& adInfo);

    int showCount = 0;
    bool isTestMode = false;
    const std::string interTest;
    const std::string interDef;
    const std::string _appKey;
    bool registered_ = false;

    // The on-screen log: its texts, oldest first, and the line objects showing those in view.
    void MakeLogPool();
    void ShowLogLines();
    std::deque<std::string> logTexts_;
    std::vector<engine::Ref<engine::SceneObject>> logPool_;
    double shownPosition_ = -1;  // the scroll position the pool was filled for
};

}  // namespace quillory
