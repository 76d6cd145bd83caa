#pragma once
#include <string>

#include "platform/KeyValueStore.h"

namespace desktop {

// The browser's localStorage for this site. Every call is done when it returns: a value set is
// there after a reload. A store the player turned off, or one that is full, refuses (Get finds
// nothing, Set returns false); nothing throws. Outside a browser build it holds nothing and refuses
// every write.
class BrowserStorage : public platform::KeyValueStore {
public:
    bool Get(const std::string& key, std::string& value) override;
    bool Set(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
};

}  // namespace desktop
