#ifndef VEK_STORAGE_SCHEMA_PHY_H
#define VEK_STORAGE_SCHEMA_PHY_H

// One phy of a device the controller addresses by a drive number: a drive,
// a tape drive, an enclosure processor or an expander.

#include <string>

#include "storage/schema/SchemaDevice.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/BMICForwardDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(Phy)

class Phy : public SchemaDevice<Phy, VisitorPhy>, public BMICForwardDevice, public DeviceOperationRegistry<Phy> {
public:
    explicit Phy(const unsigned short& number);
    ~Phy() override;

    unsigned short phyIndex() const { return m_number; }

    // The parent's text, ",PY:" and the number.
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

private:
    unsigned short m_number;
};

} // namespace Schema

#endif
