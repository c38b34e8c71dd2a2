#ifndef VEK_TESTS_BROWSING_DETAILPAGEFIXTURE_H
#define VEK_TESTS_BROWSING_DETAILPAGEFIXTURE_H

// Reading detail pages back in tests: sections by title, rows as plain
// pairs, and associations between fixture devices.

#include <string>
#include <utility>
#include <vector>

#include "browsing/details/SALDetailPages.h"
#include "core/DeviceAssociation.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/common/DeviceFixtures.h"

namespace DetailPageFixture {

namespace SAL = VEKSAL_PRIVATE;
typedef std::vector<std::pair<std::string, std::string> > Rows;
using DeviceFixtures::DevicePtr;

inline Rows rowsOf(const SAL::DetailSection& section) {
    Rows rows;
    for (const auto& row : section.second)
        rows.push_back({row.first, row.second});
    return rows;
}

inline std::vector<std::string> titles(const SAL::DetailPage& page) {
    std::vector<std::string> names;
    for (const SAL::DetailSection& section : page)
        names.push_back(section.first);
    return names;
}

// The rows of the first section with the title; none when there is none.
inline Rows section(const SAL::DetailPage& page, const std::string& title) {
    for (const SAL::DetailSection& s : page)
        if (s.first == title)
            return rowsOf(s);
    return Rows();
}

// The value of the first row with the key in the section; "<none>" without one.
inline std::string value(const SAL::DetailPage& page, const std::string& title, const std::string& key) {
    for (const auto& row : section(page, title))
        if (row.first == key)
            return row.second;
    return "<none>";
}

inline bool hasKey(const Rows& rows, const std::string& key) {
    for (const auto& row : rows)
        if (row.first == key)
            return true;
    return false;
}

// A new schema root, made after the layer has started so that the layer's
// clone of the process-wide root keeps the first root id.
inline DevicePtr root() {
    BrowsingTree::process();
    return DeviceFixtures::root();
}

// With no other device the association is left present but empty: a device
// keeps it only while it holds one, so its only device is cleared again.
inline void associate(const DevicePtr& device, const char* name, const std::vector<DevicePtr>& others) {
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
    const DevicePtr placeholder = DeviceFixtures::make("ATTR_VALUE_TYPE_PLACEHOLDER");
    for (const DevicePtr& other : others)
        link->receive(other);
    if (others.empty())
        link->receive(placeholder);
    device->receive(link);
    if (others.empty())
        link->clear(placeholder);
}

// A multi-domain path list: one map of (entry name, text) per path.
inline Core::AttributeValue paths(const std::vector<std::vector<std::pair<const char*, const char*> > >& list) {
    Common::list<Core::AttributeValue> values;
    for (const auto& path : list) {
        Common::map<std::string, Core::AttributeValue> facts;
        for (const auto& fact : path)
            facts[fact.first] = Core::AttributeValue(std::string(fact.second));
        values.push_back(Core::AttributeValue(facts));
    }
    return Core::AttributeValue(values);
}

inline std::string id(const DevicePtr& device) {
    return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
}

// The level rule of every builder: -1 empty, 0 and 2 the header alone, 3
// and 100 the same full page.
template <class Builder>
void expectLevelRule(Builder build, const DevicePtr& device, const std::string& what) {
    EXPECT_TRUE(build(device, -1).empty()) << what;
    const SAL::DetailPage header = build(device, 0);
    ASSERT_EQ(1u, header.size()) << what;
    EXPECT_EQ("L0", header[0].first) << what;
    EXPECT_EQ(rowsOf(header[0]), rowsOf(build(device, 2)[0])) << what;
    EXPECT_EQ(1u, build(device, 2).size()) << what;
    const SAL::DetailPage full = build(device, 3);
    EXPECT_GT(full.size(), 1u) << what;
    EXPECT_EQ(titles(full), titles(build(device, 100))) << what;
    for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(rowsOf(full[i]), rowsOf(build(device, 100)[i])) << what << " " << full[i].first;
}

} // namespace DetailPageFixture

#endif
