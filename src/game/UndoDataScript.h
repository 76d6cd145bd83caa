#pragma once
#include <cstdint>

namespace quillory {

// One undo record: the kind of the recorded move (0 is a draw from the stock).
class UndoDataScript {
public:
    explicit UndoDataScript(int32_t lastVal) : lastVal(lastVal) {}
    int32_t lastVal = 0;
};

}  // namespace quillory
