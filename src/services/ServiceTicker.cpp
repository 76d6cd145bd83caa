#include "services/ServiceTicker.h"

#include "engine/Scene.h"

namespace services {

void ServiceTicker::Update(float) {
    if (tick_) tick_(scene()->time());
}

}  // namespace services
