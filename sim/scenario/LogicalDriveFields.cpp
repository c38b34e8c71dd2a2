// The scenario field tables of arrays and their logical drives.

#include "sim/scenario/ScenarioFields.h"

namespace Sim {
namespace Fields {

// Declares how the JSON of an array, its logical drives and its spare takeovers is checked and
// stored. Walk finds a row for each JSON member by name, checks the value against the row's limits
// and lets the row's setter write it into the struct. ArrayFields refers to the other two tables
// by function pointer, and they are called when a list of that kind is read. Members without a
// row, such as the written blocks or the rekey count, are refused when a scenario names them.
const Table<LogicalDrive>& LogicalDriveFields() {
    // The lambda builds the table in a mutable copy so that rows can be appended before it becomes
    // const. The static then lives as long as the program, which Walk needs because its index by
    // name keeps pointers to the rows.
    static const Table<LogicalDrive> t = [] {
        // Limits are checked on the 64-bit number before Assign casts it to the member's type, so
        // an upper limit must fit that type: with a limit of 300 on a one-byte member, 300 would
        // be stored as 44. A field left out keeps the default from the struct. Hex limits count
        // bytes, so 16 to 16 for uniqueId means exactly 32 digits. Missing required fields are
        // reported in row order.
        Table<LogicalDrive> t = {
            Number("number", &LogicalDrive::number, 1, 65535, true),
            Text("raid", &LogicalDrive::raid, 16, true),
            Number("blocks", &LogicalDrive::blocks, 1, kAny, true),
            Number("stripSizeKiB", &LogicalDrive::stripSizeKiB, 1, 1u << 20),
            Text("status", &LogicalDrive::status, 64),
            Hex("uniqueId", &LogicalDrive::uniqueId, 16, 16),
            Number("cachedBy", &LogicalDrive::cachedBy, 0, 65535),
            Number("unitStatus", &LogicalDrive::unitStatus, 0, 255),
            Number("notReady", &LogicalDrive::notReady, 0, 1000000),
            Number("failReadAt", &LogicalDrive::failReadAt, 0, kAny),
            Values("originalDrives", &LogicalDrive::originalDrives, kMaxDrives, Kind::Text, 32),
            Number("parityGroups", &LogicalDrive::parityGroups, 1, 255),
            Number("dataOffset", &LogicalDrive::dataOffset, 0, kAny),
            Number("blocksPerDrive", &LogicalDrive::blocksPerDrive, 0, kAny),
            Number("alignExponent", &LogicalDrive::alignExponent, 0, 22),
            Number("heads", &LogicalDrive::heads, 0, 255),
            Number("sectorsPerTrack", &LogicalDrive::sectorsPerTrack, 0, 255),
            Number("os", &LogicalDrive::os, 0, 0xFFFF),
            Flag("bigLogicalDrive", &LogicalDrive::bigLogicalDrive),
            Ascii("label", &LogicalDrive::label, 64),
            Number("blocksLeft", &LogicalDrive::blocksLeft, 0, kAny),
            Text("rebuildingDrive", &LogicalDrive::rebuildingDrive, 32),
            Number("spareStatus", &LogicalDrive::spareStatus, 0, 255),
            Number("mirrorPeer", &LogicalDrive::mirrorPeer, 0, 65535),
            Flag("splitMirrorBackup", &LogicalDrive::splitMirrorBackup),
            Number("configModVersion", &LogicalDrive::configModVersion, 0, 255),
            Hex("bootSignature", &LogicalDrive::bootSignature, 2, 2),
            Number("hiddenFromBoot", &LogicalDrive::hiddenFromBoot, 0, 1),
            Number("backupTimestamp", &LogicalDrive::backupTimestamp, 0, 0xFFFFFFFFu),
            Number("missingDrives", &LogicalDrive::missingDrives, 0, 65535),
            Flag("healing", &LogicalDrive::healing),
            Flag("keepsRecovering", &LogicalDrive::keepsRecovering),
            Values("healedDrives", &LogicalDrive::healedDrives, kMaxDrives, Kind::Text, 32),
            Flag("expandFailure", &LogicalDrive::expandFailure),
            Flag("mediaExchanged", &LogicalDrive::mediaExchanged),
            Number("cacheAlgorithm", &LogicalDrive::cacheAlgorithm, 1, 4),
            Number("cacheWritePolicy", &LogicalDrive::cacheWritePolicy, 1, 3),
            Number("cacheLineBlocks", &LogicalDrive::cacheLineBlocks, 1, 0xFFFFFFFFull),
            Number("cacheMaxWriteCommands", &LogicalDrive::cacheMaxWriteCommands, 0, 64),
            Number("cacheMaxReadCommands", &LogicalDrive::cacheMaxReadCommands, 0, 64),
            Number("cacheWarmDepth", &LogicalDrive::cacheWarmDepth, 0, 255),
            Number("transformationBlocksLeft", &LogicalDrive::transformationBlocksLeft, 0, kAny),
            Hex("cacheStatistics", &LogicalDrive::cacheStatistics, 1, 512),
            Number("encryptionFlags", &LogicalDrive::encryptionFlags, 0, 255),
            Text("awaitedKey", &LogicalDrive::awaitedKey, 32),
            Flag("encodeRefused", &LogicalDrive::encodeRefused),
            Number("volatileKeys", &LogicalDrive::volatileKeys, 0, 3),
            Flag("bootDisabled", &LogicalDrive::bootDisabled),
            Number("cablingFlags", &LogicalDrive::cablingFlags, 0, 255),
            Values("remapCounts", &LogicalDrive::remapCounts, kMaxDrives, Kind::Number, 65535),
            Values("replacedMarkedOK", &LogicalDrive::replacedMarkedOK, kMaxDrives, Kind::Text, 32),
            Values("redundantPathFailures", &LogicalDrive::redundantPathFailures, kMaxDrives, Kind::Text, 32),
            Number("cacheState", &LogicalDrive::cacheState, 0, 255),
        };
        // The rows for vpd83, modeSense and logPages need setters that reach into the nested raw
        // member. They must be added before the first Walk, since growing the vector later could
        // move rows that its index points to.
        AddRawAnswers(t, &LogicalDrive::raw);
        return t;
    }();
    return t;
}

// A required text has a lower limit of one character, so neither location may be empty. An empty
// object is reported as missing "spare" first, that being the first required row.
const Table<SpareTakeover>& SpareTakeoverFields() {
    static const Table<SpareTakeover> t = {
        Text("spare", &SpareTakeover::spare, 32, true),
        Text("failed", &SpareTakeover::failed, 32, true),
        Flag("rebuilt", &SpareTakeover::rebuilt),
    };
    return t;
}

// Only the id is required here. An array without drives passes this table and is refused by
// CheckConfiguration, which also looks the locations up. Each list replaces its member only after
// all its entries passed.
const Table<Array>& ArrayFields() {
    static const Table<Array> t = {
        Text("id", &Array::id, 16, true),
        Values("drives", &Array::drives, kMaxDrives, Kind::Text, 32),
        Values("spares", &Array::spares, kMaxDrives, Kind::Text, 32),
        ListOf("logicalDrives", &Array::logicalDrives, 1024, &LogicalDriveFields),
        Flag("caching", &Array::caching),
        Flag("roaming", &Array::roaming),
        ListOf("spareTakeovers", &Array::spareTakeovers, kMaxDrives, &SpareTakeoverFields),
    };
    return t;
}

} // namespace Fields
} // namespace Sim
