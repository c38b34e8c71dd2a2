/*
 * Finds equal reasons by hash and then by full comparison, and hands out one shared copy. The pool
 * holds a reference of its own to each reason, which is why unused ones need sweeping.
 */
#include "core/ReasonPool.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Core {

namespace {

std::size_t hashOf(const AttributeSource& reason) {
    std::size_t h = 0;
    const std::hash<std::string> hash;
    for (AttributeSource::const_iterator a = reason.beginAttribute(); a != reason.endAttribute(); ++a) {
        // Order counts: name hash 2 and value hash 5 give 2 * 31 + 5 = 67, swapped they give 157.
        h = h * 31 + hash(a->first);
        h = h * 31 + hash(a->second.text());
    }
    return h;
}

// Same attribute names and values, in the same order.
bool sameAttributes(const AttributeSource& a, const AttributeSource& b) {
    AttributeSource::const_iterator i = a.beginAttribute(), j = b.beginAttribute();
    for (; i != a.endAttribute() && j != b.endAttribute(); ++i, ++j)
        if (i->first != j->first || i->second != j->second)
            return false;
    return i == a.endAttribute() && j == b.endAttribute();
}

} // namespace

Common::shared_ptr<AttributeSource> ReasonPool::share(const AttributeSource& reason) {
    const std::size_t key = hashOf(reason);
    auto range = m_reasons.equal_range(key);
    // Different reasons may share a hash, so each candidate is compared in full.
    for (auto held = range.first; held != range.second; ++held)
        if (sameAttributes(*held->second, reason))
            return held->second;
    if (m_reasons.size() >= m_sweepAt)
        sweep();
    Common::shared_ptr<AttributeSource> copy(new AttributeSource(reason));
    m_reasons.emplace(key, copy);
    return copy;
}

void ReasonPool::sweep() {
    // A use count of 1 means only the pool still holds the reason.
    for (auto held = m_reasons.begin(); held != m_reasons.end();)
        held = held->second.use_count() == 1 ? m_reasons.erase(held) : std::next(held);
    // With 100 reasons left the next sweep comes at 200; with 20 left, at 64.
    m_sweepAt = std::max<std::size_t>(64, 2 * m_reasons.size());
}

} // namespace Core
