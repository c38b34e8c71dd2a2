#ifndef VEK_CONFIG_MIRROR_WRITEMIRRORARRAY_H
#define VEK_CONFIG_MIRROR_WRITEMIRRORARRAY_H

// Mirrors an array of RAID 0 logical drives onto as many new drives as it
// has data drives: by expanding the array and migrating every logical drive
// to RAID 1 or 1+0, or by joining each logical drive with a temporary RAID 0
// partner configured on the new drives. Declared for arrays; no enable list
// names it.

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "storage/schema/Array.h"

// Available when the controller above the device supports split mirror.
class FilterReMirrorFromOfflineLDSupported : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

namespace Operations {

class WriteMirrorArray : public Schema::VisitorArray, public Core::DeviceOperation, public Core::CapabilityPublisher {
public:
    WriteMirrorArray();
    ~WriteMirrorArray() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using Core::DeviceOperation::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

    // Expand-existing can run; a refusal leaves its reason in verdict.
    bool canPerformMethod1(Common::shared_ptr<Core::Device> device, Core::FilterReturn& verdict) const;
    // The temporary re-mirror can run; a refusal leaves its reason in verdict.
    bool canPerformMethod2(Common::shared_ptr<Core::Device> device, Core::FilterReturn& verdict) const;

    // The least common multiple of two alignments, a zero counting as 1;
    // false when it does not fit 32 bits.
    static bool commonAlignment(unsigned int a, unsigned int b, unsigned int& multiple);

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

private:
    void expandExisting(Schema::Array& array, const PhysicalDriveMap& added, unsigned int alignment, const Core::DeviceList& drives,
                        Core::OperationReturn& result);
    void temporaryRemirror(Schema::Array& array, Common::shared_ptr<Core::Device> system, const PhysicalDriveMap& added,
                           unsigned long long blockSize, const Core::DeviceList& drives, Core::OperationReturn& result);
};

} // namespace Operations

#endif
