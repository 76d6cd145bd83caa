/*
 * Supplies the catalogue of event names and the two renderings of an ad impression: typed
 * parameters for the analytics call and a text line for the ad log. Both read the same fields and
 * take an absent revenue as 0, so a change to one belongs in the other. The parameter keeps the
 * raw double, while the log line passes it through FormatNumber.
 */
#include "ads/AnalyticsEvents.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillory {
namespace AnalyticsEvents {

const std::vector<std::string>& All() {
    static const std::vector<std::string> names = {kGameStart,  kGameEnd, kCardDraw, kMoveMade,        kHintRequested,
                                                   kUndoAction, kAdClick, kAdReward, kRewardedGranted, kAdImpression};
    return names;
}

std::vector<platform::AnalyticsParameter> AdImpressionParameters(const platform::ImpressionData& data) {
    return {
        {"ad_platform", std::string("ironSource")},
        {"ad_source", data.adNetwork},
        {"ad_unit_name", data.adUnit},
        {"ad_format", data.instanceName},
        {"currency", std::string("USD")},
        {"value", data.revenue.value_or(0.0)},
    };
}

std::string AdImpressionLogLine(const platform::ImpressionData& data) {
    return "ad_impression: ad_platform: ironSource; ad_source: " + data.adNetwork + " ad_unit_name: " + data.adUnit +
           " ad_format: " + data.instanceName + " currency: USD" +
           " value: " + FormatNumber(data.revenue.value_or(0.0));
}

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // The fewest significant digits that read back as the same double.
    char buf[40];
    // 17 significant digits are enough to round-trip a double, so the loop ends with an exact
    // text. For 0.0125, one and two digits read back as other values and three give "0.0125".
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    std::string out(buf);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

}  // namespace AnalyticsEvents
}  // namespace quillory
