#ifndef VEK_REPORTS_PRESENTER_STATUSADVISORIES_H
#define VEK_REPORTS_PRESENTER_STATUSADVISORIES_H

// The pieces of the presenter's status messages: the three severity lists
// of one call, the rule tables each device kind walks, and the sections of
// each kind. Attribute names and values are written as their texts, which
// equal the names of their constants.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/Device.h"
#include "foundation/List.h"
#include "foundation/Map.h"

namespace VEKSDL_PRIVATE {
namespace Status {

typedef Common::shared_ptr<Core::Device> DevicePtr;

enum class Severity { Critical, Warning, Info };

// The severity text of a severity.
const std::string& severityText(Severity severity);

// Messages of one call by severity, in the order they were added.
class Lists {
public:
    // An empty text is never added.
    void add(Severity severity, const std::string& message);
    // Straight onto the Critical list, the empty text included.
    void appendCritical(const std::string& message);
    // Critical, then Warning, then Info: each message sets its map entry to
    // its list's severity, so the list written last wins.
    void writeOut(Common::map<std::string, std::string>& out) const;

private:
    Common::list<std::string> m_critical;
    Common::list<std::string> m_warning;
    Common::list<std::string> m_info;
};

enum class Test {
    Is,   // present and its text equal to the value
    True, // present and holding its _TRUE value
};

// One rule: a test of one attribute and the message it adds. A row marked
// orElse is tried only when no row since the last unmarked row matched.
struct Rule {
    bool orElse;
    const char* attribute;
    Test test;
    const char* value;
    Severity severity;
    const char* message;
};

// Walks the rules in order, adding the message of each row that holds.
template <std::size_t N>
void walk(const DevicePtr& device, const Rule (&rules)[N], Lists& lists);
void walkRules(const DevicePtr& device, const Rule* rules, std::size_t count, Lists& lists);

// A value and its message: the rows of a table keyed by one text.
struct Entry {
    const char* value;
    Severity severity;
    const char* message;
};

// The first entry whose value equals text, else null.
const Entry* lookup(const std::string& text, const Entry* entries, std::size_t count);
// Adds the message of the first entry whose value equals text; false when none.
bool addFirst(const std::string& text, const Entry* entries, std::size_t count, Lists& lists);

// A decimal number's leading part: blanks skipped, one sign, digits up to
// the first other byte; no digits gives 0. Kept modulo 2^64.
std::uint64_t leadingDecimal(const std::string& text);

// The devices at or below root whose attributes equal every pair.
Core::DeviceList findBelow(const DevicePtr& root,
                           std::initializer_list<std::pair<const char*, const char*> > criteria);

// The sections of each kind.
void enclosure(const DevicePtr& device, Lists& lists);
void array(const DevicePtr& device, Lists& lists);
void failedController(const DevicePtr& device, Lists& lists);
void physicalDrive(const DevicePtr& device, Lists& lists);
void logicalDrive(const DevicePtr& device, Lists& lists);
void controller(const DevicePtr& device, Lists& lists);

// The controller's sections, in the order controller() runs them.
void controllerStateMessages(const DevicePtr& device, Lists& lists);
void cacheNotConfigured(const DevicePtr& device, Lists& lists);
void cacheStatusValues(const std::string& cacheStatus, const DevicePtr& device, Lists& lists);
void powerAndModes(const DevicePtr& device, Lists& lists);
void ports(const DevicePtr& device, Lists& lists);
void cacheModuleAndEncryption(const DevicePtr& device, Lists& lists);
void rebootAndActivation(const DevicePtr& device, Lists& lists);

template <std::size_t N>
void walk(const DevicePtr& device, const Rule (&rules)[N], Lists& lists) {
    walkRules(device, rules, N, lists);
}

template <std::size_t N>
bool addFirst(const std::string& text, const Entry (&entries)[N], Lists& lists) {
    return addFirst(text, entries, N, lists);
}

} // namespace Status
} // namespace VEKSDL_PRIVATE

#endif
