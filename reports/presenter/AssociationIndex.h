#ifndef VEK_REPORTS_PRESENTER_ASSOCIATIONINDEX_H
#define VEK_REPORTS_PRESENTER_ASSOCIATIONINDEX_H

// The devices below one device by the texts of the attributes a key names,
// in the order a downward search meets them. Subtree notes on the devices
// tell what changed since: a device whose attributes changed is filed
// again, a changed child list builds the index anew.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AttributeSource.h"
#include "core/Device.h"

namespace VEKSDL_PRIVATE {

class AssociationIndex {
public:
    AssociationIndex();

    // What Core::DeviceFinder(root) with the key's pairs finds DOWN: the
    // first valid device at or below root, past valid devices only, whose
    // attribute texts equal the key's; an empty pointer when none.
    Common::shared_ptr<Core::Device> find(const Common::shared_ptr<Core::Device>& root,
                                          const Core::AttributeCriteria& key);

private:
    typedef std::vector<std::string> Texts;
    // Positions of the devices carrying the texts, in walk order.
    typedef std::map<Texts, std::vector<std::size_t> > Buckets;

    struct Table {
        Buckets buckets;
        // The bucket of each position; buckets.end() for a device lacking
        // one of the names, and for the root.
        std::vector<Buckets::iterator> bucketOf;
    };

    struct Node {
        // The entry in the parent's child list; null for the root.
        const Common::shared_ptr<Core::Device>* entry;
        const Core::Device* device;
        std::uint64_t stamp;
        std::size_t parent;
        // One past the last position of the subtree.
        std::size_t end;
    };

    void rebuild(const Core::Device& root);
    void collect(std::size_t position);
    // Files again what changed since the notes were written; false when a
    // child list changed.
    bool catchUp(std::size_t position);
    void refile(const Texts& names, Table& table, std::size_t position);
    Table& tableFor(const Texts& names);
    // Whether the device and every device above it below the root is valid.
    bool reachable(std::size_t position) const;

    const std::uint64_t m_noteKey;
    // The root at position 0, then every device below it in walk order.
    std::vector<Node> m_nodes;
    std::map<Texts, Table> m_tables;
};

} // namespace VEKSDL_PRIVATE

#endif
