#include "backends/desktop/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// localStorage throws where site data is blocked and when it is full: each call catches. A Get
// is two calls, its length then its bytes; the value found is kept between them.
// clang-format off
EM_JS(int, quillory_storage_length, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        Module.quilloryStorageValue = value;
        return value === null ? -1 : lengthBytesUTF8(value);
    } catch (e) {
        Module.quilloryStorageValue = null;
        return -1;
    }
});
EM_JS(void, quillory_storage_copy, (char* out, int size), {
    stringToUTF8(Module.quilloryStorageValue || "", out, size);
    Module.quilloryStorageValue = null;
});
EM_JS(int, quillory_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, quillory_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on
#endif

namespace desktop {

#if defined(__EMSCRIPTEN__)
bool BrowserStorage::Get(const std::string& key, std::string& value) {
    const int length = quillory_storage_length(key.c_str());
    if (length < 0) return false;
    value.assign(static_cast<size_t>(length) + 1, '\0');
    quillory_storage_copy(value.data(), length + 1);
    value.resize(static_cast<size_t>(length));
    return true;
}
bool BrowserStorage::Set(const std::string& key, const std::string& value) {
    return quillory_storage_set(key.c_str(), value.c_str()) != 0;
}
void BrowserStorage::Remove(const std::string& key) { quillory_storage_remove(key.c_str()); }
#else
bool BrowserStorage::Get(const std::string& /*key*/, std::string& /*value*/) { return false; }
bool BrowserStorage::Set(const std::string& /*key*/, const std::string& /*value*/) { return false; }
void BrowserStorage::Remove(const std::string& /*key*/) {}
#endif

}  // namespace desktop
