/*
 * Decodes payloads received from a device into a tree of diagnostic nodes, guided by the structure
 * registry instead of code for single structures. ProcessStructure picks the hidden members that
 * apply to the device's controller, processBounded fetches the cached layout, and decodeMembers
 * adds the member nodes. Arrays of nested structures get their instance nodes at once, but the
 * members below them are decoded on first reading, from a copy of the bytes. A failed command goes
 * to ProcessCommandError, which adds error nodes in place of members. The constructor fills the
 * registry and the formatters that the decoding relies on.
 */
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "command/payload/Bytes.h"
#include "command/payload/Catalogue.h"
#include "command/payload/StructureProxy.h"
#include "command/payload/TypeProxyFactory.h"
#include "core/AttributeSource.h"
#include "core/Filter.h"
#include "diagnostics/core/DiagnosticAssociations.h"
#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/core/DiagnosticTypeProxies.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;

// Nested structures deeper than this are not followed (the registry holds
// no cycle; the bound keeps a damaged one from recursing without end).
const unsigned int kMaxDepth = 16;

const char* const kDriveStatus = "PHYSICAL_DRIVE_STATUS";

// The hidden members, each with the controller capability whose absence
// hides it; a null capability hides the member always.
struct HiddenRow {
    ReadDeviceDiagnosticInfo::tBlackListType member;
    const char* capability;
};

const HiddenRow kHidden[] = {
    {{kDriveStatus, "sEncryptionKeyName"}, AC::ATTR_NAME_ENCRYPTION_SUPPORTED},
    {{kDriveStatus, "bEncryptionFlags"}, AC::ATTR_NAME_ENCRYPTION_SUPPORTED},
    {{kDriveStatus, "wDriveEncryptionFlags"}, AC::ATTR_NAME_ENCRYPTION_SUPPORTED},
    {{kDriveStatus, "bDriveAuthentication"}, AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT},
    {{kDriveStatus, "bTrivexCarrierAuthentication"}, AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT},
    {{kDriveStatus, "bTrivexCarrierApplicationVersion"}, AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT},
    {{kDriveStatus, "bTrivexCarrierBootloaderVersion"}, AC::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT},
    {{"CONTROLLER_PARAMETERS", "sVELMPassword"}, nullptr},
};

class ReadDeviceDiagnosticInfoFilter : public Core::Filter {
protected:
    // Refused only while the controller at or above the device activates
    // firmware online; a device without a controller stays available.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        return FilterOFAStatus(0).apply(device);
    }
};

void put(DiagnosticMap& map, const char* key, const Core::AttributeValue& value) { map[key] = value; }

// What the member dump needs of one registered structure, worked out once
// from the registry and the formatters and kept until either changes.
struct MemberLayout {
    const MemberInstance* instance;
    std::string type;  // as StructureProxy::MemberInfo gives it
    bool isStructure;
    bool reserved;
    std::string nested;     // the nested structure's name
    unsigned int element;   // its size
    Common::shared_ptr<TypeProxy> format;  // null: hexadecimal bytes
};

struct StructureLayout {
    unsigned int size = 0;
    // Kept in the order of the registry's member table, which decodeMembers follows, so it is also
    // the order of the member nodes in the tree.
    std::vector<MemberLayout> members;
};

class StructureLayouts {
public:
    // The layout of the registered structure of that name; null when none.
    // It stays valid for its holder after the registry changes.
    std::shared_ptr<const StructureLayout> find(const char* name) {
        const StructureRegistry& registry = structureRegistry();
        // Both maps go when either generation moves: the indexes belong to one state of the
        // registry, and the layouts hold formatters taken from the factory. A caller still holding
        // a layout keeps it alive through its shared pointer.
        if (registry.generation != m_registryGeneration || TypeProxyFactory::generation() != m_formatGeneration) {
            m_byName.clear();
            m_byIndex.clear();
            m_registryGeneration = registry.generation;
            m_formatGeneration = TypeProxyFactory::generation();
        }
        std::unordered_map<std::string, unsigned int>::const_iterator known = m_byName.find(name);
        // A name the registry lacks is remembered too, as npos, so asking for it again costs no
        // second registry search until a generation changes.
        const unsigned int index =
            known != m_byName.end() ? known->second : (m_byName[name] = registry.findStructure(name));
        if (index == StructureRegistry::npos)
            return nullptr;
        if (m_byIndex.size() <= index)
            m_byIndex.resize(index + 1);
        // Layouts are built on first request. The slot takes ownership of the object that build
        // allocates, and later calls share it.
        if (!m_byIndex[index])
            m_byIndex[index].reset(build(registry, name));
        return m_byIndex[index];
    }

private:
    static StructureLayout* build(const StructureRegistry& registry, const char* name) {
        StructureLayout* layout = new StructureLayout();
        // The proxy gets no payload because it is asked for sizes and types here, not for values.
        StructureProxy proxy(registry, name, nullptr);
        layout->size = proxy.getStructureSize();
        const unsigned int index = registry.findStructure(name);
        for (unsigned int i = 0; i < registry.memberInstanceCount; ++i) {
            const MemberInstance& m = registry.memberInstances[i];
            // The registry keeps the members of its structures in one table, so the whole table is
            // scanned and the rows of other structures are passed over.
            if (m.structureIndex != index)
                continue;
            MemberLayout member;
            // The member's own entry, as the proxy finds it by name.
            member.instance = registry.findMember(index, m.name);
            unsigned int size = 0;
            unsigned int offset = 0;
            member.isStructure = false;
            proxy.MemberInfo(m.name, member.type, size, offset, member.isStructure);
            member.reserved = member.type == "RESERVED" || member.type == "RESERVED []";
            const std::string::size_type brackets = member.type.find(" []");
            // Cuts the three characters " []" off the end, so an array type of 7 characters leaves
            // a name of 4. That name is what the registry knows the nested structure by.
            member.nested = brackets == std::string::npos ? member.type : member.type.substr(0, member.type.size() - 3);
            member.element =
                member.isStructure ? StructureProxy(registry, member.nested.c_str(), nullptr).getStructureSize() : 0;
            // Looked up here once per layout, so that decoding a long log does not search the
            // factory again for each value.
            member.format = TypeProxyFactory().find(member.instance->type);
            layout->members.push_back(member);
        }
        return layout;
    }

    // Starting at 0 needs no special case: the maps are empty at first, so nothing stale can be
    // found even if the generations are 0 as well.
    unsigned int m_registryGeneration = 0;
    unsigned int m_formatGeneration = 0;
    std::unordered_map<std::string, unsigned int> m_byName;
    std::vector<std::shared_ptr<const StructureLayout> > m_byIndex;
};

// One cache serves the whole process, created on first use, so layouts worked out for one
// operation are reused by the next.
StructureLayouts& layouts() {
    static StructureLayouts kept;
    return kept;
}

// One entry appended to a map whose keys so far order before it.
template <class V>
void append(DiagnosticMap& map, const char* key, V&& value) {
    // Unlike put, which accepts keys in any order, this relies on the caller to append them in
    // ascending order. A new key in decodeMembers has to go in at its sorted place, or later
    // searches of the map could miss it.
    map.push_back_ordered(DiagnosticMap::value_type(std::string(key), Core::AttributeValue(std::forward<V>(value))));
}

void appendError(DiagnosticNode structure, const char* type, const char* name, const std::string& value) {
    DiagnosticMap map;
    put(map, Tree::ATTR_NAME_TYPE, std::string(type));
    put(map, Tree::ATTR_NAME_NAME, std::string(name));
    put(map, Tree::ATTR_NAME_VALUE, value);
    structure->Receive(diagnosticNode(Tree::ATTR_NAME_ERROR, std::move(map)));
}

} // namespace

DiagnosticNode diagnosticNode(const char* name, const DiagnosticMap& map) {
    return DiagnosticNode(new Core::AttributeComposite(name, Core::AttributeValue(map)));
}

DiagnosticNode diagnosticNode(const char* name, DiagnosticMap&& map) {
    return DiagnosticNode(new Core::AttributeComposite(name, Core::AttributeValue(std::move(map))));
}

// Returns a copy, so changes to the result do not reach the node. A node whose value is not a map
// gives an empty one.
DiagnosticMap diagnosticMapOf(const Core::AttributeComposite& node) {
    const DiagnosticMap* map = node.second.any().get<DiagnosticMap>();
    return map ? *map : DiagnosticMap();
}

ReadDeviceDiagnosticInfo::ReadDeviceDiagnosticInfo() : Core::DeviceOperation(TYPE_MODIFIER_NONE) {
    // The decoder reads through the registry: it is filled before any read.
    Payload::EnsureCatalogueRegistered();
    // Shared by all objects of the class: the first one constructed registers the formatters and
    // later ones return early.
    static bool isMyTypeProxiesRegistered = false;
    if (isMyTypeProxiesRegistered)
        return;
    isMyTypeProxiesRegistered = true;
    registerDiagnosticTypeProxies();
}

ReadDeviceDiagnosticInfo::~ReadDeviceDiagnosticInfo() {}

std::string ReadDeviceDiagnosticInfo::nameImpl() const {
    return Interface::DiagnosticMod::ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO;
}

unsigned int ReadDeviceDiagnosticInfo::eTypeImpl() const { return TYPE_READ; }

Common::shared_ptr<Core::Filter> ReadDeviceDiagnosticInfo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadDeviceDiagnosticInfoFilter());
}

// Builds the top node with the device's type and association and publishes it in the result before
// handing it back, so a caller can add structures below it.
DiagnosticNode ReadDeviceDiagnosticInfo::newRoot(Core::Device& device, Core::OperationReturn& result) {
    DiagnosticMap map;
    put(map, Tree::ATTR_NAME_TYPE, device.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    put(map, Tree::ATTR_NAME_ASSOCIATION, uniqueIDAssociation(device));
    DiagnosticNode root = diagnosticNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, std::move(map));
    Core::AttributePublisher::Publish(result, Core::Attribute(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeValue(root)),
                                      false);
    return root;
}

Core::OperationReturn ReadDeviceDiagnosticInfo::rootOnly(Core::Device& device) {
    // Held only while the visit runs: the operation lives on the device.
    m_pDevice = device.getDevicePtr();
    // The result starts as a success and carries a root without children. The node newRoot returns
    // is not needed, as nothing is added below it.
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    newRoot(device, result);
    m_pDevice = Common::shared_ptr<Core::Device>();
    return result;
}

// The array controller's visit has a file of its own.
#define VEK_DIAGNOSTIC_VISIT(KIND)                                                                      \
    Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::KIND& device) { return rootOnly(device); }
// Expands the list of kinds into one visit definition apiece, so a kind added to that list gets
// its forwarding to rootOnly without further code here.
VEK_DIAGNOSTIC_ROOT_ONLY_KINDS(VEK_DIAGNOSTIC_VISIT)
#undef VEK_DIAGNOSTIC_VISIT

const ReadDeviceDiagnosticInfo::BlackList& ReadDeviceDiagnosticInfo::blackListFor(
    Common::shared_ptr<Core::Device> device) {
    // Lists are kept under the controller's unique ID, so devices of one controller share a list
    // and its capabilities are read when the list is first built. Devices without a controller
    // share the entry with the empty key. The finder is not called for an empty device.
    Common::shared_ptr<Core::Device> controller = device.get() ? arrayControllerFinder(device) : device;
    const std::string key = controller.get() ? controller->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)
                                             : std::string();
    Common::map<std::string, BlackList>::iterator known = m_blackLists.find(key);
    if (known != m_blackLists.end())
        return known->second;
    // Filled in place inside the map. The entries are pointers into kHidden, which lives as long
    // as the program, so copying them elsewhere is harmless. A controller with authentication but
    // no encryption support gets 4 entries (3 for encryption and the one without a capability),
    // one with neither gets 8, and a missing controller gives 1.
    BlackList& list = m_blackLists[key];
    for (const HiddenRow& row : kHidden)
        // Without a controller only the always hidden members are hidden.
        if (row.capability == nullptr || (controller.get() && !controller->hasAttributeAndIsTrue(row.capability)))
            list.push_back(&row.member);
    return list;
}

// Both names must match, so a member of the same name in another structure is not hidden.
bool ReadDeviceDiagnosticInfo::IsInBlacklist(const char* structureName, const char* memberName,
                                             Common::shared_ptr<Core::Device> device) {
    for (const tBlackListType* entry : blackListFor(device))
        if (entry->structureName == structureName && entry->memberName == memberName)
            return true;
    return false;
}

void ReadDeviceDiagnosticInfo::ProcessStructure(const char* structureName, const unsigned char* payload,
                                                unsigned int length, DiagnosticNode parent,
                                                Common::shared_ptr<Core::Device> device) {
    // An empty parent is what a failed command or a detached branch may leave, and it ends the
    // call before the controller is looked up. The hidden list is fetched once here and handed
    // down, and nesting counts from depth 0.
    if (!parent.get())
        return;
    processBounded(structureName, payload, length, parent, blackListFor(device), 0);
}

namespace {

typedef std::vector<const ReadDeviceDiagnosticInfo::tBlackListType*> HiddenMembers;

bool listed(const HiddenMembers& hidden, const char* structureName, const char* memberName) {
    for (const ReadDeviceDiagnosticInfo::tBlackListType* entry : hidden)
        if (entry->structureName == structureName && entry->memberName == memberName)
            return true;
    return false;
}

void decodeMembers(const StructureLayout& layout, const char* structureName, const unsigned char* payload,
                   unsigned int length, Core::AttributeComposite& parent, const HiddenMembers& hidden,
                   unsigned int depth);

// The parent's own entries gain the structure's size, in place.
void putSize(Core::AttributeComposite& parent, const StructureLayout& layout) {
    // Null when the node's value is something other than a map. The value is then replaced by an
    // empty map and the pointer fetched again, since the old value is gone.
    DiagnosticMap* own = parent.second.mutableAny().get<DiagnosticMap>();
    if (own == nullptr) {
        parent.second = Core::AttributeValue(DiagnosticMap());
        own = parent.second.mutableAny().get<DiagnosticMap>();
    }
    put(*own, Tree::ATTR_NAME_SIZE, layout.size);
}

// The instances of one array of nested structures: their bytes, copied
// once, and what decoding their members needs.
struct NestedArray {
    std::shared_ptr<const StructureLayout> layout;
    std::string name;
    // A copy is needed because the members are decoded after the call has returned, when the
    // caller's payload may no longer exist. The instances of one array share it instead of copying
    // a part each.
    std::vector<unsigned char> bytes;
    HiddenMembers hidden;
    unsigned int depth;
};

// An instance's members, decoded when they are first read; most instances
// of a long log are never read.
class InstanceMembers : public Core::AttributeComposite::DeferredChildren {
public:
    // Shares ownership of the array, so the bytes last as long as an instance still refers to
    // them. The start and element size come from decodeMembers, which keeps start + element within
    // the copied bytes.
    InstanceMembers(std::shared_ptr<const NestedArray> array, unsigned int start, unsigned int element)
        : m_array(std::move(array)), m_start(start), m_element(element) {}
    void fill(Core::AttributeComposite& node) const override {
        // The payload pointer moves to the instance's start and the length becomes the element
        // size, so member offsets count from the instance and a member cannot be read from its
        // neighbour. Arrays nested inside are deferred again in the same way.
        decodeMembers(*m_array->layout, m_array->name.c_str(), m_array->bytes.data() + m_start, m_element, node,
                      m_array->hidden, m_array->depth);
    }

private:
    std::shared_ptr<const NestedArray> m_array;
    unsigned int m_start;
    unsigned int m_element;
};

// The members of one structure below parent, nested ones followed to the
// depth bound; the layout of a nested structure is found once per member.
void decodeMembers(const StructureLayout& layout, const char* structureName, const unsigned char* payload,
                   unsigned int length, Core::AttributeComposite& parent, const HiddenMembers& hidden,
                   unsigned int depth) {
    // The hidden members of this structure, its name compared once.
    HiddenMembers hiddenHere;
    for (const ReadDeviceDiagnosticInfo::tBlackListType* entry : hidden)
        if (entry->structureName == structureName) {
            // Space is reserved at the first match, so a structure without hidden members, the
            // common case in nested arrays, allocates nothing.
            if (hiddenHere.empty())
                hiddenHere.reserve(hidden.size());
            hiddenHere.push_back(entry);
        }

    // Keys in their order: name, offset, size, type, value.
    for (const MemberLayout& m : layout.members) {
        const char* name = m.instance->name;
        const unsigned int size = m.instance->size;
        const unsigned int offset = m.instance->offset;
        if (!hiddenHere.empty() && listed(hiddenHere, structureName, name))
            continue;
        // A member that does not lie wholly inside the received bytes is left out, not shortened.
        // With 100 bytes received, a 4-byte member at offset 98 gets no node while one at offset
        // 96 does.
        if (payload == nullptr || !Payload::insideBuffer(offset, size, length))
            continue;
        if (!m.isStructure && m.reserved)
            continue;
        DiagnosticMap map;
        // A plain member has five keys; a structure member has four, as its content goes into
        // child nodes and not into a value.
        map.reserve(m.isStructure ? 4 : 5);
        append(map, Tree::ATTR_NAME_NAME, std::string(name));
        append(map, Tree::ATTR_NAME_OFFSET, offset);
        append(map, Tree::ATTR_NAME_SIZE, size);
        append(map, Tree::ATTR_NAME_TYPE, std::string(m.type));
        if (!m.isStructure) {
            std::string text;
            if (m.format)
                m.format->Read(payload + offset, size, text);
            else
                HexTypeProxy::text(payload + offset, size, text);
            append(map, Tree::ATTR_NAME_VALUE, std::move(text));
            parent.Receive(diagnosticNode(Tree::ATTR_NAME_MEMBER, std::move(map)));
            continue;
        }
        DiagnosticNode member = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE, std::move(map));
        // Attached before its instances are made; the pointer is shared, so instances received
        // afterwards still appear in the tree. A nested structure of size 0 leaves the member
        // without instances and must stop here, as the size is a divisor below.
        parent.Receive(member);
        const unsigned int element = m.element;
        if (element == 0)
            continue;
        // A structure at depth 16 is still decoded, but those nested in it would be at depth 17
        // and get no layout. Their instance nodes are still added, carrying an offset but neither
        // size nor members.
        std::shared_ptr<const StructureLayout> nested =
            depth + 1 > kMaxDepth ? nullptr : layouts().find(m.nested.c_str());
        std::shared_ptr<const NestedArray> array;
        if (nested != nullptr && size / element > 0) {
            std::shared_ptr<NestedArray> made(new NestedArray);
            made->layout = nested;
            made->name = m.nested;
            made->bytes.assign(payload + offset, payload + offset + size);
            // The full list is passed on, not hiddenHere, because the nested structure has a
            // different name and may have hidden members of its own.
            made->hidden = hidden;
            made->depth = depth + 1;
            array = made;
        }
        // A trailing partial element is dropped: a member of 70 bytes with elements of 32 gives
        // two instances, at 0 and 32, and the last 6 bytes are not shown. These offsets count from
        // the start of the member, not of the enclosing structure.
        for (unsigned int i = 0; i < size / element; ++i) {
            DiagnosticMap at;
            append(at, Tree::ATTR_NAME_OFFSET, i * element);
            DiagnosticNode instance = diagnosticNode(Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, std::move(at));
            member->Receive(instance);
            if (array != nullptr) {
                // The size is set now, so it can be read from the instance without decoding its
                // members.
                putSize(*instance, *nested);
                instance->deferChildren(std::unique_ptr<Core::AttributeComposite::DeferredChildren>(
                    new InstanceMembers(array, i * element, element)));
            }
        }
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::processBounded(const char* structureName, const unsigned char* payload,
                                              unsigned int length, DiagnosticNode parent, const BlackList& hidden,
                                              unsigned int depth) {
    if (!parent.get() || depth > kMaxDepth)
        return;
    const std::shared_ptr<const StructureLayout> layout = layouts().find(structureName);
    // A name the registry does not hold leaves the parent untouched, without even a size.
    if (layout == nullptr)
        return;
    // Deferred instances keep this list after the call ends, so the pointers are copied out of the
    // caller's list instead of referring to it.
    HiddenMembers all;
    all.reserve(hidden.size());
    for (const tBlackListType* entry : hidden)
        all.push_back(entry);
    putSize(*parent, *layout);
    decodeMembers(*layout, structureName, payload, length, *parent, all, depth);
}

// Finds the first direct child of that name, without looking further down. The result is never
// empty: with no match or no parent it is a new node outside the tree, so callers can add to it
// without a test and the additions simply do not show.
DiagnosticNode ReadDeviceDiagnosticInfo::findComposite(DiagnosticNode parent, const char* name) {
    if (parent.get()) {
        static const std::string key(Tree::ATTR_NAME_NAME);
        const std::size_t length = std::strlen(name);
        std::string scratch;
        for (Core::AttributeComposite::ChildList::const_iterator child = parent->beginChild();
             child != parent->endChild(); ++child) {
            // Read in place: a node without a map has no name.
            const DiagnosticMap* map = (*child)->second.any().get<DiagnosticMap>();
            DiagnosticMap::const_iterator found;
            if (map != nullptr) {
                // A member's name is its first key; other maps are searched.
                found = map->begin();
                // The empty test has to come first, since the first entry of an empty map must not
                // be read.
                if (map->empty() || found->first != key)
                    found = map->find(key);
            }
            if (map == nullptr || found == map->end()) {
                // An empty name asks for a child that has no name, so it matches one without a map
                // or without the name key.
                if (*name == '\0')
                    return *child;
                continue;
            }
            const std::string& text = Core::comparedText(found->second, scratch);
            // Lengths are compared before bytes, so "bASC" (4) does not match "bASCQ" (5) although
            // its bytes agree.
            if (text.size() == length && std::memcmp(text.data(), name, length) == 0)
                return *child;
        }
    }
    return DiagnosticNode(new Core::AttributeComposite(std::string(), Core::AttributeValue(std::string())));
}

void ReadDeviceDiagnosticInfo::ProcessCommandError(const std::string& structureName, const SCSIStatus& command,
                                                   DiagnosticNode parent) {
    if (!parent.get())
        return;
    DiagnosticMap map;
    put(map, Tree::ATTR_NAME_NAME, structureName);
    DiagnosticNode structure = diagnosticNode(Tree::ATTR_NAME_STRUCTURE, std::move(map));
    parent->Receive(structure);
    const int lowLevel = command.i32LowLevelStatus();
    // A low-level failure is reported alone, and the command status and SCSI bytes are left out.
    // The value appears as its 32-bit pattern, so -1 reads "0xFFFFFFFF".
    if (lowLevel != 0) {
        appendError(structure, "INT32", "i32LowLevelStatus", toNumberTypeProxy<int>(lowLevel));
        return;
    }
    const unsigned short commandStatus = command.wCommandStatus();
    appendError(structure, "WORD", "wCommandStatus", toNumberTypeProxy<unsigned short>(commandStatus));
    // The error nodes follow the order of this table, after the command status. A value of 0 is
    // reported too, as "0x00", so these nodes are present whenever the low-level status is 0.
    const struct {
        const char* name;
        unsigned char value;
    } bytes[] = {{"bScsiStatus", command.bScsiStatus()},
                 {"bSenseKey", command.bSenseKey()},
                 {"bASC", command.bASC()},
                 {"bASCQ", command.bASCQ()}};
    for (const auto& field : bytes)
        appendError(structure, "BYTE", field.name, toNumberTypeProxy<unsigned char>(field.value));
}

} // namespace Operations
