#pragma once
#include "platform/wiring/WiringContext.h"

namespace quillory {

// Builds the whole scene into ctx.scene (not yet loaded): the canvas and its layers, then every
// subsystem's part, then the references between the parts and the button bindings. Throws
// engine::SceneBuildError when a button or toggle names an operation no part registered.
void BuildScene(WiringContext& ctx);

// Each subsystem's part, in the order BuildScene calls them.
void BuildAds(WiringContext& ctx);      // ad manager, analytics glue, leaderboard glue, ad test panel
void BuildGame(WiringContext& ctx);     // game panel, cards, table, restart popup, sound, panel switcher
void BuildScreens(WiringContext& ctx);  // every other panel, the reminder and the gesture
void LinkAds(WiringContext& ctx);
void LinkGame(WiringContext& ctx);
void LinkScreens(WiringContext& ctx);
void BuildSaveNotices(WiringContext& ctx);  // the store's notice on the home screen, the save toast

}  // namespace quillory
