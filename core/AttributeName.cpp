#include "core/AttributeName.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace Core {

namespace {

// Never freed: names outlive every device, static ones included.
struct Names {
    std::mutex lock;
    std::unordered_set<std::string> texts;
};

Names& names() {
    static Names* held = new Names;
    return *held;
}

const std::string* intern(const std::string& text) {
    Names& n = names();
    std::lock_guard<std::mutex> guard(n.lock);
    return &*n.texts.insert(text).first;
}

const std::string* emptyName() {
    static const std::string* empty = intern(std::string());
    return empty;
}

// A text at a new address, a temporary string's say, is found by its hash
// among the names this thread made last.
const std::string* internHashed(const char* text, std::size_t size) {
    static thread_local const std::string* recent[1024];
    const std::size_t hash = std::hash<std::string_view>()(std::string_view(text, size));
    const std::string*& slot = recent[hash % 1024];
    if (slot != nullptr && slot->size() == size && std::memcmp(slot->data(), text, size) == 0)
        return slot;
    slot = intern(std::string(text, size));
    return slot;
}

// Most names come from the same few texts in the program's tables: each
// thread remembers, by the text's address, the name it last made from it,
// and takes it again when the text there is still the same.
const std::string* internText(const char* text, std::size_t size) {
    struct Recent {
        const char* text = nullptr;
        const std::string* name = nullptr;
    };
    static thread_local Recent recent[512];
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(text) >> 3) % 512];
    if (slot.text == text && slot.name->size() == size && std::memcmp(slot.name->data(), text, size) == 0)
        return slot.name;
    slot.text = text;
    slot.name = internHashed(text, size);
    return slot.name;
}

} // namespace

AttributeName::AttributeName() : m_text(emptyName()) {}
AttributeName::AttributeName(const std::string& text) : m_text(internText(text.data(), text.size())) {}
AttributeName::AttributeName(const char* text) : m_text(text ? internText(text, std::strlen(text)) : emptyName()) {}

} // namespace Core
