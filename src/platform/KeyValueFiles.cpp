/*
 * Turns byte ranges of named files into block values of a KeyValueStore, with a cached File record
 * per name in between. Load fetches the record and Block fills in its blocks on demand; reads copy
 * out of those blocks, while writes change them, mark them dirty and leave the storing to Flush.
 * The record's size is what callers see and storedSize what the store was last told, so a
 * difference between the two is work for Flush as well. After a successful Claim, Owned rereads
 * the owner key before changes are stored, so a newer claim stops this object.
 */
#include "platform/KeyValueFiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'a' gives 26 and '/' gives 63. The padding sign gives -1, which makes
// Decode refuse it anywhere but at the end of the text.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Signed, because block arithmetic has differences that may fall below zero, such as offset -
// blockStart; with the unsigned kBlockSize they could wrap to huge values.
constexpr auto kBlock = static_cast<int64_t>(KeyValueFiles::kBlockSize);

}  // namespace

// The store is held by reference and must outlive this object. Nothing is read from it until a
// file is first asked for.
KeyValueFiles::KeyValueFiles(KeyValueStore& store, std::string prefix) : _store(store), prefix_(std::move(prefix)) {}

std::string KeyValueFiles::Encode(const std::string& bytes) {
    // Written in place into a string of the final length: a block is encoded at every sync, and in
    // wasm appending one character at a time cost more than storing the block.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* to = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, to += 4) {
        const uint32_t n = static_cast<uint32_t>(in[i]) << 16 | static_cast<uint32_t>(in[i + 1]) << 8 | in[i + 2];
        to[0] = kAlphabet[n >> 18 & 63];
        to[1] = kAlphabet[n >> 12 & 63];
        to[2] = kAlphabet[n >> 6 & 63];
        to[3] = kAlphabet[n & 63];
    }
    // One or two bytes left over still make four characters. The single byte 0xFF gives n =
    // 0xFF0000, sextets 63 and 48, and so "/w==".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = static_cast<uint32_t>(in[i]) << 16;
        if (rest == 2) n |= static_cast<uint32_t>(in[i + 1]) << 8;
        to[0] = kAlphabet[n >> 18 & 63];
        to[1] = kAlphabet[n >> 12 & 63];
        to[2] = rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        to[3] = '=';
    }
    return out;
}

// Empty text is valid and gives no bytes. On false, `bytes` may hold the groups decoded before the
// bad one.
bool KeyValueFiles::Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts in the last group only, and each '=' means one byte less: "/w==" has pad
        // 2, so two sextets are read and one byte, 0xFF, comes out.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (pad == 1 && text[i + 2] == '=') return false;  // "x=y=" is not padding
        uint32_t n = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int sextet = SextetOf(text[i + static_cast<size_t>(k)]);
            if (sextet < 0) return false;
            n |= static_cast<uint32_t>(sextet) << (18 - 6 * k);
        }
        bytes += static_cast<char>(n >> 16 & 255);
        if (pad < 2) bytes += static_cast<char>(n >> 8 & 255);
        if (pad < 1) bytes += static_cast<char>(n & 255);
    }
    return true;
}

std::string KeyValueFiles::BlockKey(const std::string& name, int64_t block) const {
    return prefix_ + name + ":" + std::to_string(block);
}

// A missing file gets a record too, with size -1, so its absence is remembered until Create or a
// write changes it. The reference stays good while other files are loaded, since std::map does not
// move its entries, but ends when Remove erases the record.
KeyValueFiles::File& KeyValueFiles::Load(const std::string& name) {
    const auto found = files_.find(name);
    if (found != files_.end()) return found->second;
    File& file = files_[name];
    std::string text;
    if (_store.Get(SizeKey(name), text) && !text.empty()) {
        char* end = nullptr;
        const long long size = std::strtoll(text.c_str(), &end, 10);
        // A size that does not read as one is an empty file: its blocks are not to be trusted.
        file.size = end != nullptr && *end == '\0' && size >= 0 ? static_cast<int64_t>(size) : 0;
        file.storedSize = file.size;
    }
    return file;
}

std::string& KeyValueFiles::Block(const std::string& name, File& file, int64_t block) {
    const auto found = file.blocks.find(block);
    if (found != file.blocks.end()) return found->second;
    std::string text, bytes;
    // Clears what a failed Decode left half done; the empty block then reads as zeros and is
    // cached like any other.
    if (!_store.Get(BlockKey(name, block), text) || !Decode(text, bytes)) bytes.clear();
    if (bytes.size() > kBlockSize) bytes.resize(kBlockSize);
    return file.blocks[block] = std::move(bytes);
}

bool KeyValueFiles::Exists(const std::string& name) { return Load(name).size >= 0; }

int64_t KeyValueFiles::Size(const std::string& name) { return Load(name).size; }

bool KeyValueFiles::Create(const std::string& name) {
    File& file = Load(name);
    if (file.size >= 0) return true;
    // The size key is what makes a file exist, so it is stored at once, and the record changes
    // only after the store has taken it.
    if (!Owned() || !_store.Set(SizeKey(name), "0")) return false;
    file.size = file.storedSize = 0;
    return true;
}

size_t KeyValueFiles::Read(const std::string& name, int64_t offset, void* out, size_t count) {
    File& file = Load(name);
    if (offset < 0 || file.size <= offset || count == 0) return 0;
    const auto available = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), file.size - offset));
    auto* to = static_cast<char*>(out);
    size_t done = 0;
    while (done < available) {
        const int64_t at = offset + static_cast<int64_t>(done);
        // Ten bytes at offset 4090 are taken as 6 from the end of block 0 and 4 from the start of
        // block 1.
        const auto within = static_cast<size_t>(at % kBlock);
        const size_t take = std::min(available - done, kBlockSize - within);
        const std::string& bytes = Block(name, file, at / kBlock);
        for (size_t k = 0; k < take; ++k) to[done + k] = within + k < bytes.size() ? bytes[within + k] : '\0';
        done += take;
    }
    return available;
}

void KeyValueFiles::WriteBuffered(const std::string& name, int64_t offset, const void* data, size_t count) {
    File& file = Load(name);
    if (offset < 0) return;
    const int64_t size = std::max<int64_t>(file.size, 0);
    const auto* from = static_cast<const char*>(data);
    const int64_t end = offset + static_cast<int64_t>(count);
    size_t done = 0;
    // A write past the end first fills the gap's blocks, so that every block below the size is there.
    for (int64_t block = std::min(size, offset) / kBlock; block * kBlock < end; ++block) {
        // With size 100, ten bytes written at 9000 visit three blocks: block 0 keeps its 100 bytes
        // and is filled with zeros to 4096, block 1 becomes all zeros, and block 2 gets zeros up
        // to 808 and the data from 808 to 818.
        const int64_t blockStart = block * kBlock;
        const auto writeFrom = static_cast<size_t>(std::max<int64_t>(offset - blockStart, 0));
        const auto writeTo = static_cast<size_t>(std::min<int64_t>(end - blockStart, kBlock));
        // How many bytes of this block lie below the old size: 0 for a block wholly past it, 4096
        // for one wholly inside.
        const auto keep = static_cast<size_t>(std::clamp<int64_t>(size - blockStart, 0, kBlock));
        // A block written whole is not read first.
        std::string& bytes = writeFrom == 0 && writeTo == kBlockSize ? file.blocks[block] : Block(name, file, block);
        bytes.resize(keep, '\0');  // what lay past the size is gone
        if (writeTo > writeFrom) {
            if (bytes.size() < writeTo) bytes.resize(writeTo, '\0');
            std::memcpy(&bytes[writeFrom], from + done, writeTo - writeFrom);
            done += writeTo - writeFrom;
        } else if (blockStart + kBlock <= end) {
            bytes.resize(kBlockSize, '\0');  // a whole block of the gap
        }
        // Flush encodes whatever `blocks` holds under a dirty number, so a number in `dirty` must
        // have its block in `blocks`.
        file.dirty.insert(block);
    }
    file.size = std::max(size, end);
}

bool KeyValueFiles::Flush(const std::string& name) {
    File& file = Load(name);
    // Ownership matters only when there is something to store: flushing an unchanged file succeeds
    // even after another writer's claim.
    if ((!file.dirty.empty() || file.size != file.storedSize) && !Owned()) return false;
    while (!file.dirty.empty()) {
        const int64_t block = *file.dirty.begin();
        if (!_store.Set(BlockKey(name, block), Encode(file.blocks[block]))) return false;
        // The mark goes only after its block is stored, so a retry resumes at the block that was
        // refused.
        file.dirty.erase(file.dirty.begin());
    }
    if (file.size == file.storedSize) return true;
    if (!_store.Set(SizeKey(name), std::to_string(file.size))) return false;
    file.storedSize = file.size;
    return true;
}

bool KeyValueFiles::Write(const std::string& name, int64_t offset, const void* data, size_t count) {
    // WriteBuffered ignores a negative offset without a word, and Flush could then report success,
    // so it is refused here.
    if (offset < 0) return false;
    WriteBuffered(name, offset, data, count);
    return Flush(name);
}

bool KeyValueFiles::Append(const std::string& name, const std::string& data) {
    // A missing file's size of -1 becomes offset 0, and the write creates the file.
    return Write(name, std::max<int64_t>(Size(name), 0), data.data(), data.size());
}

bool KeyValueFiles::Truncate(const std::string& name, int64_t size) {
    if (size < 0) return false;
    File& file = Load(name);
    const int64_t old = file.size;
    // Growing is one zero byte written at the new end; WriteBuffered fills the gap before it.
    if (old < 0) return Create(name) && (size == 0 || Write(name, size - 1, "\0", 1));
    if (size >= old) return size == old || Write(name, size - 1, "\0", 1);
    // The size goes first: bytes past it are never read, and the next write past it drops them.
    if (!Owned() || !_store.Set(SizeKey(name), std::to_string(size))) return false;
    // Blocks may exist up to the larger of the two sizes, in memory or in the store, so both bound
    // the clearing.
    const int64_t stored = std::max(old, file.storedSize);
    file.size = file.storedSize = size;
    // Rounded up, so a block that is partly kept stays: cutting 10000 bytes to 5000 gives 2, which
    // removes block 2 and leaves block 1 with 904 bytes in use.
    const int64_t firstGone = (size + kBlock - 1) / kBlock;
    for (int64_t block = firstGone; block * kBlock < stored; ++block) {
        _store.Remove(BlockKey(name, block));
        file.blocks.erase(block);
        file.dirty.erase(block);
    }
    // Only the cached copy is shortened; the stored block keeps its old tail until it is next
    // written.
    if (size % kBlock != 0) {
        const auto last = file.blocks.find(size / kBlock);
        if (last != file.blocks.end() && last->second.size() > static_cast<size_t>(size % kBlock))
            last->second.resize(static_cast<size_t>(size % kBlock));
    }
    return true;
}

// Does nothing once another writer holds the claim. The size key goes before the blocks, so a
// removal cut short leaves no file, only blocks that no size refers to.
void KeyValueFiles::Remove(const std::string& name) {
    if (!Owned()) return;
    File& file = Load(name);
    const int64_t stored = std::max(file.size, file.storedSize);
    if (file.storedSize >= 0) _store.Remove(SizeKey(name));
    for (int64_t block = 0; block * kBlock < stored; ++block) _store.Remove(BlockKey(name, block));
    files_.erase(name);
}

bool KeyValueFiles::Rename(const std::string& from, const std::string& to) {
    const int64_t size = Size(from);
    if (size < 0) return false;
    Remove(to);
    // The whole file passes through memory, because its blocks are stored under keys that contain
    // its name.
    std::vector<char> bytes(static_cast<size_t>(size));
    Read(from, 0, bytes.data(), bytes.size());
    if (!Create(to) || !Write(to, 0, bytes.data(), bytes.size())) {
        Remove(to);
        return false;
    }
    Remove(from);
    return true;
}

// The token is remembered only once stored, so after a refusal the earlier claim, or none, still
// applies. File sizes share this key space: no file may be named ".owner" or ".probe".
bool KeyValueFiles::Claim(const std::string& token) {
    if (!_store.Set(prefix_ + ".owner", token)) return false;
    owner_ = token;
    return true;
}

// Reads the store on each call instead of caching the answer, since the other writer changes the
// key from outside. With a claim made, a key that is gone or unreadable counts as lost.
bool KeyValueFiles::Owned() {
    if (owner_.empty()) return true;
    std::string current;
    return _store.Get(prefix_ + ".owner", current) && current == owner_;
}

bool KeyValueFiles::Writable() {
    if (!Owned()) return false;
    const std::string probe = prefix_ + ".probe";
    if (!_store.Set(probe, "1")) return false;
    _store.Remove(probe);
    return true;
}

}  // namespace platform
