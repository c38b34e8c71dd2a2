#ifndef VEK_DIAGNOSTICS_CORE_DIAGNOSTICASSOCIATIONS_H
#define VEK_DIAGNOSTICS_CORE_DIAGNOSTICASSOCIATIONS_H

// Association maps: small attribute maps that name a device of the tree
// from inside a diagnostic node (stored under ATTR_NAME_ASSOCIATION).

#include <string>

#include "core/Device.h"
#include "foundation/Map.h"

namespace Operations {

typedef Common::map<std::string, Core::AttributeValue> AssociationMap;

// Type logical drive and its drive number.
AssociationMap logicalDriveAssociation(const unsigned short& number);
// The device number as given.
AssociationMap deviceNumberAssociationBig(const unsigned short& number);
// The device number counted in groups of seven, recounted per port.
AssociationMap deviceNumberAssociationSmall(const unsigned short& number, Common::shared_ptr<Core::Device> device);
// The device's unique id ("" when it has none).
AssociationMap uniqueIDAssociation(const Core::Device& device);

// n counted in groups of seven per bus recounted in groups of the
// controller's drives per port P: (n / 7) * P + n % 7, in 16 bits. n
// unchanged without a controller or without P.
unsigned short shiftedDeviceNumber(const unsigned short& number, Common::shared_ptr<Core::Device> device);

} // namespace Operations

#endif
