#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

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
    // miss later, never a wrong answer. A doubling is spread over the inserts that follow it, so
    // that no one call waits for the whole table to move: first the new array is zeroed a few
    // slots an insert while the old one still takes every entry, then the old slots are copied
    // over in order (their new places are in order too) while new entries go to the new array and
    // lookups ask both.
    explicit TranspositionTable(int initialBits = 12, int maxBits = 22);
    bool Find(uint64_t key, Entry* out) const;
    // Starts fetching the slot where a lookup of `key` begins.
    void Prefetch(uint64_t key) const { __builtin_prefetch(&slots_.data[Slot(key, slots_.bits)]); }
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
    // Both arrays while a doubling is under way.
    size_t bytes() const;

private:
    static constexpr uint64_t kKeyMask = (uint64_t{1} << 52) - 1;
    static constexpr uint64_t kTaken = uint64_t{1} << 52;
    // The work of a doubling each call that places an entry: slots zeroed, then old slots copied.
    // Zeroing 2n slots at kZeroPerInsert lets the old array (5/8 full at the start) take 2n/64 more
    // entries, about 2/3 full at most; copying n slots at kCopyPerInsert leaves the new one under
    // half full when it is done.
    static constexpr size_t kZeroPerInsert = 16;
    static constexpr size_t kCopyPerInsert = 8;
    // One array of slots: 2^bits of them, linear probing, the home slot from the top bits of the
    // hash, so slot i of an array has its keys' homes at 2i and 2i+1 of the one twice its size.
    struct Slots {
        std::unique_ptr<uint64_t[]> data;
        int bits = 0;
        size_t size() const { return size_t{1} << bits; }
    };
    enum class Stage { kSteady, kZeroing, kCopying };

    size_t Slot(uint64_t key, int bits) const {
        return static_cast<size_t>(((key & groupMask_) * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
    }
    // The slot that holds `key` in `t`, or the free slot that ends its probe.
    size_t Probe(const Slots& t, uint64_t key) const;
    bool GroupHasFewerIn(const Slots& t, uint64_t key, bool orSame) const;
    // Starts a doubling, or goes on with the one under way.
    void StartGrowth();
    void StepGrowth();
    // Put and Insert: true when `key` was not there (a full table then drops the entry).
    bool Place(uint64_t key, const Entry& entry, bool replace);
    static Slots ZeroedSlots(int bits);

    Slots slots_;  // takes new entries, asked first
    Slots next_;   // kZeroing: the array twice the size, its slots below zeroed_ zeroed
    Slots old_;    // kCopying: the array before, still asked; its slots below copied_ are copied
    Stage stage_ = Stage::kSteady;
    size_t zeroed_ = 0;
    size_t copied_ = 0;
    size_t count_ = 0;
    int initialBits_ = 0;
    int maxBits_ = 0;
    int groupBits_ = 52;
    uint64_t groupMask_ = kKeyMask;
};

}  // namespace solver
