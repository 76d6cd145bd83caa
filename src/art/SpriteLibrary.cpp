/*
 * Turns a sprite's string id into a drawing. Build compares the id with the numbered prefixes and
 * the fixed names, then hands the size on to the art class that paints it. ParseFace is the shared
 * reader for face ids, and Group, Known and Build each try it before the other forms. Known,
 * AllIds and Build carry separate lists of the ids, so a new sprite has to be entered in all three
 * or they disagree. Numbers are checked here only for their form, not for their range.
 */
#include "art/SpriteLibrary.h"

#include <cstdlib>

#include "art/CardBackArt.h"
#include "art/CardLayerArt.h"
#include "art/EndArt.h"
#include "art/TableArt.h"

namespace art {

namespace {
// Writes `rest` only on a match, so a failed test leaves the caller's string as it was. With
// prefix "icon/", "icon/x" gives "x". An id shorter than the prefix compares unequal, so substr is
// reached only when the whole prefix is present.
bool StartsWith(const std::string& s, const char* prefix, std::string& rest) {
    const std::string p(prefix);
    if (s.compare(0, p.size(), p) != 0) return false;
    rest = s.substr(p.size());
    return true;
}

// A whole non-negative decimal number, at most six digits.
bool ParseIndex(const std::string& s, int& out) {
    // Six digits cap the value at 999999, which keeps atoi from overflowing an int. The empty
    // string is refused here because the digit loop would let it through.
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // Leading zeros are accepted, so "007" reads as 7 and several spellings can name one number.
    out = std::atoi(s.c_str());
    return true;
}
}  // namespace

// Splits at the first slash after the prefix; a second slash ends up in the value part and fails
// the digit test. The set is stored before the value is read, so a bad value such as "1/x" returns
// false with `set` already changed to 1. Use the outputs only after a true result.
bool SpriteLibrary::ParseFace(const std::string& id, int& set, int& value) {
    std::string rest;
    if (!StartsWith(id, content::kFacePrefix, rest)) return false;
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    return ParseIndex(rest.substr(0, slash), set) && ParseIndex(rest.substr(slash + 1), value);
}

// A face's group is rebuilt from the parsed number, so "02" and "2" share a group. Backs and
// backgrounds are grouped by prefix alone, without checking that a number follows.
std::string SpriteLibrary::Group(const std::string& id) {
    int set = 0, value = 0;
    if (ParseFace(id, set, value)) return content::kFacePrefix + std::to_string(set);
    std::string rest;
    if (StartsWith(id, content::kBackPrefix, rest)) return "back";
    if (StartsWith(id, content::kBackgroundPrefix, rest)) return "bg";
    return id;
}

// Tests the form of an id without drawing it. A large number such as "ad/theme/999" still counts
// as known.
bool SpriteLibrary::Known(const std::string& id) {
    int a = 0, b = 0;
    if (ParseFace(id, a, b)) return true;
    std::string rest;
    if (StartsWith(id, content::kBackPrefix, rest) || StartsWith(id, content::kBackgroundPrefix, rest))
        return ParseIndex(rest, a);
    if (StartsWith(id, "icon/", rest)) return IconArt::Has(rest);
    // The tests stop at the first match, so `rest` holds what follows the prefix that matched.
    if (StartsWith(id, "ad/theme/", rest) || StartsWith(id, "ad/faces/", rest) || StartsWith(id, "ad/back/", rest))
        return ParseIndex(rest, a);
    static const char* fixed[] = {"card/shadow",   "card/base",         "card/glow",   "end/win",   "end/lost",
                                  "end/turn",      "ad/daily",          "ad/rewarded", "ad/banner", "ui/panel",
                                  "ui/button",     "ui/button_primary", "ui/pill",     "ui/circle", "ui/toggle_on",
                                  "ui/toggle_off", "ui/logo",           "ui/icon",     "ad/stats",  "ui/focus"};
    for (const char* f : fixed)
        if (id == f) return true;
    return false;
}

// The numbered ids come from the content counts, so a new set, back or theme appears here without
// an edit; the fixed names are listed by hand.
std::vector<std::string> SpriteLibrary::AllIds() {
    std::vector<std::string> ids;
    for (int s = 0; s < content::kFaceSetCount; ++s)
        for (int v = 0; v < content::kFacesPerSet; ++v) ids.push_back(content::FaceSprite(s, v));
    for (int b = 0; b < content::kBackCount; ++b) ids.push_back(content::BackSprite(b));
    for (int t = 0; t < content::kThemeCount; ++t) ids.push_back(content::BackgroundSprite(t));
    for (const char* f : {"card/shadow", "card/base", "card/glow"}) ids.push_back(f);
    for (int t = 0; t < content::kThemeCount; ++t) ids.push_back("ad/theme/" + std::to_string(t));
    for (int s = 0; s < content::kFaceSetCount; ++s) ids.push_back("ad/faces/" + std::to_string(s));
    for (int b = 0; b < content::kBackCount; ++b) ids.push_back("ad/back/" + std::to_string(b));
    for (const std::string& n : IconArt::Names()) ids.push_back("icon/" + n);
    for (const char* f : {"end/win", "end/lost", "end/turn", "ad/daily", "ad/stats", "ad/rewarded", "ad/banner",
                          "ui/panel", "ui/button", "ui/button_primary", "ui/pill", "ui/circle", "ui/toggle_on",
                          "ui/toggle_off", "ui/logo", "ui/icon", "ui/focus"})
        ids.push_back(f);
    return ids;
}

// A size of zero or less gives an empty bitmap before the id is looked at. `scale` goes only to
// the advertisement and interface drawings; the others work from width and height alone.
Bitmap SpriteLibrary::Build(const std::string& id, int width, int height, float scale) const {
    if (width <= 0 || height <= 0) return {};
    int set = 0, value = 0;
    if (ParseFace(id, set, value)) return faces_.Face(set, value, width, height);
    std::string rest;
    int index = 0;
    // Once a numbered prefix matches, the answer is final: a malformed number gives an empty
    // bitmap and no later test is tried.
    if (StartsWith(id, content::kBackPrefix, rest))
        return ParseIndex(rest, index) ? CardBackArt::Back(index, width, height) : Bitmap{};
    if (StartsWith(id, content::kBackgroundPrefix, rest))
        return ParseIndex(rest, index) ? TableArt::Background(index, width, height) : Bitmap{};
    if (StartsWith(id, "icon/", rest)) return icons_.Icon(rest, width, height);
    if (id == "card/shadow") return CardLayerArt::Shadow(width, height);
    if (id == "card/base") return CardLayerArt::Base(width, height);
    if (id == "card/glow") return CardLayerArt::Glow(width, height);
    if (id == "end/win") return EndArt::Win(width, height);
    if (id == "end/lost") return EndArt::Lost(width, height);
    if (id == "end/turn") return EndArt::Turn(width, height);
    if (StartsWith(id, "ad/theme/", rest))
        return ParseIndex(rest, index) ? ads_.Interstitial(AdArt::Promo::Theme, index, width, height, scale) : Bitmap{};
    if (StartsWith(id, "ad/faces/", rest))
        return ParseIndex(rest, index) ? ads_.Interstitial(AdArt::Promo::FaceSet, index, width, height, scale)
                                       : Bitmap{};
    if (StartsWith(id, "ad/back/", rest))
        return ParseIndex(rest, index) ? ads_.Interstitial(AdArt::Promo::Back, index, width, height, scale) : Bitmap{};
    // These two promos carry no number in their ids, so 0 is passed as the index.
    if (id == "ad/daily") return ads_.Interstitial(AdArt::Promo::Daily, 0, width, height, scale);
    if (id == "ad/stats") return ads_.Interstitial(AdArt::Promo::Statistics, 0, width, height, scale);
    if (id == "ad/rewarded") return ads_.Rewarded(width, height, scale);
    if (id == "ad/banner") return ads_.Banner(width, height, scale);
    if (id == "ui/panel") return UiArt::Panel(width, height, scale);
    if (id == "ui/button") return UiArt::Button(width, height, scale, false);
    if (id == "ui/button_primary") return UiArt::Button(width, height, scale, true);
    if (id == "ui/pill") return UiArt::Pill(width, height, scale);
    if (id == "ui/circle") return UiArt::Circle(width, height, scale);
    if (id == "ui/toggle_on") return UiArt::Toggle(width, height, scale, true);
    if (id == "ui/toggle_off") return UiArt::Toggle(width, height, scale, false);
    if (id == "ui/focus") return UiArt::FocusRing(width, height, scale);
    if (id == "ui/logo") return ui_.Logo(width, height, scale);
    if (id == "ui/icon") return ui_.AppIcon(width, height);
    return {};
}

}  // namespace art
