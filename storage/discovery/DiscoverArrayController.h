#ifndef VEK_STORAGE_DISCOVERY_DISCOVERARRAYCONTROLLER_H
#define VEK_STORAGE_DISCOVERY_DISCOVERARRAYCONTROLLER_H

// The root's children: one controller per array controller adapter that the
// allow list admits, handled in slot order. A controller that is reported
// unusable, or does not answer identify, stands as a failed controller that
// carries the reason as its status.

#include <string>

#include "core/DeviceOperation.h"
#include "foundation/Containers.h"
#include "storage/schema/ModRoot.h"

namespace Operations {

class DiscoverArrayController : public Core::DeviceOperation, public Schema::VisitorModRoot {
public:
    DiscoverArrayController();
    ~DiscoverArrayController() override;

    // Always succeeds; its effect is the children handed to the root.
    Core::OperationReturn visit(Schema::ModRoot& root) override;
    using Core::DeviceOperation::visit;

    // The location texts compared byte for byte, "UNKNOWN" as "S:0".
    static bool slotSortPredicate(std::string a, std::string b);
    // A bubble sort that exchanges every pair the predicate does not put
    // strictly in order, equal ones included.
    static void sortBySlot(Common::list<std::string>& handles);
    // The child of one adapter handle, or null when the adapter is not
    // admitted.
    static Core::Device* discoverAdapter(const std::string& handle);
    // The failed-controller status of a status text other than "OK".
    static std::string failedStatusFor(const std::string& statusText);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
};

} // namespace Operations

#endif
