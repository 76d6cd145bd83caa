#pragma once
#include <string>

namespace platform {

// Text values under text keys, each call done when it returns: the browser's localStorage, or a
// map in tests. A store may refuse a write (full, or turned off by the player); the old value then
// stays as it was.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // False when the key holds nothing (or the store cannot be read at all).
    virtual bool Get(const std::string& key, std::string& value) = 0;
    // False when the store refused the value.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
};

}  // namespace platform
