#pragma once
#include <string>
#include <vector>

#include "script/JsonWriter.h"

namespace headless {

using script::JsonWriter;

class HeadlessApp;

// The state of the app as one JSON document on one line. An empty section name dumps every
// section; an unknown one returns an empty string.
std::string Dump(HeadlessApp& app, const std::string& section = "");
std::vector<std::string> DumpSectionNames();

// Sections, each written as the value of its key. Each subsystem keeps its own in its own file.
void DumpScene(JsonWriter& w, HeadlessApp& app);        // the scene tree
void DumpFocus(JsonWriter& w, HeadlessApp& app);        // the keyboard focus and what the keys reach
void DumpRecordings(JsonWriter& w, HeadlessApp& app);   // sounds, vibrations, addresses, SDK calls...
void DumpPanels(JsonWriter& w, HeadlessApp& app);       // every panel: shown or not
void DumpGame(JsonWriter& w, HeadlessApp& app);         // controller flags, clock, header texts, undo
void DumpDeck(JsonWriter& w, HeadlessApp& app);         // stock, waste pile, columns
void DumpCards(JsonWriter& w, HeadlessApp& app);        // every card of the deal
void DumpScreens(JsonWriter& w, HeadlessApp& app);      // texts and marks of the screens, gesture, reminder
void DumpAds(JsonWriter& w, HeadlessApp& app);          // ad manager state and on-screen log
void DumpAnalytics(JsonWriter& w, HeadlessApp& app);    // analytics events with their parameters
void DumpLeaderboard(JsonWriter& w, HeadlessApp& app);  // sign-in and score-request queue

}  // namespace headless
