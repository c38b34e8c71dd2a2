#include "command/PhysicalDeviceIterator.h"

#include <cctype>

#include "command/DiscoveryCache.h"
#include "system/SysModUtils.h"

namespace {

// The device index field read the way atoi does: blanks, a sign, digits.
// The field is found in place, as toPropertyTable would split it.
unsigned short deviceIndexOf(const std::string& handle) {
    std::size_t at = 0;
    for (int field = 0; field < Core::SysMod::PROP_DEVICE_INDEX; ++field) {
        const std::size_t separator = handle.find("\r\n", at);
        if (separator == std::string::npos)
            return 0;
        at = separator + 2;
    }
    std::size_t end = handle.find("\r\n", at);
    if (end == std::string::npos)
        end = handle.size();
    while (at < end && std::isspace(static_cast<unsigned char>(handle[at])))
        ++at;
    bool negative = false;
    if (at < end && (handle[at] == '+' || handle[at] == '-'))
        negative = handle[at++] == '-';
    unsigned long value = 0;
    for (; at < end && std::isdigit(static_cast<unsigned char>(handle[at])); ++at)
        value = (value * 10 + static_cast<unsigned long>(handle[at] - '0')) & 0xFFFFFFFFul;
    if (negative)
        value = (0x100000000ul - value) & 0xFFFFFFFFul;
    return static_cast<unsigned short>(value);
}

} // namespace

PhysicalDeviceIterator::PhysicalDeviceIterator(ConcreteSCSIDevice& controller) {
    ProcessPhysicalDeviceIterator(controller.handle(), m_categories);
}

PhysicalDeviceIterator::HandleList& PhysicalDeviceIterator::category(unsigned char category) {
    return m_categories[category];
}

std::size_t PhysicalDeviceIterator::size(unsigned char c) {
    return category(c).size();
}

PhysicalDeviceIterator::HandleList::iterator PhysicalDeviceIterator::begin(unsigned char c) {
    return category(c).begin();
}

PhysicalDeviceIterator::HandleList::iterator PhysicalDeviceIterator::end(unsigned char c) {
    return category(c).end();
}

PhysicalDeviceIterator::HandleList::iterator PhysicalDeviceIterator::begin() {
    BuildCombinedDeviceList();
    return m_combined.begin();
}

PhysicalDeviceIterator::HandleList::iterator PhysicalDeviceIterator::end() {
    return m_combined.end();
}

void PhysicalDeviceIterator::BuildCombinedDeviceList() {
    if (!m_combined.empty())
        return;
    for (CategoryMap::const_iterator c = m_categories.begin(); c != m_categories.end(); ++c)
        for (HandleList::const_iterator h = c->second.begin(); h != c->second.end(); ++h)
            m_combined.push_back(*h);
}

std::string PhysicalDeviceIterator::find(unsigned short index) {
    // In category order, as the combined list holds them: the last handle of
    // an index wins.
    if (m_byIndex.empty())
        for (CategoryMap::const_iterator c = m_categories.begin(); c != m_categories.end(); ++c)
            for (HandleList::const_iterator h = c->second.begin(); h != c->second.end(); ++h)
                m_byIndex[deviceIndexOf(*h)] = &*h;
    Common::map<unsigned short, const std::string*>::const_iterator found = m_byIndex.find(index);
    return found == m_byIndex.end() ? std::string() : *found->second;
}

std::string PhysicalDeviceIterator::GetDeviceInfo(ConcreteSCSIDevice& controller, unsigned short index,
                                                  unsigned char c) {
    HandleList& list = category(c);
    ProcessMaskedPhysicalDevice(controller.handle(), index,
                                static_cast<Interface::SysMod::Discovery::EnPhysicalDeviceType>(c), list);
    m_combined.clear();
    m_byIndex.clear();
    return find(index);
}

std::string PhysicalDeviceIterator::getSasAddress(const std::string& handle) const {
    return Core::SysMod::getSasAddress(handle);
}

void PhysicalDeviceIterator::getSasAddress(const std::string& handle, unsigned char* address) const {
    Core::SysMod::getSasAddress(handle, address);
}

std::string PhysicalDeviceIterator::getParentSasAddress(const std::string& handle) const {
    return Core::SysMod::getParentSasAddress(handle);
}

unsigned char PhysicalDeviceIterator::getPhyIdentifier(const std::string& handle) const {
    return Core::SysMod::getPhyIdentifier(handle);
}

unsigned char PhysicalDeviceIterator::getParentPhyIdentifier(const std::string& handle) const {
    return Core::SysMod::getParentPhyIdentifier(handle);
}

unsigned short PhysicalDeviceIterator::getDeviceType(const std::string& handle) const {
    return Core::SysMod::getDeviceType(handle);
}

LogicalDeviceIterator::LogicalDeviceIterator(ConcreteSCSIDevice& controller) : m_controller(controller.handle()) {
    ProcessLogicalDeviceIterator(m_controller, m_handles, m_byIndex);
}

LogicalDeviceIterator::IndexMap::iterator LogicalDeviceIterator::findInternal(unsigned short index) {
    IndexMap::iterator found = m_byIndex.find(index);
    if (found != m_byIndex.end())
        return found;
    ProcessMaskedLogicalDevice(m_controller, index, m_byIndex);
    return m_byIndex.find(index);
}
