/*
 * Answers repeated searches below one root by a table lookup instead of a tree walk. A search
 * tests the root, brings the flat node list up to date or builds it anew, gets the table for the
 * key's names and takes the first reachable position filed under the wanted texts. Tables, parent
 * links and subtree ends all refer to positions in the node list, so list and tables are cleared
 * together. The index owns no device; it keeps plain pointers to devices and to their child-list
 * entries.
 */
#include "reports/presenter/AssociationIndex.h"

#include <algorithm>

namespace VEKSDL_PRIVATE {

namespace {

// The text a finder compares the value by.
std::string textOf(const Core::AttributeValue& value) {
    std::string scratch;
    return Core::comparedText(value, scratch);
}

} // namespace

AssociationIndex::AssociationIndex() : m_noteKey(Core::Device::newSubtreeNoteKey()) {}

Common::shared_ptr<Core::Device> AssociationIndex::find(const Common::shared_ptr<Core::Device>& root,
                                                        const Core::AttributeCriteria& key) {
    if (!root || !root->isValid())
        return Common::shared_ptr<Core::Device>();
    // The root is tested here because position 0 is never filed in a table, so no bucket could
    // yield it.
    if (Core::meetsEveryCriterion(*root, key))
        return root;
    // A catchUp that fails may leave the tables partly refiled; that does no harm because rebuild
    // discards them all.
    if (m_nodes.empty() || m_nodes[0].device != root.get() || !catchUp(0))
        rebuild(*root);
    Texts names;
    Texts wanted;
    for (Core::AttributeCriteria::const_iterator entry = key.begin(); entry != key.end(); ++entry) {
        names.push_back(entry->first);
        wanted.push_back(textOf(entry->second));
    }
    const Table& table = tableFor(names);
    const Buckets::const_iterator found = table.buckets.find(wanted);
    if (found == table.buckets.end())
        return Common::shared_ptr<Core::Device>();
    // Positions ascend within a bucket and follow the walk order, so the first reachable one is
    // what a downward search would meet first.
    for (std::size_t position : found->second)
        if (reachable(position))
            return *m_nodes[position].entry;
    return Common::shared_ptr<Core::Device>();
}

void AssociationIndex::rebuild(const Core::Device& root) {
    m_nodes.clear();
    m_tables.clear();
    m_nodes.push_back(Node{nullptr, &root, root.changeStamp(), 0, 0});
    collect(0);
}

// Numbers the subtree depth first. A root with children A and B, where A has child A1, gives A 1,
// A1 2 and B 3; the end of A is 3, which is where B starts.
void AssociationIndex::collect(std::size_t position) {
    const Core::Device& device = *m_nodes[position].device;
    for (Core::DeviceList::iterator child = device.beginChild(); child != device.endChild(); ++child) {
        if (!*child)
            continue;
        const std::size_t at = m_nodes.size();
        m_nodes.push_back(Node{&*child, child->get(), (*child)->changeStamp(), position, 0});
        collect(at);
    }
    // The node is indexed again because the nested push_back calls may have moved the vector's
    // storage.
    m_nodes[position].end = m_nodes.size();
    device.writeSubtreeNote(m_noteKey, 0);
}

bool AssociationIndex::catchUp(std::size_t position) {
    const Core::Device& device = *m_nodes[position].device;
    unsigned int ignored = 0;
    if (device.readSubtreeNote(m_noteKey, ignored))
        return true;
    if (position != 0 && device.changeStamp() != m_nodes[position].stamp) {
        m_nodes[position].stamp = device.changeStamp();
        for (std::map<Texts, Table>::iterator table = m_tables.begin(); table != m_tables.end(); ++table)
            refile(table->first, table->second, position);
    }
    // The same children in the same entries, each caught up in turn.
    std::size_t at = position + 1;
    for (Core::DeviceList::iterator child = device.beginChild(); child != device.endChild(); ++child) {
        if (!*child)
            continue;
        // The end test comes first: at may equal the size of the list, where there is no node to
        // read.
        if (at == m_nodes[position].end || m_nodes[at].entry != &*child || m_nodes[at].device != child->get() ||
            !catchUp(at))
            return false;
        at = m_nodes[at].end;
    }
    if (at != m_nodes[position].end)
        return false;
    device.writeSubtreeNote(m_noteKey, 0);
    return true;
}

void AssociationIndex::refile(const Texts& names, Table& table, std::size_t position) {
    Texts texts;
    for (const std::string& name : names) {
        const Core::AttributeValue* value = m_nodes[position].device->findValue(name);
        if (value == nullptr)
            break;
        texts.push_back(textOf(*value));
    }
    const bool carried = texts.size() == names.size();
    // A reference, so the assignments below update the table. Map iterators stay valid while other
    // buckets come and go.
    Buckets::iterator& bucket = table.bucketOf[position];
    if (bucket != table.buckets.end()) {
        if (carried && bucket->first == texts)
            return;
        std::vector<std::size_t>& held = bucket->second;
        held.erase(std::lower_bound(held.begin(), held.end(), position));
        if (held.empty())
            table.buckets.erase(bucket);
        // The old iterator may point to a bucket just erased, so it must not stay in bucketOf.
        bucket = table.buckets.end();
    }
    if (!carried)
        return;
    bucket = table.buckets.insert(Buckets::value_type(texts, std::vector<std::size_t>())).first;
    std::vector<std::size_t>& held = bucket->second;
    held.insert(std::lower_bound(held.begin(), held.end(), position), position);
}

AssociationIndex::Table& AssociationIndex::tableFor(const Texts& names) {
    std::map<Texts, Table>::iterator kept = m_tables.find(names);
    if (kept != m_tables.end())
        return kept->second;
    // The table is created in its final place before bucketOf takes its end() iterators, which
    // belong to that one map.
    Table& table = m_tables[names];
    table.bucketOf.assign(m_nodes.size(), table.buckets.end());
    for (std::size_t position = 1; position < m_nodes.size(); ++position)
        refile(names, table, position);
    return table;
}

// Validity is asked at each lookup, not filed. The root is left out because find has already
// tested it.
bool AssociationIndex::reachable(std::size_t position) const {
    for (std::size_t at = position; at != 0; at = m_nodes[at].parent)
        if (!m_nodes[at].device->isValid())
            return false;
    return true;
}

} // namespace VEKSDL_PRIVATE
