/*
 * Offers and stores a read cache size as one byte in a named system variable, not through a
 * controller command. The filter requires that the variable can be read, getCapabilityPtr reads it
 * to mark the current size, and visit overwrites it. One table translates between argument text
 * and stored byte, searched by byte for the current mark and by text for the write. visit ignores
 * the controller it is given, so the value written does not depend on which one is visited.
 */
#include "config/settings/WriteSetSplitReadCache.h"

#include "config/settings/PowerSettingNames.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "system/InterfaceSysModSystem.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace System = Interface::SysMod::System;

// Reading and writing share this name; changing it would cut the setting off from a value already
// stored.
const char kVariable[] = "QXHRRAC";

// The stored byte is a code and not a size: 64 MB is kept as 1 and 128 MB as 2, with 0 for
// disabled.
struct CacheSize {
    const char* value;
    unsigned char stored;
    bool isDefault;
};

// In the order the capability offers them; 256 MB is neither offered nor taken.
const CacheSize kSizes[] = {
    {CAC::ATTR_VALUE_QXHRAC_DISABLED, 0, false},
    {CAC::ATTR_VALUE_QXHRAC_64MB, 1, true},
    {CAC::ATTR_VALUE_QXHRAC_128MB, 2, false},
};

// Either kind of variable is enough. Both the filter and visit ask, so a visit that was not
// filtered first still reports failure before it tries to write.
bool variablesSupported() { return System::IsLegacyEVSupported() || System::IsUEFIVarsSupported(); }

// The reason is assigned to a default-made verdict, which lets the filter refuse in a single
// return statement.
Core::FilterReturn refused(const char* reason) {
    Core::FilterReturn verdict;
    verdict = reason;
    return verdict;
}

// The stored byte; false when the variable cannot be read.
bool readStored(unsigned char& stored) {
    // One byte is all that `stored` can hold, so the length must not grow unless the buffer does.
    int length = 1;
    return System::ReadLegacyEV(kVariable, &stored, length);
}

class WriteSetGlobalEVsFilter : public Core::Filter {
protected:
    // The first check to fail supplies the reason, so the order decides what is reported: no split
    // cache, no offline support, the FilterOFAStatus refusal, no variable support, then an
    // unreadable variable. The read comes last, once variables are known to be supported.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        if (!device->hasAttributeAndIs(AC::ATTR_NAME_HAS_SPLITCACHE, AC::ATTR_VALUE_HAS_SPLITCACHE_TRUE))
            return refused(Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE);
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        if (!verdict)
            return verdict;
        if (!variablesSupported())
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        // The value is dropped; the read only probes whether the variable can be read.
        unsigned char stored = 0;
        if (!readStored(stored))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND);
        return verdict;
    }
};

} // namespace

WriteSetSplitReadCache::WriteSetSplitReadCache() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetSplitReadCache::~WriteSetSplitReadCache() {}

std::string WriteSetSplitReadCache::nameImpl() const { return CAC::OPERATION_WRITE_SET_SPLIT_READCACHE; }

unsigned int WriteSetSplitReadCache::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetSplitReadCache::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetGlobalEVsFilter());
}

// The device is not looked at, because the size comes from the variable alone.
Common::shared_ptr<Core::Capability> WriteSetSplitReadCache::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // A variable that cannot be read counts as disabled.
    unsigned char stored = 0;
    readStored(stored);
    Common::shared_ptr<Core::Capability> size = stringArgumentClass(CAC::ATTR_NAME_QXHRAC);
    // A stored 2 marks 128 MB as current while 64 MB stays the default. A byte above 2 matches no
    // row, so no size is marked as current.
    for (const CacheSize& s : kSizes)
        offerValue(*size, s.value, s.isDefault, stored == s.stored);
    root->Subscribe(size);
    return root;
}

Core::OperationReturn WriteSetSplitReadCache::visit(Schema::ArrayController&) {
    // Without either kind of variable nothing can be kept: a failure, not
    // a success that wrote nothing.
    if (!variablesSupported())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    // Tested after variable support, so a system without variables reports a failure even when the
    // argument is missing too.
    if (!hasArgument(CAC::ATTR_NAME_QXHRAC))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    const std::string text = getArgValue(CAC::ATTR_NAME_QXHRAC);
    for (const CacheSize& s : kSizes) {
        if (text != s.value)
            continue;
        // The table row is const, so a local copy gives the call a byte of its own to point at.
        unsigned char stored = s.stored;
        int length = 1;
        if (!System::WriteLegacyEV(kVariable, &stored, length))
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
    }
    // Reached when no row matched, and so before anything was written; a matching row has already
    // returned from inside the loop.
    return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
}

} // namespace Operations
