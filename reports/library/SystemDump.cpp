/*
 * Prints the host's storage adapters and, after each, its volumes. One discovery call, guided by
 * the predicate, yields four adapter lists; each adapter string is then turned into a property
 * table, printed, and used again to find its volumes. The dump kind decides which fields of a
 * table appear.
 */
#include "reports/library/SystemDump.h"

#include "foundation/Conversion.h"

namespace VEKSDL_PRIVATE {

namespace Discovery = Interface::SysMod::Discovery;

namespace {

const std::string kSeparator(59, '*');

// The dump kinds (0 to 3) that print each field.
const char* const kFieldKinds[Core::SysMod::PROPERTY_COUNT] = {
    "012", "012", "012", "0123", "0123", "012", "0123", "12", "12", "012", "012", "012", "012", "012",
    "012", "012", "3",   "0123", "3",    "3",   "0123", "012", "3", "0123", "012", "3",  "3",   "0123",
};

// A kind outside 0 to 3 prints every field. Otherwise the kind's digit is looked for in the
// field's entry: field 16 holds "3", so it appears for volumes and is left out for kinds 0 to 2.
bool printsField(int kind, int field) {
    if (kind < 0 || kind > 3)
        return true;
    return std::string(kFieldKinds[field]).find(static_cast<char>('0' + kind)) != std::string::npos;
}

void accept(Common::OutputStream& out, const std::string& text) {
    unsigned int length = static_cast<unsigned int>(text.size());
    out.Accept(text.data(), length);
}

// Writes kind only on a hit; a null kind asks just whether the driver is listed.
bool lookUp(const Discovery::StorageAdapterDriverMap& list, const std::string& driver,
            Discovery::EnStorageAdapterType* kind) {
    Discovery::StorageAdapterDriverMap::const_iterator found = list.find(driver);
    if (found == list.end())
        return false;
    if (kind)
        *kind = found->second;
    return true;
}

} // namespace

bool SysTestPredicate::CanDiscoverStorageAdapter(const std::string (&table)[28], Discovery::EnStorageAdapterType& kind) {
    unsigned int id = 0;
    // The white list counts only when both conversions return 0. It is asked first, so a hit there
    // settles the kind even for a driver that is also black-listed.
    if (Conversion::xtoi(table[1], id) == 0 && Conversion::xtoi(table[0], id) == 0 &&
        lookUp(Discovery::StorageAdapterDriverWhiteList, table[11], &kind))
        return true;
    if (lookUp(Discovery::StorageAdapterDriverBlackList, table[11], nullptr))
        return false;
    kind = Discovery::STORAGE_ADAPTER_ANY;
    return true;
}

void DumpPropTable(const std::string (&table)[28], Common::shared_ptr<Common::OutputStream> out, int kind,
                   unsigned indent) {
    for (int field = 0; field < Core::SysMod::PROPERTY_COUNT; ++field) {
        if (!printsField(kind, field))
            continue;
        std::string label = Core::SysMod::PropertyFieldNames[field];
        // Cuts or pads the label to 23 characters, so with an indent of 5 every colon follows 28
        // characters.
        label.resize(23, ' ');
        accept(*out, std::string(indent, ' '));
        accept(*out, label + ":");
        accept(*out, field == 4 ? Common::UpperCase(table[field]) : table[field]);
        accept(*out, "\n");
    }
}

void ProcessSysDumpCommand(const std::string&, Common::shared_ptr<Common::OutputStream> out) {
    SysTestPredicate predicate;
    Common::list<std::string> controllers, hbas, nvme, fourth;
    Discovery::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, predicate);
    // The fourth list and the nvme list share kind 2 and so print the same fields; the order here
    // is the order of output.
    const struct {
        const Common::list<std::string>* adapters;
        int kind;
    } kLists[] = {{&controllers, 0}, {&hbas, 1}, {&fourth, 2}, {&nvme, 2}};
    for (const auto& entry : kLists)
        for (const std::string& adapter : *entry.adapters) {
            Core::SysMod::PropertyTable table;
            Core::SysMod::toPropertyTable(adapter, table);
            accept(*out, kSeparator + "\n");
            DumpPropTable(table, out, entry.kind, 0);
            Common::list<std::string> volumes;
            Discovery::DiscoverStorageVolumes(adapter, volumes);
            for (const std::string& volume : volumes) {
                Core::SysMod::PropertyTable volumeTable;
                Core::SysMod::toPropertyTable(volume, volumeTable);
                accept(*out, kSeparator + "\n");
                DumpPropTable(volumeTable, out, 3, 5);
            }
        }
}

} // namespace VEKSDL_PRIVATE
