#ifndef VEK_CLI_FACADE_CLISORT_H
#define VEK_CLI_FACADE_CLISORT_H

// The display order of device lists: one sort key per device, compared as
// byte strings, and the placements that list a shared spare under each of
// its arrays in turn. Worker thread only; the lists take no lock.

#include <string>

#include "cli/console/CLIPrinter.h"
#include "core/Device.h"
#include "foundation/Containers.h"

namespace CLI_SORT {

// The logical view (false) groups by array and records spare placements;
// the physical view (true) groups by enclosure and leaves them alone.
std::string genDeviceNameString(Common::shared_ptr<Core::Device> device, bool physicalView);
// The array under which this occurrence of a spare drive is placed; the
// device itself when it is no spare or every array has it already.
Common::shared_ptr<Core::Device> GetSparesArray(Common::shared_ptr<Core::Device> device, bool reset);
// Records "number:name" of the array and drive once; nothing for a second
// argument without an array number.
void UpdateSparesList(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> array);
void ClearSparesList();

// Recorded placements, without duplicates.
extern Common::list<std::string> MasterListSpares;
// GetSparesArray's working list: the recorded placements copied in and the
// ones it took.
extern Common::list<std::string> stringListSpares;

// Orders devices by the names of their controller, their array and their
// own, one blank after each, compared as byte strings; a non-zero
// descending switch turns the order round. Texts compare the same way.
class DevicesPred {
public:
    DevicesPred(const CLIPrinter& printer, int descending);
    bool operator()(Common::shared_ptr<Core::Device> a, Common::shared_ptr<Core::Device> b);
    bool operator()(const std::string& a, const std::string& b) const;

private:
    CLIPrinter m_printer;
    int m_descending;
};

} // namespace CLI_SORT

#endif
