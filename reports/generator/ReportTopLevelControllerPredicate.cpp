/*
 * Follows a report's re-enumeration and keeps its device total current. The predicate is asked
 * before discoveries and before children are visited; it uses these questions to call the
 * generator's static callbacks, and refuses a few discoveries. The callbacks lead to recount,
 * which counts from m_root and reports progress. Because that happens again and again during one
 * run, the count is kept in notes on the devices, one key per selection, and only subtrees without
 * a valid note are walked.
 */
#include "reports/generator/ReportTopLevelControllerPredicate.h"

#include <mutex>

#include "reports/presenter/CKDXPresenter.h"
#include "reports/generator/ReportGenerator.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSDL_PRIVATE {

namespace {

namespace Kinds = Registration::Kinds;

std::string typeOf(const Common::shared_ptr<Core::Device>& device) {
    return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
}

// hasParent has to be tested before pParent is read. A controller below anything but the root does
// not match.
bool isTopLevelController(const Common::shared_ptr<Core::Device>& device) {
    return typeOf(device) == Kinds::CTRL && device->hasParent() && typeOf(device->pParent()) == Kinds::ROOT;
}

// Discoveries a report's re-enumeration leaves out.
const char* const SkippedDiscoveries[] = {
    Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS,
    Interface::StorageMod::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS,
    Interface::StorageMod::PhysicalDrive::OPERATION_DISCOVER_PHYS,
};

} // namespace

ReportTopLevelControllerPredicate::ReportTopLevelControllerPredicate(Callback discover, Callback topLevel,
                                                                     Callback device, void* context,
                                                                     const std::string& selectedIds)
    : m_discover(discover), m_topLevel(topLevel), m_device(device), m_context(context), m_selectedIds(selectedIds) {}

bool ReportTopLevelControllerPredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                              const std::string& name) const {
    std::string type = typeOf(device);
    // A controller is announced only at its storage enclosure discovery, an HBA at whichever
    // discovery is asked about. The announcement comes before the skip list and does not affect
    // the answer.
    bool announced = (type == Kinds::CTRL && name == Interface::StorageMod::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES) ||
                     type == Kinds::HBA;
    if (announced && (m_selectedIds.empty() || CReportGenerator::isSelected(device, m_selectedIds)))
        m_discover(device, m_context, m_selectedIds);
    for (const char* skipped : SkippedDiscoveries)
        if (name == skipped)
            return false;
    return true;
}

bool ReportTopLevelControllerPredicate::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device,
                                                                  bool reporting) const {
    // A call with reporting false returns before the insert, so the device is still announced when
    // a reporting call comes later; after that, repeats are ignored.
    if (!reporting || !m_reported.insert(device.get()).second)
        return true;
    // A top-level controller causes two progress reports: this one still carries the previous
    // controller's name and count, the next one its own.
    m_device(device, m_context, m_selectedIds);
    if (isTopLevelController(device))
        m_topLevel(device, m_context, m_selectedIds);
    return true;
}

bool ReportTopLevelControllerPredicate::deferWriteOperationRegistration() const { return true; }

bool CReportGenerator::isSelected(const Common::shared_ptr<Core::Device>& device, const std::string& selectedIds) {
    // A plain substring search: an empty id occurs in every selection.
    return selectedIds.find(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)) != std::string::npos;
}

unsigned int CReportGenerator::DeviceCount(const Common::shared_ptr<Core::Device>& device,
                                           const std::string& selectedIds) const {
    // The key is looked up once and passed down, so the recursion does not take countKey's lock at
    // every device.
    return countUnder(device, selectedIds, countKey(selectedIds));
}

unsigned int CReportGenerator::countUnder(const Common::shared_ptr<Core::Device>& device,
                                          const std::string& selectedIds, std::uint64_t key) const {
    // Counted again at every device a report's re-enumeration meets: what
    // the type decides is kept per device, and the count of every subtree
    // that did not change since.
    unsigned int count = 0;
    if (device->readSubtreeNote(key, count))
        return count;
    const unsigned int kind = countedKind(*device);
    if ((kind & KIND_REPORTED) != 0) {
        // With "A" selected, a top-level controller "B" with ten drives counts 0, as its children
        // are never visited. A failed controller is tested wherever it sits, any other controller
        // only directly below the root. Types that are not reported add nothing themselves, but
        // their children still count.
        if (!selectedIds.empty() &&
            ((kind & KIND_FAILED_CONTROLLER) != 0 || ((kind & KIND_CONTROLLER) != 0 && isTopLevelController(device))) &&
            !isSelected(device, selectedIds)) {
            device->writeSubtreeNote(key, 0);
            return 0;
        }
        count = 1;
    }
    for (Core::DeviceList::iterator child = device->beginChild(); child != device->endChild(); ++child)
        count += countUnder(*child, selectedIds, key);
    device->writeSubtreeNote(key, count);
    return count;
}

std::uint64_t CReportGenerator::countKey(const std::string& selectedIds) {
    // One key per selection, shared by every generator: they count alike.
    static std::mutex lock;
    static Common::map<std::string, std::uint64_t> keys;
    std::lock_guard<std::mutex> held(lock);
    // A selection seen for the first time gets a zero entry, so zero means that no key is assigned
    // yet. Separate keys keep a count made under one selection from answering for another.
    std::uint64_t& key = keys[selectedIds];
    if (key == 0)
        key = Core::Device::newSubtreeNoteKey();
    return key;
}

unsigned int CReportGenerator::countedKind(const Core::Device& device) const {
    // Every generator reports the same types: one note serves them all.
    static const int reader = 0;
    unsigned int kind = 0;
    if (device.readNote(&reader, kind))
        return kind;
    static const std::string typeName(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    const Core::AttributeValue* held = device.findValue(typeName);
    const std::string type = held != nullptr ? held->text() : std::string();
    // The flags combine: a Kinds::CTRL device gets 1 + 4 = 5, a failed array controller 1 + 2 = 3,
    // a drive 1. Sharing the note holds only while every generator fills m_reportedTypes from the
    // same table.
    if (m_reportedTypes.contains(type))
        kind |= KIND_REPORTED;
    if (type == Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER)
        kind |= KIND_FAILED_CONTROLLER;
    if (type == Kinds::CTRL)
        kind |= KIND_CONTROLLER;
    device.writeNote(&reader, kind);
    return kind;
}

void CReportGenerator::recount(const std::string& selectedIds) {
    // Counting here serves progress alone; GenerateReport makes the final count itself.
    if (m_pStateReporter == nullptr)
        return;
    m_totalDevices = m_root ? DeviceCount(m_root, selectedIds) : 0;
    reportProgress(0);
}

void CReportGenerator::DiscoverTopLevelController(Common::shared_ptr<Core::Device>, void* context,
                                                  const std::string& selectedIds) {
    static_cast<CReportGenerator*>(context)->recount(selectedIds);
}

void CReportGenerator::ReportDevice(Common::shared_ptr<Core::Device>, void* context, const std::string& selectedIds) {
    static_cast<CReportGenerator*>(context)->recount(selectedIds);
}

void CReportGenerator::ReportTopLevelController(Common::shared_ptr<Core::Device> device, void* context,
                                                const std::string& selectedIds) {
    CReportGenerator* generator = static_cast<CReportGenerator*>(context);
    // Counted even without a reporter, since topLevelCount() exposes it; the name is read only for
    // progress and must be set before recount reports it.
    ++generator->m_topLevelCount;
    if (generator->m_pStateReporter == nullptr)
        return;
    generator->m_topLevelName = CKDXPresenter::marketingName(device);
    generator->recount(selectedIds);
}

} // namespace VEKSDL_PRIVATE
