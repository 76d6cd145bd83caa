#pragma once
#include <string>
#include <vector>

#include "platform/AdMediation.h"
#include "platform/Analytics.h"

namespace quillory {

// Every analytics event the game sends, in one place. Only "ad_impression" has parameters.
namespace AnalyticsEvents {

inline constexpr const char* kGameStart = "game_start";
inline constexpr const char* kGameEnd = "game_end";
inline constexpr const char* kCardDraw = "card_draw";
inline constexpr const char* kMoveMade = "move_made";
inline constexpr const char* kHintRequested = "hint_requested";
inline constexpr const char* kUndoAction = "undo_action";
inline constexpr const char* kAdClick = "ad_click";
inline constexpr const char* kAdReward = "ad_reward";
inline constexpr const char* kRewardedGranted = "rewarded_granted";
inline constexpr const char* kAdImpression = "ad_impression";

// All ten, in catalogue order.
const std::vector<std::string>& All();

// The six parameters of "ad_impression", in their fixed order; the revenue reads 0 when absent
// (the ad manager sends nothing in that case).
std::vector<platform::AnalyticsParameter> AdImpressionParameters(const platform::ImpressionData& data);

// The on-screen ad log line that follows a sent "ad_impression".
std::string AdImpressionLogLine(const platform::ImpressionData& data);

// A double in its shortest round-trip decimal form ("0", "0.0125", "1E-05").
std::string FormatNumber(double value);

}  // namespace AnalyticsEvents
}  // namespace quillory
