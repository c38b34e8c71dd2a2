#ifndef VEK_STORAGE_OPERATIONS_CONTROLLERFILTERS_H
#define VEK_STORAGE_OPERATIONS_CONTROLLERFILTERS_H

// Availability filters that judge the array controller at or above a
// device: its status, and a running online firmware activation.

#include <initializer_list>

#include "core/Filter.h"

// Applies the filters to the device in order, starting available: each
// verdict is adopted whole, and the first refusal ends the walk and is
// returned.
Core::FilterReturn chainFilters(std::initializer_list<const Core::Filter*> filters, Common::shared_ptr<Core::Device> device);

// Available only while the controller reports status OK. A device with no
// controller at or above it is refused the same way.
class FilterControllerStatusNoEncryptionLockoutCheck : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// FilterControllerStatusNoEncryptionLockoutCheck, and then refused while a
// missing encryption boot password locks the controller.
class FilterControllerStatus : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Refused while the controller performs an online firmware activation. With
// refuseWhilePending 0 an activation that is only initiate-pending is
// tolerated; with 1 it refuses too.
class FilterOFAStatus : public Core::Filter {
public:
    explicit FilterOFAStatus(unsigned int refuseWhilePending);

protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    unsigned int m_refuseWhilePending;
};

// Refused when the controller is (or will be after its next reboot) in HBA
// mode, or supports mixed mode and has a working drive whose port modes do
// not match.
class FilterControllerStatusHBAMode : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

#endif
