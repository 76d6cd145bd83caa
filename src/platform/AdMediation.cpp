#include "platform/AdMediation.h"

namespace platform {

// Text forms in the shape the mediation SDK prints its objects.
std::string AdInfo::ToString() const {
    return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName +
           ", instanceId: " + instanceId + ", auctionId: " + auctionId;
}

std::string AdError::ToString() const { return "code: " + std::to_string(code) + ", description: " + description; }

std::string AdPlacement::ToString() const {
    return "placement name: " + placementName + ", reward name: " + rewardName +
           ", reward amount: " + std::to_string(rewardAmount);
}

}  // namespace platform
