#include "solver/TranspositionTable.h"

namespace solver {

namespace {
uint64_t Pack(uint64_t key, const TranspositionTable::Entry& e) {
    const uint64_t value = static_cast<uint64_t>(e.value + 64) & 0x7f;
    return key | (uint64_t{1} << 52) | (value << 53) | (uint64_t{e.exact ? 1u : 0u} << 60) |
           (static_cast<uint64_t>(e.move & 7) << 61);
}
}  // namespace

TranspositionTable::TranspositionTable(int initialBits, int maxBits)
    : slots_(size_t{1} << initialBits, 0), initialBits_(initialBits), bits_(initialBits), maxBits_(maxBits) {}

void TranspositionTable::Clear() {
    std::vector<uint64_t>(size_t{1} << initialBits_, 0).swap(slots_);
    bits_ = initialBits_;
    count_ = 0;
}

size_t TranspositionTable::Slot(uint64_t key) const {
    return static_cast<size_t>(((key & groupMask_) * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
}

void TranspositionTable::SetGroupBits(int bits) {
    groupBits_ = bits;
    groupMask_ = (uint64_t{1} << bits) - 1;
    // Nothing may sit where the new hash would not look.
    Clear();
}

bool TranspositionTable::GroupHasFewer(uint64_t key, bool orSame) const {
    const size_t mask = slots_.size() - 1;
    const uint64_t group = key & groupMask_;
    const uint64_t rank = (key & kKeyMask) >> groupBits_;
    for (size_t i = Slot(key);; i = (i + 1) & mask) {
        const uint64_t s = slots_[i];
        if (!(s & kTaken)) return false;
        if ((s & groupMask_) != group) continue;
        const uint64_t other = (s & kKeyMask) >> groupBits_;
        if (other < rank || (orSame && other == rank)) return true;
    }
}

bool TranspositionTable::InsertUnlessFewer(uint64_t key, const Entry& entry, bool fewerBlocks) {
    if (!fewerBlocks) return Place(key, entry, false);
    if (GroupHasFewer(key, true)) return false;
    return Place(key, entry, false);
}

bool TranspositionTable::Find(uint64_t key, Entry* out) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Slot(key);; i = (i + 1) & mask) {
        const uint64_t s = slots_[i];
        if (!(s & kTaken)) return false;
        if ((s & kKeyMask) == key) {
            out->value = static_cast<int>((s >> 53) & 0x7f) - 64;
            out->exact = ((s >> 60) & 1) != 0;
            out->move = static_cast<int>(s >> 61);
            return true;
        }
    }
}

void TranspositionTable::Put(uint64_t key, const Entry& entry) { Place(key, entry, true); }

bool TranspositionTable::Insert(uint64_t key, const Entry& entry) { return Place(key, entry, false); }

bool TranspositionTable::Place(uint64_t key, const Entry& entry, bool replace) {
    // Kept at most 5/8 full, so a probe always ends at a free slot.
    bool full = (count_ + 1) * 8 > slots_.size() * 5;
    if (full && bits_ < maxBits_) {
        Grow();
        full = false;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t i = Slot(key);; i = (i + 1) & mask) {
        const uint64_t s = slots_[i];
        if (!(s & kTaken)) {
            if (!full) {
                slots_[i] = Pack(key, entry);
                ++count_;
            }
            return true;
        }
        if ((s & kKeyMask) == key) {
            if (replace) slots_[i] = Pack(key, entry);
            return false;
        }
    }
}

void TranspositionTable::Grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    ++bits_;
    slots_.assign(size_t{1} << bits_, 0);
    const size_t mask = slots_.size() - 1;
    for (uint64_t s : old) {
        if (!(s & kTaken)) continue;
        size_t i = Slot(s & kKeyMask);
        while (slots_[i] & kTaken) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

}  // namespace solver
