#include "solver/Solver.h"

#include <algorithm>

namespace solver {

namespace {
constexpr int kInf = 127;
constexpr int kNoBound = -128;
constexpr int kDraw = kColumns;  // the move number of a draw
constexpr size_t kMaxLine = 256;
}  // namespace

Search::Search(const Position& start, Question question, uint64_t nodeBudget, const SearchLimits& limits)
    : question_(question),
      budget_(nodeBudget),
      maxOpen_(limits.maxOpen),
      table_(std::min(12, limits.tableBits), limits.tableBits) {
    if (!start.Fits()) {
        Finish(false);
        return;
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int v : start.columns[static_cast<size_t>(c)])
            columnRanks_[static_cast<size_t>(c)].push_back(static_cast<uint8_t>(RankOf(v)));
        root_.heights[static_cast<size_t>(c)] = static_cast<uint8_t>(start.columns[static_cast<size_t>(c)].size());
    }
    for (int v : start.stock) stockRanks_.push_back(static_cast<uint8_t>(RankOf(v)));
    root_.waste = static_cast<uint8_t>(start.waste >= 0 ? RankOf(start.waste) : 0);
    BuildKeys();
    int columnCards = 0;
    for (const auto& ranks : columnRanks_) {
        for (uint8_t r : ranks) ++rootCards_[r];
        columnCards += static_cast<int>(ranks.size());
    }
    bound_.emplace(stockRanks_, columnCards);
    islands_.emplace(columnRanks_, stockRanks_);

    if (FinishIfOver()) return;
    if (question_ == Question::kBest) {
        phase_ = Phase::kFewestDraws;
        int left = 0;
        for (uint8_t h : root_.heights) left += h;
        leftSlots_ = static_cast<size_t>(left) + 1;
        open_.resize((stockRanks_.size() + 1) * leftSlots_);
        const int draws = DrawsBound(root_, rootCards_);
        if (draws >= 0) PushOpen(draws, left, Pack(root_));
        return;
    }
    Push(root_, Key(root_), CardsLeft(root_), rootCards_, kInf, kNoBound);
}

uint64_t Search::Key(const State& s) const {
    uint64_t anyWaste = 0;
    return Keys(s, &anyWaste);
}

uint64_t Search::Keys(const State& s, uint64_t* anyWaste) const {
    uint64_t heights = 0;
    uint64_t playable = 0;
    uint64_t standing = 0;
    const uint16_t on = playableOn_[s.waste];
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t h = s.heights[c];
        heights += h * heightScale_[c];
        standing |= uint64_t{h != 0} << c;
        playable |= uint64_t{(on >> topRank_[c][h]) & 1u} << c;
    }
    const uint64_t drawn = static_cast<uint64_t>(s.drawn) << groupBits_;
    heights *= wasteRadix_;
    *anyWaste = (heights + (wasteRadix_ == 16 ? uint64_t{kJokerRank} : standing)) | drawn;
    return (heights + (wasteRadix_ == 16 ? s.waste : playable)) | drawn;
}

void Search::BuildKeys() {
    for (int w = 1; w <= kJokerRank; ++w)
        for (int r = 1; r <= kJokerRank; ++r)
            if (CanPlayOn(r, w)) playableOn_[static_cast<size_t>(w)] |= static_cast<uint16_t>(1u << r);
    uint64_t scale = 1;
    for (size_t c = 0; c < kColumns; ++c) {
        for (size_t h = 1; h <= columnRanks_[c].size(); ++h) topRank_[c][h] = columnRanks_[c][h - 1];
        heightScale_[c] = scale;
        scale *= columnRanks_[c].size() + 1;
    }
    // The draws (at most 63, six bits) go above the heights and the waste, which the table hashes
    // alone: the entries of one heights and waste sit side by side. Piles of at most 63 cards keep
    // the key within 52 bits with the waste's rank; the column mask needs three bits more.
    wasteRadix_ = scale <= (uint64_t{1} << 39) ? 128 : 16;
    const uint64_t groups = scale * wasteRadix_;
    groupBits_ = 0;
    while (groupBits_ < 46 && (uint64_t{1} << groupBits_) < groups) ++groupBits_;
    table_.SetGroupBits(groupBits_);
}

uint64_t Search::Pack(const State& s) {
    uint64_t key = 0;
    for (size_t c = 0; c < kColumns; ++c) key |= static_cast<uint64_t>(s.heights[c]) << (6 * c);
    key |= static_cast<uint64_t>(s.drawn) << 42;
    key |= static_cast<uint64_t>(s.waste) << 48;
    return key;
}

Search::State Search::Unpack(uint64_t key) {
    State s;
    for (size_t c = 0; c < kColumns; ++c) s.heights[c] = static_cast<uint8_t>((key >> (6 * c)) & 63u);
    s.drawn = static_cast<uint8_t>((key >> 42) & 63u);
    s.waste = static_cast<uint8_t>((key >> 48) & 15u);
    return s;
}

Search::RankCounts Search::CardsOf(const State& s) const {
    RankCounts cards{};
    for (size_t c = 0; c < kColumns; ++c)
        for (size_t i = 0; i < s.heights[c]; ++i) ++cards[columnRanks_[c][i]];
    return cards;
}

int Search::DrawsBound(const State& s, const RankCounts& cards) const {
    const int score = WinBound(s, cards);
    return score > 0 ? -1 : static_cast<int>(stockRanks_.size()) + score;
}

bool Search::PushOpen(int draws, int cardsLeft, uint64_t packed) {
    // Past the limit the depth-first search takes over: it needs no list.
    if (openCount_ >= maxOpen_) return false;
    const size_t bucket = static_cast<size_t>(draws) * leftSlots_ + static_cast<size_t>(cardsLeft);
    open_[bucket].push_back(packed);
    ++openCount_;
    openLow_ = std::min(openLow_, bucket);
    return true;
}

void Search::ExpandFewest() {
    if (openCount_ == 0) {
        // No position left from which a win could exist: the hole cannot be won.
        answer_.winnable = Verdict::kNo;
        std::vector<std::vector<uint64_t>>().swap(open_);
        table_.Clear();
        phase_ = Phase::kLoss;
        PushRootNext(kInf, 1);
        return;
    }
    while (open_[openLow_].empty()) ++openLow_;
    const State s = Unpack(open_[openLow_].back());
    open_[openLow_].pop_back();
    const int bound = static_cast<int>(openLow_ / leftSlots_);
    const int left = static_cast<int>(openLow_ % leftSlots_);
    --openCount_;
    ++answer_.nodes;
    const RankCounts cards = CardsOf(s);

    // The list is searched last in, first out: the draw goes in first and the play from the
    // tallest column last, so the tallest column is tried first, as in the depth-first search.
    std::array<uint8_t, kColumns + 1> moves{};
    size_t count = 0;
    if (s.drawn < stockRanks_.size()) moves[count++] = kDraw;
    const size_t firstPlay = count;
    for (int c = 0; c < kColumns; ++c) {
        const uint8_t h = s.heights[static_cast<size_t>(c)];
        if (h == 0 || !CanPlayOn(columnRanks_[static_cast<size_t>(c)][h - 1u], s.waste)) continue;
        size_t i = count++;
        while (i > firstPlay && s.heights[moves[i - 1]] >= h) {
            moves[i] = moves[i - 1];
            --i;
        }
        moves[i] = static_cast<uint8_t>(c);
    }
    for (size_t m = 0; m < count; ++m) {
        const int move = moves[m];
        State child = Child(s, move);
        if (move != kDraw && left == 1) {
            // Every position a win with fewer draws could pass through is searched, and this win
            // takes no more draws than the bound of the position it came from: it is the best.
            if (!TraceLine(s, move)) {
                StartDepthFirst();
                return;
            }
            answer_.winnable = Verdict::kYes;
            answer_.bestKnown = true;
            answer_.best = -StockLeft(child);
            Finish(true);
            return;
        }
        // A position whose waste takes no column top has one move, the draw: go on to the next
        // card that plays. None left, and the hole is lost.
        if (!SkipUnplayable(&child)) continue;
        // A play's position is not searched when one with the same heights, a waste that takes
        // the same column tops or more, and no more draws is: whatever this one reaches, that one
        // reaches with the same draws, the draws it has to spare made before the next draw. (A
        // draw's position is never left out that way: the line of draws it belongs to would break.)
        const uint64_t key = Key(child);
        // A waste that takes every top (a joker's) covers every other waste of the same heights.
        if (move != kDraw && child.waste != kJokerRank) {
            State any = child;
            any.waste = kJokerRank;
            if (table_.GroupHasFewer(Key(any), true)) continue;
        }
        if (!table_.InsertUnlessFewer(key, {s.waste, false, move}, move != kDraw)) continue;
        RankCounts childCards = cards;
        if (move != kDraw)
            --childCards[columnRanks_[static_cast<size_t>(move)][child.heights[static_cast<size_t>(move)]]];
        const int draws = DrawsBound(child, childCards);
        if (draws < 0) continue;
        // Every win on from the child is a win on from `s` as well (the draws made are part of
        // the position), so it needs at least the bound of `s`.
        if (!PushOpen(std::max(bound, draws), move == kDraw ? left : left - 1, Pack(child))) {
            StartDepthFirst();
            return;
        }
    }
}

bool Search::LostByFewerDraws(uint64_t key, uint64_t anyWaste, int drawn) const {
    if (question_ == Question::kWinnable) {
        const uint64_t group = (uint64_t{1} << groupBits_) - 1;
        TranspositionTable::Entry e;
        return (table_.Find(key & group, &e) && e.value <= drawn) ||
               (anyWaste != key && table_.Find(anyWaste & group, &e) && e.value <= drawn);
    }
    return table_.GroupHasFewer(key, true) || (anyWaste != key && table_.GroupHasFewer(anyWaste, true));
}

void Search::MarkLost(uint64_t key, int drawn) {
    const uint64_t group = key & ((uint64_t{1} << groupBits_) - 1);
    TranspositionTable::Entry e;
    if (table_.Find(group, &e) && e.value <= drawn) return;
    table_.Put(group, {drawn, false, 0});
}

bool Search::SkipUnplayable(State* s) const {
    const uint16_t accepts = Accepts(*s);
    while (!((accepts >> s->waste) & 1u)) {
        if (s->drawn >= stockRanks_.size()) return false;
        s->waste = stockRanks_[s->drawn++];
    }
    return true;
}

uint16_t Search::Accepts(const State& s) const {
    uint16_t accepts = 0;
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t h = s.heights[c];
        if (h > 0) accepts = static_cast<uint16_t>(accepts | playableOn_[columnRanks_[c][h - 1u]]);
    }
    return accepts;
}

bool Search::TraceLine(State last, int move) {
    std::vector<Move> line{ToMove(move)};
    const uint64_t root = Key(root_);
    for (State s = last; Key(s) != root;) {
        TranspositionTable::Entry e;
        if (line.size() > kMaxLine || !table_.Find(Key(s), &e)) return false;
        // `s` came from its parent by a draw or a play, then by draws past cards that play on
        // none of its tops. Any parent the table holds will do: positions alike in their key
        // have the same moves to the same positions.
        State parent = s;
        const uint16_t accepts = Accepts(s);
        bool drawsAfter = true;
        if (e.move != kDraw) {
            const size_t c = static_cast<size_t>(e.move);
            State played = s;
            played.waste = columnRanks_[c][s.heights[c]];
            drawsAfter = Key(played) != Key(s);
            ++parent.heights[c];
        }
        parent.waste = static_cast<uint8_t>(e.value);
        bool found = false;
        int draws = 0;
        if (!drawsAfter) {
            found = true;
        } else {
            // The last draw brought the waste; the draws before it brought cards no top takes.
            for (int d = s.drawn - 1; d >= 0; --d) {
                parent.drawn = static_cast<uint8_t>(d);
                ++draws;
                TranspositionTable::Entry pe;
                if (Key(parent) == root || table_.Find(Key(parent), &pe)) {
                    found = true;
                    break;
                }
                if (d > 0 && ((accepts >> stockRanks_[static_cast<size_t>(d - 1)]) & 1u)) break;
            }
        }
        if (!found) return false;
        for (int i = 0; i < draws; ++i) line.push_back(ToMove(kDraw));
        if (e.move != kDraw) line.push_back(ToMove(e.move));
        s = parent;
    }
    std::reverse(line.begin(), line.end());
    answer_.winLine = line;
    answer_.bestLine = line;
    return true;
}

void Search::StartDepthFirst() {
    std::vector<std::vector<uint64_t>>().swap(open_);
    openCount_ = 0;
    table_.Clear();
    phase_ = Phase::kWin;
    PushRootNext(kInf, kNoBound);
}

Search::State Search::Child(const State& s, int move) const {
    State c = s;
    if (move == kDraw) {
        c.waste = stockRanks_[s.drawn];
        ++c.drawn;
    } else {
        const size_t col = static_cast<size_t>(move);
        c.waste = columnRanks_[col][--c.heights[col] + 0u];
    }
    return c;
}

int Search::CardsLeft(const State& s) {
    int left = 0;
    for (uint8_t h : s.heights) left += h;
    return left;
}

bool Search::Terminal(const State& s, int left, int* score) const {
    if (left == 0) {
        *score = -static_cast<int>(stockRanks_.size() - s.drawn);
        return true;
    }
    if (s.drawn < stockRanks_.size()) return false;
    const uint16_t on = playableOn_[s.waste];
    for (size_t c = 0; c < kColumns; ++c)
        if ((on >> topRank_[c][s.heights[c]]) & 1u) return false;
    *score = left;
    return true;
}

void Search::Push(const State& s, uint64_t key, int left, const RankCounts& cards, int beta, int bound) {
    Frame& f = stack_.emplace_back();
    f.state = s;
    f.key = key;
    f.left = static_cast<uint8_t>(left);
    f.cards = cards;
    f.beta = static_cast<int8_t>(beta);
    f.best = static_cast<int8_t>(kInf);
    f.bound = static_cast<int8_t>(phase_ == Phase::kWin                                  ? kNoBound
                                  : phase_ == Phase::kLoss || phase_ == Phase::kLossLine ? std::max(1, bound)
                                                                                         : bound);
    // Plays before the draw, the tallest column first: the tall columns are the ones that run out
    // of partners, and a draw spends a card of the score.
    const uint16_t on = playableOn_[s.waste];
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t h = s.heights[c];
        if (!((on >> topRank_[c][h]) & 1u)) continue;
        size_t i = f.count++;
        while (i > 0 && s.heights[f.moves[i - 1]] < h) {
            f.moves[i] = f.moves[i - 1];
            --i;
        }
        f.moves[i] = static_cast<uint8_t>(c);
    }
    if (s.drawn < stockRanks_.size()) f.moves[f.count++] = kDraw;
    ChildKeys(&f);
    for (size_t m = 0; m < f.count; ++m) {
        table_.Prefetch(f.childKeys[m]);
        if (f.childAnyWaste[m] != f.childKeys[m]) table_.Prefetch(f.childAnyWaste[m]);
    }
    ++answer_.nodes;
}

void Search::ChildKeys(Frame* f) const {
    const State& s = f->state;
    // Piles too tall for the playable tops' bits key the waste's rank instead: worked out whole.
    if (wasteRadix_ == 16) {
        for (size_t m = 0; m < f->count; ++m) f->childKeys[m] = Keys(Child(s, f->moves[m]), &f->childAnyWaste[m]);
        return;
    }
    // What Keys works out from scratch, from the frame's own key: its heights part, and its
    // columns by the rank of their tops; a move changes one column at most.
    const uint64_t heights = f->key & ((uint64_t{1} << groupBits_) - 1) & ~(wasteRadix_ - 1);
    std::array<uint8_t, kJokerRank + 1> columnsOf{};  // [0]: the empty columns, never looked at
    uint8_t standing = 0;
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t h = s.heights[c];
        columnsOf[topRank_[c][h]] = static_cast<uint8_t>(columnsOf[topRank_[c][h]] | (1u << c));
        standing = static_cast<uint8_t>(standing | ((h != 0 ? 1u : 0u) << c));
    }
    // The columns whose tops the waste takes: every standing one on a joker's waste.
    auto playable = [&](uint8_t waste, uint8_t standingNow) -> uint64_t {
        if (waste == kJokerRank) return standingNow;
        uint8_t bits = 0;
        for (uint16_t ranks = playableOn_[waste]; ranks; ranks = static_cast<uint16_t>(ranks & (ranks - 1)))
            bits = static_cast<uint8_t>(bits | columnsOf[static_cast<size_t>(__builtin_ctz(ranks))]);
        return bits;
    };
    for (size_t m = 0; m < f->count; ++m) {
        const int move = f->moves[m];
        if (move == kDraw) {
            const uint64_t drawn = static_cast<uint64_t>(s.drawn + 1) << groupBits_;
            f->childKeys[m] = (heights + playable(stockRanks_[s.drawn], standing)) | drawn;
            f->childAnyWaste[m] = (heights + standing) | drawn;
            continue;
        }
        const auto c = static_cast<size_t>(move);
        const uint8_t bit = static_cast<uint8_t>(1u << c);
        const uint8_t played = topRank_[c][s.heights[c]];
        const uint8_t below = topRank_[c][s.heights[c] - 1u];
        const uint8_t standingAfter = below ? standing : static_cast<uint8_t>(standing & ~bit);
        // The column's top is now the card below the one played.
        columnsOf[played] = static_cast<uint8_t>(columnsOf[played] & ~bit);
        columnsOf[below] = static_cast<uint8_t>(columnsOf[below] | bit);
        const uint64_t after = heights - heightScale_[c] * wasteRadix_;
        const uint64_t drawn = static_cast<uint64_t>(s.drawn) << groupBits_;
        f->childKeys[m] = (after + playable(played, standingAfter)) | drawn;
        f->childAnyWaste[m] = (after + standingAfter) | drawn;
        columnsOf[below] = static_cast<uint8_t>(columnsOf[below] & ~bit);
        columnsOf[played] = static_cast<uint8_t>(columnsOf[played] | bit);
    }
}

size_t Search::memoryBytes() const {
    size_t bytes =
        table_.bytes() + stack_.capacity() * sizeof(Frame) + open_.capacity() * sizeof(std::vector<uint64_t>);
    for (const std::vector<uint64_t>& bucket : open_) bytes += bucket.capacity() * sizeof(uint64_t);
    return bytes;
}

bool Search::Advance(uint64_t maxNodes) {
    if (done_) return true;
    const uint64_t limit = answer_.nodes + maxNodes;
    while (!done_) {
        if (phase_ == Phase::kFewestDraws) {
            if (answer_.nodes >= budget_) {
                Finish(false);
                break;
            }
            if (answer_.nodes >= limit) return false;
            ExpandFewest();
            continue;
        }
        if (rootPending_) {
            // A new phase starts from the root, within the slice and the budget like any position.
            if (answer_.nodes >= budget_) {
                Finish(false);
                break;
            }
            if (answer_.nodes >= limit) return false;
            rootPending_ = false;
            Push(root_, Key(root_), CardsLeft(root_), rootCards_, rootBeta_,
                 phase_ == Phase::kLoss || phase_ == Phase::kLossLine ? LossBound(root_, rootCards_) : rootBound_);
        }
        Frame& f = stack_.back();
        if (f.next < f.count && f.best > f.bound) {
            const int move = f.moves[f.next];
            const State child = Child(f.state, move);
            const uint64_t childKey = f.childKeys[f.next];
            const int childLeft = f.left - (move != kDraw ? 1 : 0);
            RankCounts childCards = f.cards;
            if (move != kDraw) --childCards[child.waste];
            // Only values below the window matter; the win search asks for any win (below 1).
            const int window = phase_ == Phase::kWin ? 1 : std::min<int>(f.beta, f.best);
            int value = 0;
            if (Terminal(child, childLeft, &value)) {
                if (phase_ == Phase::kWin && value <= 0) {
                    answer_.winLine = StackLine();
                    answer_.winnable = Verdict::kYes;
                    winScore_ = value;
                    if (question_ == Question::kWinnable) {
                        Finish(true);
                    } else {
                        StartBestPhase();
                    }
                    continue;
                }
                if ((phase_ == Phase::kBest || phase_ == Phase::kLossLine) && value < stack_.front().beta) {
                    // Every iteration with fewer draws failed, so the first win this one finds is
                    // the best; and the line search looks for the fewest cards already proven.
                    answer_.bestKnown = true;
                    answer_.best = value;
                    answer_.bestLine = StackLine();
                    Finish(true);
                    continue;
                }
            } else {
                TranspositionTable::Entry e;
                // Exact values below the window are taken only by the minimising search: the line
                // searches must reach their end on the stack, as a full table may have dropped
                // the entries a line would follow. Every entry of the win search is a position no
                // win passes through, and so is every position it dominates (LostByFewerDraws).
                if (phase_ == Phase::kWin
                        ? LostByFewerDraws(childKey, f.childAnyWaste[f.next], child.drawn)
                        : table_.Find(childKey, &e) && (e.value >= window || (e.exact && phase_ == Phase::kLoss))) {
                    value = phase_ == Phase::kWin ? 1 : e.value;
                } else if (phase_ == Phase::kWin
                               ? !WinMayExist(child, childCards)
                               : phase_ == Phase::kBest && (value = WinBound(child, childCards)) >= window) {
                    // No win from there can reach below the window; kept, since positions recur.
                    if (phase_ == Phase::kWin) value = 1;
                    if (question_ == Question::kWinnable) {
                        // LostByFewerDraws has just found no entry of the group with as few draws.
                        table_.Put(childKey & ((uint64_t{1} << groupBits_) - 1), {child.drawn, false, 0});
                    } else {
                        table_.Put(childKey, {value, false, 0});
                    }
                } else if ((phase_ == Phase::kLoss || phase_ == Phase::kLossLine) &&
                           (value = LossBound(child, childCards)) >= window) {
                    // No end from there keeps fewer cards than the window.
                    table_.Put(childKey, {value, false, 0});
                } else {
                    if (answer_.nodes >= budget_) {
                        Finish(false);
                        break;
                    }
                    if (answer_.nodes >= limit) return false;
                    ++f.next;
                    Push(child, childKey, childLeft, childCards, window, value);  // `f` is not used past this point
                    continue;
                }
            }
            ++f.next;
            if (value < f.best) {
                f.best = static_cast<int8_t>(value);
                f.bestMove = static_cast<uint8_t>(move);
            }
            continue;
        }

        // Every move of the frame is searched, or none can do better than its bound.
        const int value = f.best;
        const bool exact = value < f.beta;
        if (question_ == Question::kWinnable) {
            // Every move of the position was searched, so none wins.
            MarkLost(f.key, f.state.drawn);
        } else {
            const uint64_t key = f.key;
            TranspositionTable::Entry old;
            if (exact || !table_.Find(key, &old) || old.value < value) table_.Put(key, {value, exact, f.bestMove});
        }
        stack_.pop_back();
        if (stack_.empty()) {
            if (phase_ == Phase::kWin) {
                answer_.winnable = Verdict::kNo;
                if (question_ == Question::kWinnable) {
                    Finish(true);
                    break;
                }
                phase_ = Phase::kLoss;
                PushRootNext(kInf, 1);
            } else if (phase_ == Phase::kLoss) {
                // The fewest cards a lost hole can keep is known; now find a line that keeps them.
                lossValue_ = value;
                phase_ = Phase::kLossLine;
                PushRootNext(value + 1, 1);
            } else if (phase_ == Phase::kLossLine) {
                // Not reached: the line search stops at the first end below its window, which the
                // minimising search proved exists. Unknown rather than a line that may not hold.
                Finish(false);
                break;
            } else {
                // No win with this many draws: allow one more.
                ++drawsAllowed_;
                StartIteration();
            }
            continue;
        }
        Frame& parent = stack_.back();
        if (value < parent.best) {
            parent.best = static_cast<int8_t>(value);
            parent.bestMove = parent.moves[parent.next - 1u];
        }
    }
    return true;
}

void Search::StartBestPhase() {
    phase_ = Phase::kBest;
    // The fewest draws the rank counts allow; no win can do with fewer.
    drawsAllowed_ = StockLeft(root_) + WinBound(root_, rootCards_);
    StartIteration();
}

void Search::PushRootNext(int beta, int bound) {
    stack_.clear();
    rootPending_ = true;
    rootBeta_ = beta;
    rootBound_ = bound;
}

void Search::StartIteration() {
    stack_.clear();
    const int beta = -(StockLeft(root_) - drawsAllowed_) + 1;
    if (beta > winScore_) {
        // Every smaller number of draws has failed: the win already found is the best.
        answer_.bestKnown = true;
        answer_.best = winScore_;
        answer_.bestLine = answer_.winLine;
        Finish(true);
        return;
    }
    PushRootNext(beta, WinBound(root_, rootCards_));
}

uint16_t Search::FirstPlays(const State& s) const {
    uint16_t tops = 0;
    for (size_t c = 0; c < kColumns; ++c) tops = static_cast<uint16_t>(tops | (1u << topRank_[c][s.heights[c]]));
    // Bit 0 (an empty column's) is never one the waste takes.
    return static_cast<uint16_t>(tops & playableOn_[s.waste]);
}

bool Search::WinMayExist(const State& s, const RankCounts& cards) const {
    const uint16_t firstPlays = FirstPlays(s);
    return bound_->WinMayExist(s.drawn, firstPlays, cards) &&
           islands_->WinMayExist(s.heights, s.drawn, firstPlays, cards);
}

int Search::WinBound(const State& s, const RankCounts& cards, int* cardsLeft) const {
    return bound_->Of(s.drawn, FirstPlays(s), cards, cardsLeft);
}

int Search::LossBound(const State& s, const RankCounts& cards) const {
    int kept = 0;
    WinBound(s, cards, &kept);
    return std::max(1, kept);
}

void Search::Finish(bool known) {
    if (!known) {
        // A spent budget leaves every unproven answer unknown, never a guess.
        if (answer_.winnable == Verdict::kUnknown) answer_.winLine.clear();
        if (!answer_.bestKnown) answer_.bestLine.clear();
    }
    phase_ = Phase::kDone;
    done_ = true;
    std::vector<std::vector<uint64_t>>().swap(open_);
    openCount_ = 0;
    stack_.clear();
    stack_.shrink_to_fit();
}

std::vector<Move> Search::StackLine() const {
    // The move in progress of every frame, the top one's not yet counted as taken.
    std::vector<Move> line;
    for (const Frame& g : stack_) line.push_back(ToMove(g.moves[&g == &stack_.back() ? g.next : g.next - 1u]));
    return line;
}

Move Search::ToMove(int move) {
    if (move == kDraw) return Move{Move::kDraw, Move::kNoColumn};
    return Move{Move::kPlay, static_cast<uint8_t>(move)};
}

bool Search::FinishIfOver() {
    int score = 0;
    if (!Terminal(root_, CardsLeft(root_), &score)) return false;
    // The hole is already over: nothing to search.
    answer_.winnable = score <= 0 ? Verdict::kYes : Verdict::kNo;
    answer_.bestKnown = true;
    answer_.best = score;
    Finish(true);
    return true;
}

bool Search::Restart(const Position& from) {
    if (question_ != Question::kWinnable || !from.Fits() || from.stock.size() > stockRanks_.size()) return false;
    State root;
    for (size_t c = 0; c < kColumns; ++c) {
        const std::vector<int>& column = from.columns[c];
        if (column.size() > columnRanks_[c].size()) return false;
        for (size_t i = 0; i < column.size(); ++i)
            if (RankOf(column[i]) != columnRanks_[c][i]) return false;
        root.heights[c] = static_cast<uint8_t>(column.size());
    }
    const size_t drawn = stockRanks_.size() - from.stock.size();
    for (size_t i = 0; i < from.stock.size(); ++i)
        if (RankOf(from.stock[i]) != stockRanks_[drawn + i]) return false;
    root.drawn = static_cast<uint8_t>(drawn);
    root.waste = static_cast<uint8_t>(from.waste >= 0 ? RankOf(from.waste) : 0);

    root_ = root;
    rootCards_ = CardsOf(root_);
    answer_ = Answer();
    done_ = false;
    phase_ = Phase::kWin;
    rootPending_ = false;
    stack_.clear();
    if (FinishIfOver()) return true;
    Push(root_, Key(root_), CardsLeft(root_), rootCards_, kInf, kNoBound);
    return true;
}

Answer Winnable(const Position& p, uint64_t nodeBudget) {
    Search search(p, Question::kWinnable, nodeBudget);
    search.Advance(nodeBudget + 1);
    return search.answer();
}

Answer Best(const Position& p, uint64_t nodeBudget) {
    Search search(p, Question::kBest, nodeBudget);
    search.Advance(nodeBudget + 1);
    return search.answer();
}

}  // namespace solver
