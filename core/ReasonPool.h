#ifndef VEK_CORE_REASONPOOL_H
#define VEK_CORE_REASONPOOL_H

// The refusal reasons of one device tree: devices refused an operation for
// the same reason hold one read-only copy of it instead of one each.

#include <cstddef>
#include <unordered_map>

#include "core/AttributeSource.h"
#include "foundation/SharedPtr.h"

namespace Core {

class ReasonPool {
public:
    // A held reason with the same attributes (names, values and order), or
    // a new copy of this one, held for the next device. What it gives is
    // shared: readers only.
    Common::shared_ptr<AttributeSource> share(const AttributeSource& reason);

    // The distinct reasons held.
    std::size_t size() const { return m_reasons.size(); }

private:
    // Lets go of reasons no device holds any more, once the pool has
    // doubled since the last look, so it stays in step with the tree.
    void sweep();

    std::unordered_multimap<std::size_t, Common::shared_ptr<AttributeSource> > m_reasons;
    std::size_t m_sweepAt = 64;
};

} // namespace Core

#endif
