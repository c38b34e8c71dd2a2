// The controller senses of the information read, answered from the
// scenario in the payload registry's layouts: Sense Feature Pages (61h),
// Sense Expansion Ability (59h), Sense Subsystem Information (66h), Sense
// Surface Status (70h), Sense MNP Status (72h), the encryption status senses
// (1Eh, the class in the block number) and the OFA initiate status (D4h).

#include <algorithm>
#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/ControllerPorts.h"
#include "sim/emulator/controller/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

// Writes one page (header and data) at `at`; false when it does not fit.
bool PutFeaturePage(std::vector<std::uint8_t>& payload, std::size_t& at, std::uint8_t code, std::uint8_t subpage,
                    const std::vector<std::uint8_t>& data, std::uint16_t length) {
    typedef L::_SENSE_FEATURE_PAGE_HEADER H;
    // On refusal nothing is written and the position stays, so the total length covers whole pages
    // only.
    if (at + 4 + data.size() > payload.size()) return false;
    Payload::Typed<H> header(payload.data() + at, 4);
    header.set(H::bPageCode, code);
    header.set(H::bSubPageCode, subpage);
    // The stated length may differ from the real one; the position below moves by the bytes
    // actually written, so the next page follows directly.
    header.set(H::wPageLength, length);
    std::copy(data.begin(), data.end(), payload.begin() + static_cast<std::ptrdiff_t>(at + 4));
    at += 4 + data.size();
    return true;
}

// The perform-device-management page naming re-query (9Ah, detail bit 0)
// as supported: its bytes after the page header.
std::vector<std::uint8_t> RequeryPageData() {
    typedef L::_SENSE_FEATURE_PAGE_E_COMMAND_SUB_PAGE_2_PERFORM_DEVICE_MGMT P;
    std::vector<std::uint8_t> page(P::structureSize, 0);
    Payload::Typed<P> typed(page.data(), page.size());
    typed.set(P::bBMICOpcode, 0x9A);
    typed.set(P::dwDetailBitsSupported, 1);
    // The layout includes the four header bytes, which PutFeaturePage writes itself, so they are
    // cut off here.
    return std::vector<std::uint8_t>(page.begin() + 4, page.end());
}

// The starting header's wTotalLength: where the pages end, unless the
// scenario states another.
std::uint16_t FeatureTotalLength(const Controller& c, std::size_t end) {
    return c.featureTotalLength.value_or(static_cast<std::uint16_t>(end));
}

void FeaturePages(Request& r, Answer& a) {
    std::vector<std::uint8_t> payload(L::_SENSE_FEATURE::structureSize, 0);
    // Pages begin behind the four-byte starting header. A first page with 12 data bytes takes 4 +
    // 12 bytes and ends at 20.
    std::size_t at = 4;
    bool fits = true;
    for (const FeaturePage& page : r.controller.featurePages) {
        const std::vector<std::uint8_t> data = HexToBytes(page.data);
        fits = PutFeaturePage(payload, at, page.page, page.subpage, data,
                              page.length.value_or(static_cast<std::uint16_t>(data.size())));
        // The first page that does not fit ends the list; a later, smaller one is not tried.
        if (!fits) break;
    }
    // The re-query page comes last and only after a complete list. Its result can be ignored,
    // because a page that does not fit leaves the position alone.
    if (fits && r.controller.requerySupported) {
        const std::vector<std::uint8_t> data = RequeryPageData();
        PutFeaturePage(payload, at, 0x0E, 2, data, static_cast<std::uint16_t>(data.size()));
    }
    // Filled in last, since the end of the pages is known only now.
    Payload::Typed<L::_SENSE_FEATURE_STARTING_HEADER> start(payload.data(), 4);
    start.set(L::_SENSE_FEATURE_STARTING_HEADER::wTotalLength, FeatureTotalLength(r.controller, at));
    ReplyStructure(r, a, payload);
}

void SenseExpansion(Request& r, Answer& a) {
    typedef L::_SENSE_EXPANSION_ABILITY E;
    if (!r.controller.expansion) {
        InvalidCommand(a);
        return;
    }
    const ExpansionAbility& x = *r.controller.expansion;
    // Beyond 32 logical drives the codes follow the 512-byte structure.
    const std::size_t extendedAt = E::structureSize;
    // Room for the fixed structure and then one code byte for each possible logical unit, zero
    // where the scenario gives no code.
    std::vector<std::uint8_t> payload(extendedAt + kMaximumLogicalUnits, 0);
    Payload::Typed<E> e(payload.data(), payload.size());
    e.set(E::dwSupportFlags, x.flags);
    e.set(E::dwExpansionMemorySize, x.memory);
    // The codes are written twice: the leading ones into the array inside the structure, as far as
    // it reaches, and then all of them, from the first drive on, into the extended table.
    for (std::size_t i = 0; i < x.codes.size() && i < E::pbTransformationCapabilityStatus.size; ++i)
        e.setAt(E::pbTransformationCapabilityStatus, static_cast<unsigned int>(i), x.codes[i]);
    for (std::size_t i = 0; i < x.codes.size() && i < kMaximumLogicalUnits; ++i) payload[extendedAt + i] = x.codes[i];
    // A stated offset changes this field alone; the codes stay directly behind the structure. The
    // stated total length below likewise leaves the payload's size as it is.
    e.set(E::wOffsetToExtendedTransformationCapabilityStatus, x.codesOffset.value_or(extendedAt));
    e.set(E::wMaximumLogicalDevicesSupported, kMaximumLogicalUnits);
    e.set(E::dwTotalStructureLength, x.totalLength.value_or(static_cast<std::uint32_t>(payload.size())));
    e.set(E::dwFixedStructureLength, E::structureSize);
    ReplyStructure(r, a, payload);
}

void SubsystemInformation(Request& r, Answer& a) {
    typedef L::_SUBSYSTEM_PARAMETERS S;
    std::vector<std::uint8_t> payload(S::structureSize, 0);
    Payload::Typed<S> s(payload.data(), payload.size());
    s.set(S::bControllerSlotNumber, static_cast<std::uint64_t>(r.controller.slot));
    // A serial longer than its field loses its end here.
    const std::string serial = r.controller.serial.substr(0, S::sControllerSerialNumber.size);
    s.setText(S::sControllerSerialNumber, serial);
    s.set(S::dwCurrentControllerPowermW, r.controller.powermW);
    // Writes through a second view of the same bytes, so the payload must keep its size and place
    // while s is in use.
    FillPortTables(r.controller, payload);
    s.set(S::bControllerTemperature, r.controller.controllerTemperature);
    s.set(S::bCacheModuleTemperature, r.controller.cacheTemperature);
    s.set(S::bSupercapTemperature, r.controller.capacitorTemperature);
    const std::string& firmware = r.controller.hbaFirmwareRevision;
    const std::string& optionRom = r.controller.hbaOptionRomRevision;
    // The length is capped at the field's size, so a longer revision is cut; the same holds for
    // the option ROM below.
    s.setBytes(S::sHBAFirmwareRev, firmware.data(), std::min<std::size_t>(firmware.size(), S::sHBAFirmwareRev.size));
    s.setBytes(S::sHBAModeOptionROMRev, optionRom.data(), std::min<std::size_t>(optionRom.size(), S::sHBAModeOptionROMRev.size));
    ReplyStructure(r, a, payload);
}

// Per-logical-drive tables behind the fixed part (64 entries each): the
// surface analysis state (parity initialisation completed on parity levels),
// pass time, pass count, blocks reassigned and initialisation percent; the
// scenario's surface words last.
void SurfaceStatus(Request& r, Answer& a) {
    typedef L::_SURFACE_STATUS S;
    const std::size_t kUnits = 64;
    // The tables take up the structure's reserved area, so the fixed part ends where that area
    // begins.
    const std::size_t kFixed = S::reserved1.offset;
    // Each table starts where the one before it ends, with entries of 2, 4, 4, 4 and 1 bytes. For
    // 64 drives that puts them at 0, 128, 384, 640 and 896 from the fixed part's end, and the last
    // one ends at 960. A change of one width moves all later tables, and the offsets reported
    // below follow.
    const std::size_t stateAt = kFixed, timeAt = stateAt + 2 * kUnits, countAt = timeAt + 4 * kUnits,
                      reassignedAt = countAt + 4 * kUnits, percentAt = reassignedAt + 4 * kUnits;
    std::vector<std::uint8_t> payload(S::structureSize, 0);
    Payload::Typed<S> s(payload.data(), payload.size());
    s.set(S::dwTotalStructureLength, S::structureSize);
    s.set(S::dwFixedStructureLength, kFixed);
    s.set(S::wMaximumLogicalDevicesSupported, kUnits);
    s.set(S::dwOffsetToExtendedSurfaceAnalysisStatus, stateAt);
    s.set(S::dwOffsetToExtendedSurfaceAnalysisPassTime, timeAt);
    s.set(S::dwOffsetToExtendedSurfaceAnalysisPassCount, countAt);
    s.set(S::dwOffsetToExtendedBlocksReassigned, reassignedAt);
    s.set(S::dwOffsetToExtendedInitializationPercentComplete, percentAt);
    s.set(S::wSurfaceDelay, r.controller.surfaceDelay);
    s.set(S::bMaxParallelScanLimit, r.controller.maxParallelScans);
    s.set(S::bCurrentParallelScanLimit, r.controller.currentParallelScans);
    // The level is compared as text, so it must be spelled exactly like one of these; any other
    // level keeps zero state and percent.
    static const char* const kParityLevels[] = {"5", "50", "6", "60"};
    for (const Array& array : r.controller.arrays)
        for (const LogicalDrive& ld : array.logicalDrives) {
            // Drive numbers count from 1 and table entries from 0. A number outside 1 to 64 has no
            // entry and would write outside its table, so it is skipped.
            if (ld.number < 1 || static_cast<std::size_t>(ld.number) > kUnits) continue;
            const std::size_t n = static_cast<std::size_t>(ld.number) - 1;
            bool parity = false;
            for (const char* level : kParityLevels) parity = parity || ld.raid == level;
            if (parity) {
                // Sets the first byte of the two-byte state entry and leaves the second zero.
                // Drive 3 has n = 2, so its state lies 4 bytes into the state table and its
                // percentage 2 bytes into the percent table.
                payload[stateAt + 2 * n] = 0x09;   // parity initialisation completed
                payload[percentAt + n] = 100;
            }
        }
    // Applied after the computed fields and tables, so that the scenario's words have the last
    // say.
    PatchWords(payload, r.controller.surfaceWords);
    ReplyStructure(r, a, payload);
}

void MNPStatus(Request& r, Answer& a) {
    typedef L::_MNP_STATUS M;
    std::vector<std::uint8_t> payload(M::structureSize, 0);
    Payload::Typed<M> m(payload.data(), payload.size());
    m.set(M::wMNPDelay, r.controller.mnpDelay);
    ReplyStructure(r, a, payload);
}

// One encryption class's answer.
std::vector<std::uint8_t> EncryptionAnswer(const Encryption& e, std::uint32_t cls) {
    // A known class answers the full 512 bytes, zero where nothing is set, which leaves the empty
    // vector free to mark an unknown class.
    std::vector<std::uint8_t> payload(512, 0);
    switch (cls) {
    case 1: {
        Payload::Typed<L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES> k(payload.data(), payload.size());
        k.set(L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES::dwSupportedBits, e.kekCacheSupport);
        k.set(L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES::wCurrentRetryAttempts, e.kekRetryAttempts);
        k.set(L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES::wCurrentRetryInterval, e.kekRetryInterval);
        k.set(L::_ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES::dwFlags, e.kekCacheFlags);
        break;
    }
    case 3:
        // The question from byte 0, as the controller answers the sense.
        std::copy(e.recoveryQuestion.begin(), e.recoveryQuestion.end(), payload.begin());
        break;
    case 6:
        Payload::Typed<L::_ENCRYPTION_BOOT_PASSWORD_STATUS>(payload.data(), payload.size())
            .set(L::_ENCRYPTION_BOOT_PASSWORD_STATUS::wStatus, e.bootPasswordStatus);
        break;
    // The keys have no layout here: the decoded bytes go in from byte 0 and the rest stays zero.
    case 7: {
        const std::vector<std::uint8_t> keys = HexToBytes(e.initialKeys);
        std::copy(keys.begin(), keys.end(), payload.begin());
        break;
    }
    case 8: {
        Payload::Typed<L::_ENCRYPTION_BOOT_STATUS> b(payload.data(), payload.size());
        b.set(L::_ENCRYPTION_BOOT_STATUS::dwCompleteStatus, e.bootComplete);
        b.set(L::_ENCRYPTION_BOOT_STATUS::dwBootStatus, e.bootStatus);
        break;
    }
    case 9: {
        typedef L::_ENCRYPTION_PASSWORD_STATUS P;
        Payload::Typed<P> p(payload.data(), payload.size());
        // The order of these fields is the order of the scenario's passwordStatus values. Two
        // values fill the roles and the remaining crypto attempts and leave the other three zero;
        // values past the fifth are ignored.
        const Payload::Field<P, Payload::Kind::DWORD>* fields[] = {&P::dwNumberOfRoles, &P::dwCryptoAttemptsRemaining,
                                                                    &P::dwUserAttemptsRemaining, &P::dwCryptoLockoutSecondsRemaining,
                                                                    &P::dwUserLockoutSecondsRemaining};
        for (std::size_t i = 0; i < e.passwordStatus.size() && i < 5; ++i) p.set(*fields[i], e.passwordStatus[i]);
        break;
    }
    case 10: {
        Payload::Typed<L::_ENCRYPTION_KEY_MANAGER_STATUS> k(payload.data(), payload.size());
        k.set(L::_ENCRYPTION_KEY_MANAGER_STATUS::bRetreivalStatus, e.keyRetrieval);
        k.set(L::_ENCRYPTION_KEY_MANAGER_STATUS::bConnectionStatus, e.keyConnection);
        break;
    }
    case 13:
        Payload::Typed<L::_ENCRYPTION_AVAILABLE_FEATURES>(payload.data(), payload.size())
            .set(L::_ENCRYPTION_AVAILABLE_FEATURES::dwFeatures, e.features);
        break;
    default:
        // Emptying the payload tells EncryptionSense to refuse the class.
        payload.clear();
    }
    return payload;
}

// The address carries the class number, and the whole of it is compared, not just its low byte.
void EncryptionSense(Request& r, Answer& a) {
    const Encryption& e = r.controller.encryption;
    const std::uint32_t cls = r.frame.address;
    // Tested before the class is looked up, so a scenario can make any class fail with a hardware
    // error, even one EncryptionAnswer does not know.
    if (std::find(e.failingClasses.begin(), e.failingClasses.end(), cls) != e.failingClasses.end()) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    const std::vector<std::uint8_t> payload = EncryptionAnswer(e, cls);
    // An unknown class is an illegal request, kept apart from the hardware error of a failing
    // class.
    if (payload.empty()) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    ReplyStructure(r, a, payload);
}

// Class 3 of the activation senses: the initiate status; not running
// (FFh) unless the scenario says otherwise.
void OFAStatus(Request& r, Answer& a) {
    typedef L::_OFA_INITIATE_STATUS_DATA O;
    // The other classes are refused with the same sense codes as an unknown encryption class.
    if (r.frame.address != 3) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::vector<std::uint8_t> payload(O::structureSize, 0);
    Payload::Typed<O> o(payload.data(), payload.size());
    o.set(O::bCurrentStatus, r.controller.ofaStatus);
    o.set(O::bPercentComplete, r.controller.ofaPercent);
    o.set(O::wDelayTimeSet, r.controller.ofaDelaySet);
    o.set(O::wDelayTimeRemaining, r.controller.ofaDelayRemaining);
    ReplyStructure(r, a, payload);
}

} // namespace

// Ties each operation code to its handler. The handlers build their answers from the controller in
// the request and keep nothing between calls, so the order of these lines does not matter to them.
void InstallControllerStatus(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(false, 0x61, FeaturePages);
    e.RegisterBmic(false, 0x59, SenseExpansion);
    e.RegisterBmic(false, 0x66, SubsystemInformation);
    e.RegisterBmic(false, 0x70, SurfaceStatus);
    e.RegisterBmic(false, 0x72, MNPStatus);
    e.RegisterBmic(false, 0x1E, EncryptionSense);
    e.RegisterBmic(false, 0xD4, OFAStatus);
}

} // namespace Sim
