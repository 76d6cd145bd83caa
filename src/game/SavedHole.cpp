#include "game/SavedHole.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "game/RandomnessScript.h"
#include "game/StoredKeys.h"
#include "platform/DebugLog.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace quillory {

namespace {

constexpr const char* kHeader = "quillory saved hole";

// FNV-1a, 64 bits: enough to tell a record that was edited or cut short from one this build wrote.
uint64_t Checksum(const std::string& text) {
    uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

void Line(std::string& out, const char* name, const std::vector<int>& values) {
    out += name;
    for (const int v : values) out += ' ' + std::to_string(v);
    out += '\n';
}

void Line(std::string& out, const char* name, int64_t value) {
    out += name;
    out += ' ' + std::to_string(value);
    out += '\n';
}

// Reads the record line by line, each line a name and its values, in the order written.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // The next line's values when it carries `name`; false (with why) otherwise.
    bool Next(const std::string& name, std::vector<int64_t>& values, std::string& why) {
        values.clear();
        const size_t end = text_.find('\n', at_);
        if (end == std::string::npos) {
            why = "the record ends before its " + name + " line";
            return false;
        }
        const std::string line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (line.compare(0, name.size(), name) != 0 || (line.size() > name.size() && line[name.size()] != ' ')) {
            why = "the " + name + " line is missing";
            return false;
        }
        size_t pos = name.size();
        while (pos < line.size()) {
            ++pos;  // the blank before each value
            const size_t stop = std::min(line.find(' ', pos), line.size());
            int64_t value = 0;
            const auto [ptr, ec] = std::from_chars(line.data() + pos, line.data() + stop, value);
            if (ec != std::errc() || ptr != line.data() + stop || stop == pos) {
                why = "the " + name + " line holds something other than numbers";
                return false;
            }
            values.push_back(value);
            pos = stop;
        }
        return true;
    }

    // One number in [min, max] on a line of its own.
    bool Number(const std::string& name, int64_t min, int64_t max, int32_t& out, std::string& why) {
        std::vector<int64_t> values;
        if (!Next(name, values, why)) return false;
        if (values.size() != 1 || values[0] < min || values[0] > max) {
            why = "the " + name + " is out of range";
            return false;
        }
        out = static_cast<int32_t>(values[0]);
        return true;
    }

    // Card indexes (0..51) on a line.
    bool Cards(const std::string& name, std::vector<int>& out, std::string& why) {
        std::vector<int64_t> values;
        if (!Next(name, values, why)) return false;
        out.clear();
        for (const int64_t v : values) {
            if (v < 0 || v >= SavedHole::kCards) {
                why = "the " + name + " holds a card that is not in the deal";
                return false;
            }
            out.push_back(static_cast<int>(v));
        }
        return true;
    }

    // The rest of the next line, which must carry `name`.
    bool Text(const std::string& name, std::string& out, std::string& why) {
        const size_t end = text_.find('\n', at_);
        const std::string prefix = name + ' ';
        if (end == std::string::npos || text_.compare(at_, prefix.size(), prefix) != 0) {
            why = "the " + name + " line is missing";
            return false;
        }
        out = text_.substr(at_ + prefix.size(), end - at_ - prefix.size());
        at_ = end + 1;
        return true;
    }

private:
    const std::string& text_;
    size_t at_ = 0;
};

// Whether the piles are a table the rules can reach from the deal: a column only ever loses its top
// card, so it holds the first cards dealt to it; the stock gives its front and takes back only the
// card it last gave, so it is the last cards of the deal in order; every other card is on the waste.
std::string CheckPiles(const SavedHole& h) {
    std::vector<int> seen(SavedHole::kCards, 0);
    for (int c = 0; c < SavedHole::kColumns; ++c) {
        const auto& column = h.columns[static_cast<size_t>(c)];
        for (size_t k = 0; k < column.size(); ++k) {
            if (column[k] != c + static_cast<int>(k) * SavedHole::kColumns || column[k] >= SavedHole::kDealtToColumns)
                return "column " + std::to_string(c) + " holds cards it was not dealt";
            ++seen[static_cast<size_t>(column[k])];
        }
    }
    const int stockStart = SavedHole::kCards - static_cast<int>(h.stock.size());
    if (stockStart < SavedHole::kDealtToColumns) return "the stock holds dealt cards";
    for (size_t k = 0; k < h.stock.size(); ++k) {
        if (h.stock[k] != stockStart + static_cast<int>(k)) return "the stock is out of order";
        ++seen[static_cast<size_t>(h.stock[k])];
    }
    for (const int card : h.waste) ++seen[static_cast<size_t>(card)];
    for (int card = 0; card < SavedHole::kCards; ++card)
        if (seen[static_cast<size_t>(card)] != 1)
            return "card " + std::to_string(card) + " lies in " + std::to_string(seen[static_cast<size_t>(card)]) +
                   " piles";
    // The opening draw gives the waste its first card, the first of the stock; a drawn card is taken
    // back only while it is the waste's top and the card before the stock's front.
    if (!h.waste.empty() && h.waste.front() != SavedHole::kDealtToColumns)
        return "the waste does not start with the opening draw";
    if (h.waste.empty() && (h.stock.size() != SavedHole::kCards - SavedHole::kDealtToColumns || h.undoDraw))
        return "a table before its opening draw has been played";
    if (h.undoDraw && (h.waste.size() < 2 || h.waste.back() != stockStart - 1))
        return "the undo record is not the last draw";
    return "";
}

}  // namespace

void SavedHole::LayOutDeal() {
    stock.clear();
    waste.clear();
    for (auto& column : columns) column.clear();
    for (int card = 0; card < kDealtToColumns; ++card) columns[static_cast<size_t>(card % kColumns)].push_back(card);
    for (int card = kDealtToColumns; card < kCards; ++card) stock.push_back(card);
    undoDraw = false;
}

std::string SavedHole::Faces() const {
    std::string faces(kCards, '0');
    for (const int card : waste)
        if (card >= 0 && card < kCards) faces[static_cast<size_t>(card)] = '1';
    for (const auto& column : columns)
        if (!column.empty() && column.back() >= 0 && column.back() < kCards)
            faces[static_cast<size_t>(column.back())] = '1';
    return faces;
}

std::string EncodeSavedHole(const SavedHole& h) {
    std::string out = std::string(kHeader) + ' ' + std::to_string(SavedHole::kVersion) + '\n';
    Line(out, "seed", h.seed);
    Line(out, "mode", h.mode);
    Line(out, "composition", h.composition);
    Line(out, "course", h.courseHoles);
    Line(out, "hole", h.hole);
    Line(out, "deck", h.deck);
    Line(out, "stock", h.stock);
    Line(out, "waste", h.waste);
    for (int c = 0; c < SavedHole::kColumns; ++c)
        Line(out, ("column" + std::to_string(c)).c_str(), h.columns[static_cast<size_t>(c)]);
    out += "faces " + h.Faces() + '\n';
    Line(out, "moves", h.moves);
    Line(out, "clock", h.clock);
    Line(out, "undo", h.undoDraw ? 1 : 0);
    return SealSavedHole(out);
}

std::string SealSavedHole(const std::string& body) { return body + "check " + Hex(Checksum(body)) + '\n'; }

std::optional<SavedHole> DecodeSavedHole(const std::string& record, std::string& why) {
    why.clear();
    // The checksum first: whatever else is wrong with an edited or cut record, this says so plainly.
    const size_t check = record.rfind("\ncheck ");
    if (check == std::string::npos || record.back() != '\n') {
        why = "the record is cut short";
        return std::nullopt;
    }
    const std::string body = record.substr(0, check + 1);
    if (SealSavedHole(body) != record) {
        why = "the record's checksum does not match";
        return std::nullopt;
    }
    const std::string header = std::string(kHeader) + ' ';
    if (body.compare(0, header.size(), header) != 0) {
        why = "the record is not a saved hole";
        return std::nullopt;
    }
    Reader in(body);
    std::vector<int64_t> values;
    SavedHole h;
    int32_t version = 0;
    if (!in.Number(kHeader, 0, std::numeric_limits<int32_t>::max(), version, why)) return std::nullopt;
    if (version != SavedHole::kVersion) {
        why = "the record is of version " + std::to_string(version) + ", this build reads " +
              std::to_string(SavedHole::kVersion);
        return std::nullopt;
    }
    int32_t undo = 0;
    if (!in.Number("seed", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), h.seed, why) ||
        !in.Number("mode", 1, 2, h.mode, why) || !in.Number("composition", 0, 2, h.composition, why) ||
        !in.Number("course", 9, 18, h.courseHoles, why) || !in.Number("hole", 0, keys::kMaxHoles - 1, h.hole, why) ||
        !in.Next("deck", values, why))
        return std::nullopt;
    if ((h.courseHoles != 9 && h.courseHoles != 18) || h.hole >= h.courseHoles) {
        why = "the hole is not one of its course";
        return std::nullopt;
    }
    for (const int64_t v : values) h.deck.push_back(v >= 0 && v <= RandomnessScript::kJoker ? static_cast<int>(v) : -1);
    if (!in.Cards("stock", h.stock, why) || !in.Cards("waste", h.waste, why)) return std::nullopt;
    for (int c = 0; c < SavedHole::kColumns; ++c)
        if (!in.Cards("column" + std::to_string(c), h.columns[static_cast<size_t>(c)], why)) return std::nullopt;
    std::string faces;
    if (!in.Text("faces", faces, why) || !in.Number("moves", 0, keys::kMaxMoves, h.moves, why) ||
        !in.Number("clock", 0, keys::kMaxSeconds, h.clock, why) || !in.Number("undo", 0, 1, undo, why))
        return std::nullopt;
    h.undoDraw = undo == 1;

    // The replay check: the seed and composition deal exactly this card order.
    platform::Random random;
    std::vector<int> dealt = RandomnessScript::ShuffledDeckValues(random, h.seed, h.composition);
    dealt.resize(SavedHole::kCards, RandomnessScript::kJoker);
    if (h.deck != dealt) {
        why = "the card order is not the deal of its seed";
        return std::nullopt;
    }
    why = CheckPiles(h);
    if (!why.empty()) return std::nullopt;
    if (faces != h.Faces()) {
        why = "the faces are not those of its piles";
        return std::nullopt;
    }
    return h;
}

std::optional<SavedHole> LoadSavedHole(platform::Preferences& prefs, std::string& why) {
    why.clear();
    const std::string record = prefs.GetRecord(platform::Preferences::Record::SavedHole);
    // A course chosen but not yet begun has no hole in play: its first deal replaces the record.
    if (record.empty() || keys::IsNewGame.Read(prefs) == 1) return std::nullopt;
    std::optional<SavedHole> hole = DecodeSavedHole(record, why);
    if (!hole) return std::nullopt;
    // The record and the course's integers are written together; apart, one of them was changed.
    if (hole->hole != keys::CurrHoles.ReadChecked(prefs) || hole->courseHoles != keys::TotalHoles.ReadChecked(prefs) ||
        hole->mode != keys::LastMode.ReadChecked(prefs) || hole->composition != keys::currGame.ReadChecked(prefs)) {
        why = "the record is of another hole or course than the one stored";
        return std::nullopt;
    }
    if (hole->moves != keys::CurrMoves.ReadChecked(prefs)) {
        why = "the record's move counter is not the one stored";
        return std::nullopt;
    }
    return hole;
}

std::string SetAsideUnusableSavedHole(platform::Preferences& prefs, platform::DebugLog& log) {
    std::string why;
    if (LoadSavedHole(prefs, why) || why.empty()) return std::string();
    {
        platform::WriteGroup setAside(prefs);
        prefs.SetRecord(platform::Preferences::Record::SetAsideHole,
                        prefs.GetRecord(platform::Preferences::Record::SavedHole));
        prefs.SetRecord(platform::Preferences::Record::SavedHole, std::string());
    }
    log.LogError("Saved hole set aside: " + why);
    return kSavedHoleSetAsideNotice;
}

}  // namespace quillory
