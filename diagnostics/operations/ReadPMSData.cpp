/*
 * Turns two text arguments into control bits, sends a single sample command and cuts the returned
 * record into counters. Static tables pair an attribute name with a field of the record, and the
 * helpers walk these tables, so a new counter is normally a new table row. The record itself tells
 * where the volume and physical entries start, how far apart they are and how many bytes of each
 * count, and entryAt checks those numbers against the received size before a drive entry is read.
 * visit drives the whole sequence: arguments, drive sets, command, controller node, then the drive
 * nodes below it.
 */
#include "diagnostics/operations/ReadPMSData.h"

#include <cstdint>
#include <string>

#include "command/DeviceCommandReturn.h"
#include "command/SamplePMSData.h"
#include "diagnostics/operations/ConfiguredControllerFilter.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/DiagnosticModNames.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace DA = Interface::DiagnosticMod::ArrayController;
namespace Device = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;
typedef Payload::Layout::_PMS_RECORD Record;
typedef Payload::Layout::_PMS_VOLUME_DATA Volume;
typedef Payload::Layout::_PMS_PHYSICAL_DATA Physical;
typedef Common::map<std::string, Core::AttributeValue> CounterMap;

// Ties a published attribute name to one DWORD field of layout L. The layout is a template
// parameter so that a table for one structure cannot hold a field of another.
template <class L>
struct Counter {
    const char* name;
    Payload::Field<L, Payload::Kind::DWORD> field;
};

// Published in full by visit with no length test per row, so unlike the volume and physical tables
// this one does not depend on the order of its rows.
const Counter<Record> kControllerCounters[] = {
    {"ATTR_NAME_SAMPLE_INTERVAL", Record::dwSampleInterval},
    {"ATTR_NAME_STRUCTURE_VERSION", Record::dwStructureVersion},
    {"ATTR_NAME_VOLUME_MASK", Record::dwVolumeMask},
    {"ATTR_NAME_PERCENT_BUSY", Record::dwPercentBusy},
    {"ATTR_NAME_COMMAND_LIST_COUNT", Record::dwCommandListCount},
    {"ATTR_NAME_COMMAND_LIST_LATENCY", Record::dwAvgCommandListLatency},
    {"ATTR_NAME_PERCENT_ACTIVE", Record::dwPercentActive},
    {"ATTR_NAME_LOGICAL_REQUEST_COUNT", Record::dwLogicalRequestCount},
    {"ATTR_NAME_MAX_OUTSTANDING_CMD_LISTS", Record::dwMaxOutstandingCmdLists},
    {"ATTR_NAME_AVG_FREE_PHYSICAL_REQUESTS", Record::dwAvgFreePhysicalRequests},
    {"ATTR_NAME_AVG_FREE_LOGICAL_REQUESTS", Record::dwAvgFreeLogicalRequests},
    {"ATTR_NAME_AVG_FREE_TOTAL_XBUF_SECTORS", Record::dwAvgFreeTotalXbufSectors},
    {"ATTR_NAME_AVG_FREE_LARGEST_XBUF_SECTORS", Record::dwAvgFreeLargestXbufSectors},
    {"ATTR_NAME_AVG_FREE_PROCESSOR_RAM", Record::dwAvgFreeProcessorRAM},
    {"ATTR_NAME_AVG_LOCKED_STRIPES", Record::dwAvgLockedStripes},
    {"ATTR_NAME_AVG_LOCKED_STRIPES_WAITING", Record::dwAvgLockedStripesWaiting},
    {"ATTR_NAME_MAX_DMA_XFER_QUEUE_DEPTH", Record::dwMaxDMAXferQueueDepth},
    {"ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA", Record::dwPercentTimeWaitingForDMA},
    {"ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE", Record::dwAvgWriteCacheSectorsAvailable},
    {"ATTR_NAME_AVG_DIRTY_CACHE_LINES", Record::dwAvgDirtyCacheLines},
};

// In offset order: the first field past the entry's valid length ends it.
const Counter<Volume> kVolumeCounters[] = {
    {"ATTR_NAME_LOGICAL_WRITES", Volume::dwLogicalWrites},
    {"ATTR_NAME_LOGICAL_READS", Volume::dwLogicalReads},
    {"ATTR_NAME_AVG_QUEUE_DEPTH", Volume::dwAvgQueueDepth},
    {"ATTR_NAME_CACHE_HITS", Volume::dwCacheHits},
    {"ATTR_NAME_CACHE_MISSES", Volume::dwCacheMisses},
    {"ATTR_NAME_READ_AHEAD_SECTOR_COUNT", Volume::dwReadAheadSectorCount},
    {"ATTR_NAME_SECTORS_READ", Volume::dwSectorsRead},
    {"ATTR_NAME_SECTORS_WRITTEN", Volume::dwSectorsWritten},
    {"ATTR_NAME_UNALIGNED_READS", Volume::dwUnalignedReads},
    {"ATTR_NAME_UNALIGNED_WRITES", Volume::dwUnalignedWrites},
    {"ATTR_NAME_NON_SEQ_READS", Volume::dwNonSeqReads},
    {"ATTR_NAME_NON_SEQ_WRITES", Volume::dwNonSeqWrites},
    {"ATTR_NAME_AVG_READ_LATENCY", Volume::dwAvgReadLatency},
    {"ATTR_NAME_AVG_WRITE_LATENCY", Volume::dwAvgWriteLatency},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", Volume::dwMaxReadRequestLatency},
    {"ATTR_NAME_MAX_WRITE_REQUEST_LATENCY", Volume::dwMaxWriteRequestLatency},
    {"ATTR_NAME_POSTED_WRITES", Volume::dwPostedWrites},
    {"ATTR_NAME_FLUSH_WRITE_REQUESTS", Volume::dwFlushWriteRequests},
    {"ATTR_NAME_SECTORS_FLUSHED", Volume::dwSectorsFlushed},
    {"ATTR_NAME_VOLUME_FLAGS", Volume::dwVolumeFlags},
    {"ATTR_NAME_FLUSH_READ_REQUESTS", Volume::dwFlushReadRequests},
    {"ATTR_NAME_COALESCED_REQUESTS", Volume::dwCoalescedRequests},
};

// Name endings for the by-size groups, indexed by the element number within the field. volumeMap
// does not check the index against this array, so a field marked bySize must not have more than 12
// elements.
const char* const kSizeBuckets[] = {"1_2",     "3_4",     "5_8",      "9_16",      "17_32",     "33_64",
                                    "65_128",  "129_256", "257_512",  "513_1024",  "1025_2048", "2048_"};

// The counter groups after the fixed fields, each published whole.
struct Group {
    // Start of the attribute name; volumeMap appends the bucket text or the element number to it.
    const char* prefix;
    Payload::Field<Volume, Payload::Kind::DWORD> field;
    // True takes the name ending from kSizeBuckets, false uses the plain element index.
    bool bySize;
};
// Keep these rows in offset order too: volumeMap stops at the first group that starts at or past
// the valid length, and a later row with a lower offset would be lost.
const Group kVolumeGroups[] = {
    {"ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_", Volume::dwReadRequestCountsBySize, true},
    {"ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_", Volume::dwWriteRequestCountsBySize, true},
    {"ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_", Volume::dwReadRequestCountsByLBAZone, false},
    {"ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_", Volume::dwWriteRequestCountsByLBAZone, false},
};

// Read through putCounters, so the rows must stay in rising offset order for the same reason as
// the volume rows.
const Counter<Physical> kPhysicalCounters[] = {
    {"ATTR_NAME_READ_REQUESTS", Physical::dwReadRequests},
    {"ATTR_NAME_WRITE_REQUESTS", Physical::dwWriteRequests},
    {"ATTR_NAME_MAX_QUEUE_DEPTH", Physical::dwMaxQueueDepth},
    {"ATTR_NAME_AVG_REQUEST_LATENCY", Physical::dwAvgRequestLatency},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", Physical::dwMaxRequestLatency},
    {"ATTR_NAME_MAX_WAIT_TIME_BETWEEN_COMPLETIONS", Physical::dwMaxWaitTimeBetweenCompletions},
    {"ATTR_NAME_PHYSICAL_FLAGS", Physical::dwPhysicalFlags},
};

class ReadPMSDataFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return configuredControllerVerdict(device, 0);
    }
};

// The fields in the tables are DWORDs, so the cast down to 32 bits loses nothing of them; a wider
// field would need another conversion.
std::string counterText(std::uint64_t value) { return Conversion::toString(static_cast<unsigned int>(value)); }

// Fixed fields while the entry's valid length L passes their offset.
template <class L, std::size_t N>
bool putCounters(const Counter<L> (&counters)[N], const Payload::Typed<L>& entry, unsigned int valid, CounterMap& map) {
    for (const Counter<L>& counter : counters) {
        // With a valid length of 8, fields at offsets 0 and 4 are stored and the one at 8 ends the
        // walk. False tells the caller that the entry stopped early; what was stored before that
        // stays in the map.
        if (valid <= counter.field.offset)
            return false;
        map[counter.name] = counterText(entry.value(counter.field));
    }
    return true;
}

// The entry of number n when its valid prefix lies inside the received
// record; an invalid view otherwise. Offsets are the controller's words.
template <class L>
Payload::Typed<L> entryAt(const Common::copy_ptr<PayloadStructure::_PMS_RECORD>& record, unsigned int offset,
                          unsigned int stride, unsigned int valid, unsigned int n) {
    // The product and the sum are formed in 64 bits, because offset, stride and size come from the
    // record and could wrap in 32. With offset 1024, stride 256 and n 3, the entry starts at 1792.
    const std::uint64_t start = offset + static_cast<std::uint64_t>(stride) * n;
    // Only the valid bytes have to fit, not the whole stride, so a last entry with its unused tail
    // cut off is still accepted. For a start of 1792 and 200 valid bytes the record must hold at
    // least 1992.
    if (start + valid > record.getSize())
        return Payload::Typed<L>(static_cast<const void*>(nullptr), 0);
    // The view points into the record's own buffer, so it may be used only while the sample that
    // owns the record is alive.
    return Payload::Typed<L>(static_cast<const void*>(record.bytes() + start), valid);
}

// The map becomes the node's own value; drive nodes are attached separately through Receive.
Common::shared_ptr<Core::AttributeComposite> node(const char* name, const CounterMap& map) {
    return Common::shared_ptr<Core::AttributeComposite>(new Core::AttributeComposite(name, Core::AttributeValue(map)));
}

// Every node's map starts here, with the type of the object and the association that links it to
// its device. Counters are added under their own names, so a counter must not reuse either of
// these two keys.
CounterMap typedMap(const char* type, const AssociationMap& association) {
    CounterMap map;
    map[Device::ATTR_NAME_TYPE] = std::string(type);
    map[Tree::ATTR_NAME_ASSOCIATION] = association;
    return map;
}

// Builds the map for one logical drive. The number serves only for the association; the entry has
// already been located by the caller.
CounterMap volumeMap(const Payload::Typed<Volume>& entry, unsigned int valid, unsigned short number) {
    CounterMap map = typedMap(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                              logicalDriveAssociation(number));
    // The groups lie behind the fixed fields, so an entry too short for all the fixed ones cannot
    // contain a group either.
    if (!putCounters(kVolumeCounters, entry, valid, map))
        return map;
    for (const Group& group : kVolumeGroups) {
        if (valid <= group.field.offset)
            break;
        // One attribute per element: element 0 of the first group is named
        // ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_1_2, and element 0 of the first zone group
        // ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_0.
        for (unsigned int i = 0; i < group.field.count(); ++i)
            map[group.prefix + (group.bySize ? std::string(kSizeBuckets[i]) : Conversion::toString(i))] =
                counterText(entry.valueAt(group.field, i));
    }
    return map;
}

} // namespace

ReadPMSData::ReadPMSData() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {}

ReadPMSData::~ReadPMSData() {}

std::string ReadPMSData::nameImpl() const { return DA::OPERATION_READ_PMS_DATA; }

unsigned int ReadPMSData::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadPMSData::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadPMSDataFilter());
}

// Describes the two arguments visit insists on, with the same names and values it compares
// against. A value added here must also be added to kArguments, or visit rejects it as invalid.
Common::shared_ptr<Core::Capability> ReadPMSData::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> reset = stringArgumentClass(DA::ATTR_NAME_RESET_PMS_COUNTERS);
    root->Subscribe(reset);
    // In both arguments the value offered with true is the one that leaves its control bit clear:
    // no reset, and averages instead of raw data.
    offerValue(*reset, DA::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, false, false);
    offerValue(*reset, DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, true, false);
    Common::shared_ptr<Core::Capability> type = stringArgumentClass(DA::ATTR_NAME_PMS_DATA_TYPE);
    root->Subscribe(type);
    offerValue(*type, DA::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, true, false);
    offerValue(*type, DA::ATTR_VALUE_PMS_DATA_TYPE_RAW, false, false);
    return root;
}

Core::OperationReturn ReadPMSData::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Each argument: its name, the value that sets its bit, the value that does not.
    const struct {
        const char* name;
        const char* setting;
        const char* plain;
        unsigned int bit;
    } kArguments[] = {
        {DA::ATTR_NAME_RESET_PMS_COUNTERS, DA::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, DA::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE,
         SamplePMSData::CONTROL_RESET},
        {DA::ATTR_NAME_PMS_DATA_TYPE, DA::ATTR_VALUE_PMS_DATA_TYPE_RAW, DA::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES,
         SamplePMSData::CONTROL_RAW},
    };
    // Presence is checked for both arguments before either value is looked at. If the reset value
    // is invalid and the data type is absent, the caller is told about the absent data type.
    // Neither error sends anything to the controller.
    for (const auto& argument : kArguments)
        if (!hasArgument(argument.name)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, argument.name, result);
            return result;
        }
    // Starts from the base bits and adds one bit per argument that holds its setting value, so
    // TRUE with RAW sends base, reset and raw together.
    unsigned int control = SamplePMSData::CONTROL_BASE;
    for (const auto& argument : kArguments) {
        const std::string value = getArgValue(argument.name);
        // A value must equal one of the two texts exactly; anything else, including an empty
        // string, ends the operation as invalid.
        if (value == argument.setting)
            control |= argument.bit;
        else if (value != argument.plain) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument.name, result);
            return result;
        }
    }

    // A controller is its own storage system: the drives below it.
    Common::shared_ptr<Core::Device> self = ControllerInfo::held(controller);
    // These sets decide which entries are reported. The record is indexed by drive number, and
    // slots without a drive in the set are skipped.
    const DriveNumberSet logical = logicalDriveSet(self);
    const DriveNumberSet physical = physicalDriveSet(self);

    SamplePMSData sample(control);
    // On failure the command helper has been given result to fill, and it is returned without any
    // tree.
    if (!DeviceCommandReturn::executeCommand(sample, controller, result))
        return result;

    const Common::copy_ptr<PayloadStructure::_PMS_RECORD>& record = sample.payload();
    // A view over the whole received record, handed its size so that the view knows where the data
    // ends.
    const Payload::Typed<Record> header(static_cast<const void*>(record.bytes()), record.getSize());
    CounterMap controllerMap =
        typedMap(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, uniqueIDAssociation(controller));
    for (const Counter<Record>& counter : kControllerCounters)
        controllerMap[counter.name] = counterText(header.value(counter.field));
    Common::shared_ptr<Core::AttributeComposite> tree = node(DA::ATTR_NAME_PMS_DATA, controllerMap);
    // The tree is published before it has any drive nodes. The loops below go on adding to the
    // same object, so they count on the published value sharing it.
    Core::AttributePublisher::Publish(result, Core::Attribute(DA::ATTR_NAME_PMS_DATA, Core::AttributeValue(tree)), false);

    for (unsigned short n = 0; n < controller.maxLogicalUnits(); ++n) {
        if (!logical.has(n))
            continue;
        // n is both the drive number and the position in the volume area, so gaps in the numbering
        // leave unused entries and do not shift later drives.
        const Payload::Typed<Volume> entry = entryAt<Volume>(record, sample.VolumeDataOffset(),
                                                             sample.VolumeSampleStride(), sample.VolumeSampleSize(), n);
        // An entry outside the received record drops only that drive; the loop continues and the
        // status remains success.
        if (entry.valid())
            tree->Receive(node(DA::ATTR_NAME_PMS_VOLUME_DATA, volumeMap(entry, sample.VolumeSampleSize(), n)));
    }
    // A physical sample size of zero means there are no physical entries to read, so the tree ends
    // with the logical drives.
    if (sample.PhysicalSampleSize() == 0)
        return result;
    for (unsigned short n = 0; n < controller.maxPhysicalUnits(); ++n) {
        if (!physical.has(n))
            continue;
        const Payload::Typed<Physical> entry = entryAt<Physical>(
            record, sample.PhysicalDataOffset(), sample.PhysicalSampleStride(), sample.PhysicalSampleSize(), n);
        if (!entry.valid())
            continue;
        // Physical drives are linked by device number, whereas logical drives use their own
        // association helper.
        CounterMap map = typedMap(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                  deviceNumberAssociationBig(n));
        // The return value is ignored because no groups follow the physical counters; a short
        // entry simply yields fewer attributes.
        putCounters(kPhysicalCounters, entry, sample.PhysicalSampleSize(), map);
        tree->Receive(node(DA::ATTR_NAME_PMS_PHYSICAL_DATA, map));
    }
    return result;
}

} // namespace Operations
