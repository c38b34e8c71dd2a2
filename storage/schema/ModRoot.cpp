/*
 * Builds the root of the device tree and writes that tree as readable text. A dump re-enumerates
 * through the root's own shared pointer, finds the servers, array controllers and host bus
 * adapters below it, and passes each to PrintAttributes, which writes one device and then recurses
 * into its children. Attribute and operation names go through the Translate functions, which rest
 * on NSPReplace and readableText. Output is streamed as it is made, so the order of the writes is
 * the layout of the dump. The root also carries its own reference count, handed to the shared
 * pointers by getDevicePtr.
 */
#include "storage/schema/ModRoot.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <typeinfo>
#include <unordered_map>

#include "core/Capability.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/SecretAttributes.h"
#include "core/TreeDeltaEventSource.h"
#include "core/ZELTMod.h"
#include "foundation/Algorithm.h"
#include "foundation/host/Clock.h"
#include "storage/schema/Finders.h"

namespace Schema {

namespace {

// Numbers the roots made by the default constructor: the first is "MR:0", the next "MR:1". Copies
// do not advance it.
unsigned int& instanceCounter() {
    static unsigned int counter = 0;
    return counter;
}

std::string number(unsigned int value) {
    // A 32-bit value needs at most ten digits and a terminator, so the text is never cut short
    // here.
    char buffer[21];
    std::memset(buffer, 0, sizeof(buffer));
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    return buffer;
}

// Each part is reduced to its low eight bits and so prints as 0 to 255; a part of 260 would appear
// as 4.
std::string versionNumbers() {
    return number(Interface::ZELTMod::VersionMajor() & 0xFFu) + "." + number(Interface::ZELTMod::VersionMinor() & 0xFFu) +
           "." + number(Interface::ZELTMod::VersionBuild() & 0xFFu) + "." +
           number(Interface::ZELTMod::VersionInternal() & 0xFFu);
}

std::string repeat(char c, unsigned int n) { return std::string(n, c); }

bool isModRoot(const Core::Device& device) { return dynamic_cast<const ModRoot*>(&device) != nullptr; }

} // namespace

// The count starts at zero and m_shared at false because no pointer to the root exists yet;
// ownership begins with the first getDevicePtr call.
ModRoot::ModRoot() : m_text("MR:" + number(instanceCounter()++)), m_selfCount(new unsigned int(0)), m_shared(false) {
    // The tree-delta event source watches roots of this kind.
    setRootKindTest(&isModRoot);
    publishType(Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    publish(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, m_text);
    publish(Interface::ZELTMod::ModRoot::ATTR_NAME_ZELTMOD_VERSION,
            versionNumbers() + " " + Interface::ZELTMod::BuildDate());
}

// The copy keeps the source's text, so the two compare equal, but it needs a count of its own:
// sharing the source's count would tie together the lifetimes of two separate objects.
ModRoot::ModRoot(const ModRoot& other)
    : SchemaDevice<ModRoot, VisitorModRoot>(other), DeviceOperationRegistry<ModRoot>(other), m_text(other.m_text),
      m_selfCount(new unsigned int(0)), m_shared(false) {}

ModRoot::~ModRoot() {
    // Once shared, the last share frees the count together with the root.
    if (!m_shared)
        delete m_selfCount;
}

// After this call the root belongs to the shared pointers and is freed with the last of them, so
// it must have been created with new, as Create and cloneImpl do.
DevicePtr ModRoot::getDevicePtr() const {
    // Set permanently, so that the destructor leaves the count to the last share instead of
    // deleting it a second time.
    m_shared = true;
    // The method is const but the handle gives mutable access, hence the cast.
    Core::Device* self = const_cast<ModRoot*>(this);
    return DevicePtr::sharing(self, m_selfCount);
}

// The raw pointer is turned into a shared one at once, so the caller's handle is the copy's first
// owner.
DevicePtr ModRoot::cloneImpl() const {
    ModRoot* copy = new ModRoot(*this);
    return copy->getDevicePtr();
}

DevicePtr ModRoot::Create() {
    ModRoot* root = new ModRoot();
    return root->getDevicePtr();
}

std::string ModRoot::toStringImpl() const { return m_text; }

// Equality rests on the text alone: a clone equals its source, two roots built separately differ
// by their number, and a device of another kind gives a null root and so false.
bool ModRoot::operator==(const Core::Device& other) const {
    const ModRoot* root = sameKind(other);
    return root != nullptr && root->m_text == m_text;
}

namespace {

// Collects the dump as one text.
class TextCollector : public Common::OutputStream {
public:
    explicit TextCollector(std::string& text) : m_text(text) {}
    void Accept(const char* data, const unsigned int& length) override { m_text.append(data, length); }

private:
    // Held by reference, so the string must outlive the collector.
    std::string& m_text;
};

} // namespace

// The returned reference points at one static string shared by all roots. The next call clears and
// refills it, so a caller that needs the text for longer must copy it.
const std::string& ModRoot::DumpOperations() {
    static std::string output;
    output.clear();
    TextCollector collector(output);
    DumpOperations(collector);
    return output;
}

void ModRoot::DumpOperations(Common::OutputStream& out) {
    // This handle keeps the root alive for the whole dump. Taking it also makes the root shared,
    // so a dump must not be run on a root that lives on the stack.
    DevicePtr self = getDevicePtr();
    // Must come before the searches below, since they list the devices the tree holds at that
    // moment.
    self->Reenumerate(Core::Device::ReenumeratePredicate());
    // The text below only reads the tree.
    const Core::CapabilityPass pass;

    char captured[64];
    // The buffer stays an empty string if LocalTime fails, and the date line is then written
    // without a date.
    std::memset(captured, 0, sizeof(captured));
    std::tm local;
    std::memset(&local, 0, sizeof(local));
    // The format ends in a newline of its own and the write below adds another, which leaves a
    // blank line after the date.
    if (Common::Host::clock().LocalTime(Common::Host::clock().Now(), local))
        std::strftime(captured, sizeof(captured), "%a %b %e %H:%M:%S %Y\n", &local);
    out << std::string("Date captured: ") + captured + "\n";
    out << std::string("ZELTAPI Version: ") + versionNumbers() + "-" + Interface::ZELTMod::SCMRevision() + " " +
               Interface::ZELTMod::BuildDate() + "\n" + "\n\n";

    Core::DeviceList servers;
    findDown(self, Interface::ZELTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::Server::ATTR_VALUE_TYPE_SERVER,
             servers);
    DumpServer(servers, out);

    // One controller's text at a time, whatever the number of controllers.
    for (const char* type : {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                             Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA}) {
        Core::DeviceList items;
        findDown(self, Interface::ZELTMod::Device::ATTR_NAME_TYPE, type, items);
        for (Core::DeviceList::iterator i = items.begin(); i != items.end(); ++i) {
            Core::DeviceList one;
            one.push_back(*i);
            DumpListItems(one, out);
        }
    }
}

void ModRoot::DumpServer(Core::DeviceList& servers, Common::OutputStream& out) {
    for (Core::DeviceList::iterator i = servers.begin(); i != servers.end(); ++i) {
        std::string name = (*i)->getValueFor("ATTR_NAME_PRODUCT_NAME");
        out << "Server:    " + name + " \n" + repeat('=', 64) + "\n\n";
        out << "Server Attributes\n" + repeat('-', 21) + "\n";
        // A server has no slot, so an empty one is passed; the headings below it then show nothing
        // after "Slot".
        PrintAttributes(*i, name, std::string(), "Server", out);
        out << "\n\n";
    }
}

void ModRoot::DumpListItems(Core::DeviceList& items, Common::OutputStream& out) {
    for (Core::DeviceList::iterator i = items.begin(); i != items.end(); ++i) {
        std::string name = (*i)->getValueFor("ATTR_NAME_MARKETING_NAME");
        std::string slot = (*i)->getValueFor("ATTR_NAME_SLOT");
        // Also serves as the heading prefix for the operations written after the controller's
        // whole subtree.
        std::string header = "Controller:    " + name + "\tSlot:" + slot;
        out << "\n" + repeat('=', 80) + "\n";
        out << header + "\n\n";
        out << "Controller Attributes\n" + repeat('-', 47) + "\n";
        PrintAttributes(*i, name, slot, "Controller", out);
        DumpOperationsAvailAndNot(*i, header, out);
    }
}

// Writes the attributes, operations and associations of one device, then calls itself for each
// child. Name and slot are those of the server or controller at the top and travel down unchanged,
// so every nested heading tells which one it belongs to. A device without attributes skips its
// operations and associations too, but its children are still visited.
void ModRoot::PrintAttributes(DevicePtr device, const std::string& name, const std::string& slot,
                              const std::string& kind, Common::OutputStream& out) {
    bool any = false;
    // One buffer each for every attribute's line.
    std::string readableName;
    std::string readableValue;
    std::string line;
    for (Core::AttributeSource::const_iterator a = device->beginAttribute(); a != device->endAttribute(); ++a) {
        any = true;
        // Null when the attribute is not a list, which selects the single-value branch below.
        const Common::list<Core::AttributeValue>* values = a->second.any().get<Common::list<Core::AttributeValue> >();
        // An empty list never reaches TranslateAttribute, so without this the line would show the
        // name of the previous attribute.
        readableName.clear();
        line.assign(1, '\t');
        if (values != nullptr) {
            std::string joined;
            bool first = true;
            for (Common::list<Core::AttributeValue>::const_iterator v = values->begin(); v != values->end(); ++v) {
                readableValue.clear();
                // loggableValue comes first, so only the text it returns reaches the translation
                // and the stream. Every value of the list sets the same readable name again.
                TranslateAttribute(a->first, Core::loggableValue(a->first, v->text()), readableName, readableValue);
                if (!first)
                    joined += ", ";
                joined += readableValue;
                first = false;
            }
            line += readableName;
            line += " : ";
            line += joined;
        } else {
            TranslateAttribute(a->first, Core::loggableValue(a->first, a->second.text()), readableName, readableValue);
            line += readableName;
            line += " : ";
            line += readableValue;
        }
        line += '\n';
        out << line;
    }
    if (any) {
        out << "\n";
        std::string header = name + " " + slot + " " + kind + " Device: ";
        DumpOperationsAvailAndNot(device, header, out);
        out << "\n";
        if (device->beginAssociation() != device->endAssociation()) {
            out << "\tDevice Associations\n\t" + repeat('-', 38) + "\n";
            for (Core::AssociationList::iterator s = device->beginAssociation(); s != device->endAssociation(); ++s) {
                std::string associationName = (*s)->name();
                // For example "ASSOCIATION_PARENT_DEVICE" becomes "PARENT_DEVICE" and is then
                // written as "Parent Device".
                NSPReplace(associationName, "ASSOCIATION_", "");
                out << "\t\t" + readableText(associationName) + "\n";
                // Associated devices are named by their unique identifier only. Descending into
                // them as into children could repeat whole subtrees, or never end if two devices
                // refer to each other.
                for (Core::DeviceList::iterator d = (*s)->beginDevice(); d != (*s)->endDevice(); ++d)
                    out << "\t\t\t" + (*d)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) + "\n";
            }
            out << "\n";
        }
    }
    out << "\n";
    for (Core::DeviceList::iterator c = device->beginChild(); c != device->endChild(); ++c) {
        out << kind + ": " + name + " Slot " + slot + "\tDevice: " +
                   (*c)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE) + " \n" + repeat('=', 64) + "\n\n";
        // The kind turns into "Controller" from the first level of children on, even when the walk
        // began at a server.
        PrintAttributes(*c, name, slot, "Controller", out);
    }
    out << "\n";
}

// Writes the supported operations in name order with their capability trees, then the unavailable
// ones in list order with their reasons. Either section is left out, heading included, when its
// list is empty.
void ModRoot::DumpOperationsAvailAndNot(DevicePtr device, const std::string& header, Common::OutputStream& out) {
    std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (device->beginOperation() != device->endOperation()) {
        out << "\n\t" + header + type + " Supported Operations\n\t" + repeat('-', 50) + "\n";
        Common::list<std::string> names;
        for (Core::OperationList::iterator o = device->beginOperation(); o != device->endOperation(); ++o)
            names.push_back((*o)->name());
        // Sorted on the raw names, before translation, so the order does not depend on how the
        // operations were registered.
        Common::sort(names.begin(), names.end(), Common::LessThanPredicate<std::string>());
        for (Common::list<std::string>::iterator n = names.begin(); n != names.end(); ++n) {
            std::string readable;
            TranslateOperation(*n, readable);
            out << "\t\t" + readable + "\n";
            // Looked up again by name because only names were collected for sorting. If nothing
            // comes back, the operation keeps its name line and gets no tree.
            Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(*n);
            if (!operation.get())
                continue;
            Common::shared_ptr<Core::Capability> capability = operation->getCapabilityPtr(device);
            std::string tree = capability.get() ? capability->getCapsTree(3) : std::string();
            if (!tree.empty()) {
                // Built once, on first use, and reused by later operations and devices.
                static const std::string rule = "\t\t" + repeat('.', 63) + "\n";
                out << rule;
                out << tree;
                out << "\n";
            }
        }
        out << "\n";
    }
    if (device->beginUnavailableOperationReason() != device->endUnavailableOperationReason()) {
        out << "\tUnsupported Operations\n\t" + repeat('-', 50) + "\n";
        for (Core::ReasonList::iterator u = device->beginUnavailableOperationReason();
             u != device->endUnavailableOperationReason(); ++u) {
            std::string operation;
            TranslateOperation((*u)->getValueFor("ATTR_NAME_OPERATION_NAME"), operation);
            std::string readableName;
            std::string reason;
            TranslateAttribute("ATTR_NAME_UNAVAILABLE_REASON", (*u)->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"),
                               readableName, reason);
            // Stays empty when the attribute is absent or blank, and the comment line is then
            // dropped.
            std::string comment;
            if ((*u)->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"))
                comment = (*u)->getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT");
            out << "\t\t" + operation + " :\t" + reason + "\n";
            if (!comment.empty())
                out << "\t\t\tComment: " + comment + "\n";
        }
        out << "\n\n";
    }
}

} // namespace Schema

void NSPReplace(std::string& target, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would never finish.
    if (from.empty())
        return;
    std::string::size_type at = 0;
    while ((at = target.find(from, at)) != std::string::npos) {
        target.replace(at, from.size(), to);
        // Steps over the inserted text so that it is not searched again; otherwise replacing "&"
        // with "&amp;" would go on forever. Matches that only form through a removal are left:
        // taking "ab" out of "aabb" gives "ab".
        at += to.size();
    }
}

// Turns underscores into spaces, raises the first letter and lowers the others, except that a
// letter right after a space keeps its case: "DRIVE_TYPE" becomes "Drive Type", while "drive_type"
// becomes "Drive type".
std::string readableText(const std::string& text) {
    std::string t(text);
    for (std::string::size_type i = 0; i < t.size(); ++i)
        if (t[i] == '_')
            t[i] = ' ';
    std::string out;
    if (t.empty())
        return out;
    unsigned char first = static_cast<unsigned char>(t[0]);
    out += (first >= 'a' && first <= 'z') ? static_cast<char>(first - 'a' + 'A') : t[0];
    for (std::string::size_type i = 1; i < t.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The text ends at the first character outside printable ASCII; what came before it is
        // kept. The first character is not tested.
        if (c < 0x20 || c >= 0x7F)
            break;
        // From index 2 on, so a letter that follows a leading space is still lowered: "_AB" gives
        // " ab".
        if (i >= 2 && t[i - 1] == ' ')
            out += t[i];
        else
            out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : t[i];
    }
    return out;
}

namespace {

// What TranslateAttribute takes from the name alone.
struct NameTranslation {
    std::string readable;
    std::string valuePrefix;
};

const NameTranslation& translationOf(const std::string& name) {
    // The dump writes the same few hundred names for every device.
    thread_local std::unordered_map<std::string, NameTranslation> known;
    std::unordered_map<std::string, NameTranslation>::iterator found = known.find(name);
    if (found != known.end())
        return found->second;
    NameTranslation t;
    std::string bare(name);
    NSPReplace(bare, "ATTR_NAME_", "");
    t.readable = readableText(bare);
    // "ATTR_NAME_DRIVE_TYPE" gives the prefix "ATTR_VALUE_DRIVE_TYPE_", the start of values that
    // are constants of this attribute.
    t.valuePrefix = name + "_";
    NSPReplace(t.valuePrefix, "ATTR_NAME_", "ATTR_VALUE_");
    return known.emplace(name, t).first->second;
}

} // namespace

void TranslateAttribute(const std::string& name, const std::string& value, std::string& readableName,
                        std::string& readableValue) {
    std::string v(value);
    // One scan spares values without special characters the eight replacements.
    if (v.find_first_of("&<>\"'/%|") != std::string::npos) {
        // The ampersand must go first: done later, it would turn the "&lt;" made from "<" into
        // "&amp;lt;".
        NSPReplace(v, "&", "&amp;");
        NSPReplace(v, "<", "&lt;");
        NSPReplace(v, ">", "&gt;");
        NSPReplace(v, "\"", "&quot;");
        NSPReplace(v, "'", "&#x27;");
        NSPReplace(v, "/", "&#x2F;");
        NSPReplace(v, "%", "&#x25;");
        NSPReplace(v, "|", "&#x7C;");
    }

    const NameTranslation& translation = translationOf(name);
    readableName = translation.readable;

    const std::string& prefix = translation.valuePrefix;
    // Only values holding the attribute's own prefix are reworded: for "ATTR_NAME_DRIVE_TYPE",
    // "ATTR_VALUE_DRIVE_TYPE_HBA_MODE" becomes "Hba Mode". Others, such as serial numbers, keep
    // their case and underscores.
    if (v.find(prefix) != std::string::npos) {
        NSPReplace(v, prefix, "");
        readableValue = readableText(v);
    } else {
        readableValue = v;
    }
}

// Unlike attribute values, operation names are not escaped.
void TranslateOperation(const std::string& name, std::string& readableName) {
    std::string bare(name);
    NSPReplace(bare, "OPERATION_", "");
    readableName = readableText(bare);
}
