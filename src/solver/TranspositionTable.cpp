#include "solver/TranspositionTable.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {
uint64_t Pack(uint64_t key, const TranspositionTable::Entry& e) {
    const uint64_t value = static_cast<uint64_t>(e.value + 64) & 0x7f;
    return key | (uint64_t{1} << 52) | (value << 53) | (uint64_t{e.exact ? 1u : 0u} << 60) |
           (static_cast<uint64_t>(e.move & 7) << 61);
}
}  // namespace

TranspositionTable::TranspositionTable(int initialBits, int maxBits)
    : slots_(ZeroedSlots(initialBits)), initialBits_(initialBits), maxBits_(maxBits) {}

TranspositionTable::Slots TranspositionTable::ZeroedSlots(int bits) {
    Slots t;
    t.bits = bits;
    t.data.reset(new uint64_t[t.size()]());
    return t;
}

void TranspositionTable::Clear() {
    // The arrays go first, so that the old ones are freed before the new one is taken.
    slots_ = Slots();
    next_ = Slots();
    old_ = Slots();
    slots_ = ZeroedSlots(initialBits_);
    stage_ = Stage::kSteady;
    zeroed_ = 0;
    copied_ = 0;
    count_ = 0;
}

size_t TranspositionTable::bytes() const { return (slots_.size() + next_.size() + old_.size()) * sizeof(uint64_t); }

size_t TranspositionTable::Probe(const Slots& t, uint64_t key) const {
    const size_t mask = t.size() - 1;
    size_t i = Slot(key, t.bits);
    for (;; i = (i + 1) & mask) {
        const uint64_t s = t.data[i];
        if (!(s & kTaken) || (s & kKeyMask) == key) return i;
    }
}

void TranspositionTable::SetGroupBits(int bits) {
    groupBits_ = bits;
    groupMask_ = (uint64_t{1} << bits) - 1;
    // Nothing may sit where the new hash would not look.
    Clear();
}

bool TranspositionTable::GroupHasFewerIn(const Slots& t, uint64_t key, bool orSame) const {
    const size_t mask = t.size() - 1;
    const uint64_t group = key & groupMask_;
    const uint64_t rank = (key & kKeyMask) >> groupBits_;
    for (size_t i = Slot(key, t.bits);; i = (i + 1) & mask) {
        const uint64_t s = t.data[i];
        if (!(s & kTaken)) return false;
        if ((s & groupMask_) != group) continue;
        const uint64_t other = (s & kKeyMask) >> groupBits_;
        if (other < rank || (orSame && other == rank)) return true;
    }
}

bool TranspositionTable::GroupHasFewer(uint64_t key, bool orSame) const {
    if (GroupHasFewerIn(slots_, key, orSame)) return true;
    return stage_ == Stage::kCopying && GroupHasFewerIn(old_, key, orSame);
}

bool TranspositionTable::InsertUnlessFewer(uint64_t key, const Entry& entry, bool fewerBlocks) {
    if (!fewerBlocks) return Place(key, entry, false);
    if (GroupHasFewer(key, true)) return false;
    return Place(key, entry, false);
}

bool TranspositionTable::Find(uint64_t key, Entry* out) const {
    uint64_t s = slots_.data[Probe(slots_, key)];
    if (!(s & kTaken) && stage_ == Stage::kCopying) s = old_.data[Probe(old_, key)];
    if (!(s & kTaken)) return false;
    out->value = static_cast<int>((s >> 53) & 0x7f) - 64;
    out->exact = ((s >> 60) & 1) != 0;
    out->move = static_cast<int>(s >> 61);
    return true;
}

void TranspositionTable::Put(uint64_t key, const Entry& entry) { Place(key, entry, true); }

bool TranspositionTable::Insert(uint64_t key, const Entry& entry) { return Place(key, entry, false); }

bool TranspositionTable::Place(uint64_t key, const Entry& entry, bool replace) {
    if (stage_ != Stage::kSteady) {
        StepGrowth();
    } else if ((count_ + 1) * 8 > slots_.size() * 5 && slots_.bits < maxBits_) {
        StartGrowth();
    }
    const size_t i = Probe(slots_, key);
    if (slots_.data[i] & kTaken) {
        if (replace) slots_.data[i] = Pack(key, entry);
        return false;
    }
    if (stage_ == Stage::kCopying && (old_.data[Probe(old_, key)] & kTaken)) {
        // Not copied yet: the new value goes in the new array, which the copy will not overwrite.
        if (replace) slots_.data[i] = Pack(key, entry);
        return false;
    }
    // Kept at most about 2/3 full (see kZeroPerInsert), so a probe always ends at a free slot.
    if ((count_ + 1) * 8 > slots_.size() * 5 && stage_ == Stage::kSteady) return true;
    slots_.data[i] = Pack(key, entry);
    ++count_;
    return true;
}

void TranspositionTable::StartGrowth() {
    next_.bits = slots_.bits + 1;
    // Left unset here: StepGrowth zeroes it a little at a time, so its pages are first touched
    // then too and not all in this call.
    next_.data.reset(new uint64_t[next_.size()]);
    zeroed_ = 0;
    stage_ = Stage::kZeroing;
    StepGrowth();
}

void TranspositionTable::StepGrowth() {
    if (stage_ == Stage::kZeroing) {
        const size_t n = std::min(kZeroPerInsert, next_.size() - zeroed_);
        std::memset(&next_.data[zeroed_], 0, n * sizeof(uint64_t));
        zeroed_ += n;
        if (zeroed_ < next_.size()) return;
        old_ = std::move(slots_);
        slots_ = std::move(next_);
        next_ = Slots();
        copied_ = 0;
        stage_ = Stage::kCopying;
        return;
    }
    const size_t end = std::min(copied_ + kCopyPerInsert, old_.size());
    for (; copied_ < end; ++copied_) {
        const uint64_t s = old_.data[copied_];
        if (!(s & kTaken)) continue;
        // A key already in the new array was put there since: its entry is the newer one.
        const size_t i = Probe(slots_, s & kKeyMask);
        if (!(slots_.data[i] & kTaken)) slots_.data[i] = s;
    }
    if (copied_ < old_.size()) return;
    old_ = Slots();
    stage_ = Stage::kSteady;
}

}  // namespace solver
