#ifndef VEK_DIAGNOSTICS_OPERATIONS_READCONFIGURATIONDATA_H
#define VEK_DIAGNOSTICS_OPERATIONS_READCONFIGURATIONDATA_H

// The configuration a controller keeps in the reserved information sector
// of each of its drives, as one diagnostic tree: the creating controller's
// serial per drive ("CREATED_BY_DATA"), then one "CONFIGURATION_DATA" per
// group of drives with equal images. Nothing is read while a logical drive
// is in rapid parity initialisation.

#include <string>

#include "command/BMICDevice.h"
#include "command/payload/Structures.h"
#include "core/AttributeComposite.h"
#include "core/DeviceOperation.h"
#include "foundation/CopyPtr.h"
#include "foundation/List.h"
#include "foundation/Map.h"
#include "storage/schema/ArrayController.h"

namespace Operations {

class ReadConfigurationData : public Schema::VisitorArrayController,
                              public Core::DeviceOperation,
                              public Core::AttributeCompositePublisher {
public:
    // Normalised image (or "" for drives whose sector was not located) to
    // the device numbers holding it, ascending.
    typedef Common::map<std::string, Common::list<unsigned short> > GroupMap;
    // Device number to the 16-character serial of the creating controller.
    typedef Common::map<unsigned short, std::string> CreationMap;

    // Images too short for the creator's serial are not read (their drive
    // stands under "").
    enum : unsigned long long { SMALLEST_IMAGE = 4208 };

    ReadConfigurationData();
    ~ReadConfigurationData() override;

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Core::Device& device, BMICDevice& access);

    // Reads the sector of every drive the identify payload reports present.
    void collectConfigurationImages(Core::Device& device, BMICDevice& access,
                                    const Common::copy_ptr<_IDENTIFY_CONTROLLER>& identify, GroupMap& groups,
                                    CreationMap& creators);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
