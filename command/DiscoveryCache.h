#ifndef VEK_COMMAND_DISCOVERYCACHE_H
#define VEK_COMMAND_DISCOVERYCACHE_H

// The discovery fronts of the read-command cache: the device lists of the
// iterators, kept per device while its caching is on.

#include <string>

#include "command/ReadCommandCache.h"
#include "system/DiscoverLogicalDevices.h"
#include "system/DiscoverPhysicalDevices.h"
#include "system/EsxiDiscovery.h"

void ProcessStorageAdapterIterator(Common::list<std::string>& a, Common::list<std::string>& b,
                                   Common::list<std::string>& c, Common::list<std::string>& d,
                                   Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate& predicate);
void ProcessPhysicalDeviceIterator(const std::string& handle,
                                   Common::map<unsigned short, Common::list<std::string> >& out);
void ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& out,
                                  Common::map<unsigned short, std::string>& outByIndex);
void ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& out);
void ProcessMaskedPhysicalDevice(const std::string& handle, unsigned short index,
                                 Interface::SysMod::Discovery::EnPhysicalDeviceType type,
                                 Common::list<std::string>& out);
void ProcessMaskedLogicalDevice(const std::string& handle, unsigned short index,
                                Common::map<unsigned short, std::string>& byIndex);

#endif
