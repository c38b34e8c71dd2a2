#ifndef VEK_REPORTS_GENERATOR_REPORTTOPLEVELCONTROLLERPREDICATE_H
#define VEK_REPORTS_GENERATOR_REPORTTOPLEVELCONTROLLERPREDICATE_H

// The re-enumeration policy of a report: no mirror-group, parity-group or
// phy discovery, and progress callbacks to the generator that runs it.

#include <set>
#include <string>

#include "core/Device.h"

namespace VEKSDL_PRIVATE {

class ReportTopLevelControllerPredicate : public Core::Device::ReenumeratePredicate {
public:
    typedef void (*Callback)(Common::shared_ptr<Core::Device> device, void* context, const std::string& selectedIds);

    ReportTopLevelControllerPredicate(Callback discover, Callback topLevel, Callback device, void* context,
                                      const std::string& selectedIds);

    bool canPerformDiscoverFor(Common::shared_ptr<Core::Device> device, const std::string& name) const override;
    bool canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool reporting) const override;
    bool deferWriteOperationRegistration() const override;

private:
    Callback m_discover;
    Callback m_topLevel;
    Callback m_device;
    void* m_context;
    std::string m_selectedIds;
    // The device model walks a subtree in several passes: each device is
    // reported in the first only.
    mutable std::set<const Core::Device*> m_reported;
};

} // namespace VEKSDL_PRIVATE

#endif
