#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Integer key-value store that survives launches. Reads always see the latest write. A write outside
// a group is committed on its own; the writes of one group are committed together, so a store that
// is stopped at any moment holds all of a group or none of it.
class Preferences {
public:
    // Whether the writes made so far have reached the store's file.
    enum class SaveState {
        Saved,    // every write is committed (or the store keeps nothing beyond this session)
        Waiting,  // some writes are held in memory, in order, until the file takes them again
    };

    // The longest a write during play, or a retry between frames, waits for a file another process
    // holds, before the write is held back for later.
    static constexpr int kFrameWaitMs = 4;
    // The longest the last attempts wait: when the app goes to the background, and when it closes.
    static constexpr int kLastChanceWaitMs = 1000;

    virtual ~Preferences() = default;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    // A missing key reads as 0.
    int32_t GetInt(const std::string& key) { return GetInt(key, 0); }
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual bool HasKey(const std::string& key) = 0;

    // Opens a group of writes that belong to one event. Groups nest: the outermost EndGroup commits
    // every write since the outermost BeginGroup as one.
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;

    // Records of bytes kept beside the integers (the file store keeps them in a table of their own).
    // An empty record is none. A write joins the open group like SetInt, so it commits with the
    // integers of the same event. The defaults keep nothing, for stores that pass calls through.
    enum class Record {
        SavedHole = 0,     // the hole in play, to go on with at the next launch
        SetAsideHole = 1,  // the last saved hole that could not be used, kept to look into
    };
    virtual std::string GetRecord(Record which) {
        (void)which;
        return std::string();
    }
    virtual void SetRecord(Record which, const std::string& data) {
        (void)which;
        (void)data;
    }

    // Statistics: named counters kept apart from the settings and the course (the file store keeps
    // them in a table of their own). A write joins the open group like SetInt, so the counters of
    // an event commit with its integers. The defaults keep nothing, for stores that pass calls through.
    virtual int32_t GetStat(const std::string& name, int32_t defaultValue) {
        (void)name;
        return defaultValue;
    }
    virtual void SetStat(const std::string& name, int32_t value) {
        (void)name;
        (void)value;
    }
    virtual bool HasStat(const std::string& name) {
        (void)name;
        return false;
    }

    virtual SaveState GetSaveState() const { return SaveState::Saved; }
    // Tries once more to commit writes held back, waiting at most `waitMs` milliseconds for the
    // file; true when nothing is held back any more.
    virtual bool RetryHeldWrites(int waitMs) {
        (void)waitMs;
        return true;
    }
    // Empty while all is well; otherwise one short text for the player about where progress is
    // kept and what went wrong with it (a damaged file set aside, a folder that cannot be written).
    virtual std::string Notice() const { return std::string(); }
};

// Groups the writes of its lifetime: `WriteGroup group(prefs);` before the writes of one event.
class WriteGroup {
public:
    explicit WriteGroup(Preferences& prefs) : prefs_(prefs) { prefs_.BeginGroup(); }
    ~WriteGroup() { prefs_.EndGroup(); }
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

private:
    Preferences& prefs_;
};

}  // namespace platform
