#ifndef VEK_STORAGE_SCHEMA_MODROOT_H
#define VEK_STORAGE_SCHEMA_MODROOT_H

// The root of the device tree. It owns itself through a self handle, so any
// part of the program can get a shared pointer to it without a parent.

#include <string>

#include "foundation/OutputStream.h"
#include "storage/schema/SchemaDevice.h"

namespace Schema {

VEK_SCHEMA_VISITOR(ModRoot)

class ModRoot : public SchemaDevice<ModRoot, VisitorModRoot>, public DeviceOperationRegistry<ModRoot> {
public:
    ModRoot();
    ModRoot(const ModRoot& other);
    ~ModRoot() override;

    // Every pointer handed out shares the self handle's one count.
    DevicePtr getDevicePtr() const override;
    DevicePtr cloneImpl() const override;
    std::string toStringImpl() const override;
    bool operator==(const Core::Device& other) const override;

    // A new root owned through its self handle (the root creator of the factory).
    static DevicePtr Create();

    // Text dump of the whole tree below the root, taken after a re-enumeration.
    const std::string& DumpOperations();
    // The same dump written to out one controller at a time.
    void DumpOperations(Common::OutputStream& out);
    // Each piece is written to out as it is made: no controller's text is
    // held whole.
    void DumpServer(Core::DeviceList& servers, Common::OutputStream& out);
    void DumpListItems(Core::DeviceList& items, Common::OutputStream& out);
    void PrintAttributes(DevicePtr device, const std::string& name, const std::string& slot, const std::string& kind,
                         Common::OutputStream& out);
    void DumpOperationsAvailAndNot(DevicePtr device, const std::string& header, Common::OutputStream& out);

private:
    std::string m_text;
    unsigned int* m_selfCount;
    mutable bool m_shared;
};

} // namespace Schema

// Readable words for the dump.
void TranslateAttribute(const std::string& name, const std::string& value, std::string& readableName,
                        std::string& readableValue);
void TranslateOperation(const std::string& name, std::string& readableName);
std::string readableText(const std::string& text);
void NSPReplace(std::string& target, const std::string& from, const std::string& to);

#endif
