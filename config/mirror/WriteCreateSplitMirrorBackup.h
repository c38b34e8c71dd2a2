#ifndef VEK_CONFIG_MIRROR_WRITECREATESPLITMIRRORBACKUP_H
#define VEK_CONFIG_MIRROR_WRITECREATESPLITMIRRORBACKUP_H

// Splits a mirrored array into a split-mirror set: each logical drive is
// split, and its new half hidden, marked as a backup with one timestamp for
// the whole visit, and labelled "Logical Drive <number + 1>".

#include "config/erase/WriteSplitArray.h"

namespace Operations {

class WriteCreateSplitMirrorBackup : public WriteSplitArray {
public:
    WriteCreateSplitMirrorBackup();
    ~WriteCreateSplitMirrorBackup() override;

    Core::OperationReturn visit(Schema::Array& array) override;
    using WriteSplitArray::visit;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;

protected:
    std::string nameImpl() const override;
    unsigned int eTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations

#endif
