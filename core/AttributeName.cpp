#include "core/AttributeName.h"

#include <mutex>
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

} // namespace

AttributeName::AttributeName() : m_text(emptyName()) {}
AttributeName::AttributeName(const std::string& text) : m_text(intern(text)) {}
AttributeName::AttributeName(const char* text) : m_text(intern(text ? std::string(text) : std::string())) {}

} // namespace Core
