/*
 * Supplies one JSON host description, shared by the Quick Boot Restore tests, in which a single
 * controller carries three one-block drives flagged as tapes.
 */
#ifndef VEK_TESTS_CONFIG_SETTINGS_QUICKBOOTRESTOREHOST_H
#define VEK_TESTS_CONFIG_SETTINGS_QUICKBOOTRESTOREHOST_H

// A controller with three tape drives of the maker that offers Quick Boot
// Restore.

namespace QuickBootRestoreHost {

// The list order matters: the tests pair drives[0] to drives[2] of the model with the discovered
// tapes by position.
const char* const kHost = R"({"controllers": [
  {"serial": "S1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "3I", "box": 0, "bay": 1, "blocks": 1, "model": "VKLTO", "serial": "T1", "tape": true, "vendor": "QR", "index": 64},
     {"port": "3I", "box": 0, "bay": 2, "blocks": 1, "model": "VKLTO", "serial": "T2", "tape": true, "vendor": "QR", "index": 65},
     {"port": "3I", "box": 0, "bay": 3, "blocks": 1, "model": "VKLTO", "serial": "T3", "tape": true, "vendor": "QR", "index": 66}]}]})";

} // namespace QuickBootRestoreHost

#endif
