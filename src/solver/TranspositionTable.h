#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Open-addressing table from a 52-bit position key to a score bound and the move that reached it,
// all packed in one 64-bit word a slot: bits 0-51 the key, bit 52 taken, bits 53-59 the value
// plus 64, bit 60 exact (otherwise a lower bound), bits 61-63 the move (0-6 a column, 7 a draw).
class TranspositionTable {
public:
    struct Entry {
        int value = 0;
        bool exact = false;
        int move = 0;
    };

    // The table doubles up to 2^maxBits slots (32 MiB); beyond that it drops new entries: a cache
    // miss later, never a wrong answer.
    explicit TranspositionTable(int initialBits = 12, int maxBits = 22);
    bool Find(uint64_t key, Entry* out) const;
    // Inserts or replaces the entry of `key`.
    void Put(uint64_t key, const Entry& entry);
    // Inserts the entry unless `key` is already there (then false, and nothing changes). A full
    // table drops the entry but still answers true: the key is new to it.
    bool Insert(uint64_t key, const Entry& entry);
    // Only the low `bits` of a key choose its slot, so keys alike in them (a group) lie in one run
    // of neighbouring slots; the bits above them are the key's rank within its group.
    void SetGroupBits(int bits);
    // True when `key`'s group holds a key of a lower rank (or of the same, when `orSame`).
    bool GroupHasFewer(uint64_t key, bool orSame) const;
    // Inserts the entry unless `key` is already there or, when `fewerBlocks`, its group holds a key
    // of a lower rank (then false, and nothing changes). A full table drops the entry but still
    // answers true.
    bool InsertUnlessFewer(uint64_t key, const Entry& entry, bool fewerBlocks);
    // Back to an empty table of the initial size.
    void Clear();
    size_t size() const { return count_; }
    size_t bytes() const { return slots_.size() * sizeof(uint64_t); }

private:
    static constexpr uint64_t kKeyMask = (uint64_t{1} << 52) - 1;
    static constexpr uint64_t kTaken = uint64_t{1} << 52;
    size_t Slot(uint64_t key) const;
    void Grow();
    // Put and Insert: true when `key` was not there (a full table then drops the entry).
    bool Place(uint64_t key, const Entry& entry, bool replace);

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
    int initialBits_ = 0;
    int bits_ = 0;
    int maxBits_ = 0;
    int groupBits_ = 52;
    uint64_t groupMask_ = kKeyMask;
};

}  // namespace solver
