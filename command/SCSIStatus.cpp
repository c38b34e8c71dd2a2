#include "command/SCSIStatus.h"

const char* const SCSIStatus::DEFAULT_SUCCESS = "ATTR_VALUE_STATUS_SUCCESS";
const char* const SCSIStatus::DEFAULT_FAILURE = "ATTR_VALUE_STATUS_FAILURE";
const char* const SCSIStatus::DEFAULT_COMMUNICATION_ERROR = "ATTR_VALUE_STATUS_COMMUNICATION_ERROR";

LowLevelStatusDescriptionList& getLowLevelStatusDescriptionList() {
    static LowLevelStatusDescriptionList table;
    static bool isInitialized = false;
    if (!isInitialized) {
        isInitialized = true;
        table.push_back(_LOW_LEVEL_STATUS_DESCRIPTION{0, SCSIStatus::DEFAULT_SUCCESS});
        table.push_back(_LOW_LEVEL_STATUS_DESCRIPTION{16, SCSIStatus::DEFAULT_COMMUNICATION_ERROR});
        table.push_back(_LOW_LEVEL_STATUS_DESCRIPTION{11, SCSIStatus::DEFAULT_COMMUNICATION_ERROR});
    }
    return table;
}

StatusDescriptionList& getStatusDescriptionList() {
    static StatusDescriptionList table;
    static bool isInitialized = false;
    if (!isInitialized) {
        isInitialized = true;
        table.push_back(_STATUS_DESCRIPTION{0, 0, 0, 0, 0, SCSIStatus::DEFAULT_SUCCESS});
        table.push_back(_STATUS_DESCRIPTION{2, 0xFF, 0xFF, 0xFF, 0xFF, SCSIStatus::DEFAULT_SUCCESS});
        table.push_back(_STATUS_DESCRIPTION{3, 0xFF, 0xFF, 0xFF, 0xFF, SCSIStatus::DEFAULT_SUCCESS});
        table.push_back(_STATUS_DESCRIPTION{4, 0xFF, 0xFF, 0xFF, 0xFF, SCSIStatus::DEFAULT_FAILURE});
    }
    return table;
}

SCSIStatus::SCSIStatus()
    : bCommandDelivered(false), m_lowLevelStatus(0), m_commandStatus(0), m_scsiStatus(0), m_senseKey(0), m_asc(0),
      m_ascq(0), m_senseKeySpecific{0, 0, 0} {}

SCSIStatus::~SCSIStatus() {}

void SCSIStatus::ResetStatus() {
    bCommandDelivered = true;
    m_lowLevelStatus = 0;
    m_commandStatus = 0;
    m_scsiStatus = 0;
    m_senseKey = 0;
    m_asc = 0;
    m_ascq = 0;
    m_senseKeySpecific[0] = m_senseKeySpecific[1] = m_senseKeySpecific[2] = 0;
}

namespace {
bool byteMatches(std::uint8_t row, std::uint8_t value) {
    return row == SCSIStatus::ANY_BYTE || row == value;
}
} // namespace

const _STATUS_DESCRIPTION* SCSIStatus::matchingRow() const {
    const StatusDescriptionList& table = getStatusDescriptionList();
    for (StatusDescriptionList::const_iterator i = table.begin(); i != table.end(); ++i) {
        if ((i->commandStatus == ANY_COMMAND_STATUS || i->commandStatus == m_commandStatus) &&
            byteMatches(i->scsiStatus, m_scsiStatus) && byteMatches(i->senseKey, m_senseKey) &&
            byteMatches(i->asc, m_asc) && byteMatches(i->ascq, m_ascq))
            return &*i;
    }
    return nullptr;
}

const char* SCSIStatus::statusDescription() const {
    if (!bCommandDelivered) {
        const LowLevelStatusDescriptionList& table = getLowLevelStatusDescriptionList();
        for (LowLevelStatusDescriptionList::const_iterator i = table.begin(); i != table.end(); ++i)
            if (i->lowLevelStatus == m_lowLevelStatus)
                return i->description;
        return DEFAULT_COMMUNICATION_ERROR;
    }
    const _STATUS_DESCRIPTION* row = matchingRow();
    return row != nullptr ? row->description : DEFAULT_FAILURE;
}

bool SCSIStatus::hasStatusDescription() const {
    if (!bCommandDelivered)
        return true;
    return matchingRow() != nullptr;
}

void SCSIStatus::AddStatusDescription(const int& lowLevelStatus, const char* description) {
    RemoveStatusDescription(lowLevelStatus);
    getLowLevelStatusDescriptionList().push_back(_LOW_LEVEL_STATUS_DESCRIPTION{lowLevelStatus, description});
}

void SCSIStatus::RemoveStatusDescription(const int& lowLevelStatus) {
    LowLevelStatusDescriptionList& table = getLowLevelStatusDescriptionList();
    for (LowLevelStatusDescriptionList::iterator i = table.begin(); i != table.end(); ++i) {
        if (i->lowLevelStatus == lowLevelStatus) {
            table.erase(i);
            return;
        }
    }
}

void SCSIStatus::AddStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                      const unsigned char& senseKey, const unsigned char& asc,
                                      const unsigned char& ascq, const char* description) {
    RemoveStatusDescription(commandStatus, scsiStatus, senseKey, asc, ascq);
    getStatusDescriptionList().push_back(_STATUS_DESCRIPTION{commandStatus, scsiStatus, senseKey, asc, ascq, description});
}

void SCSIStatus::RemoveStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                         const unsigned char& senseKey, const unsigned char& asc,
                                         const unsigned char& ascq) {
    StatusDescriptionList& table = getStatusDescriptionList();
    for (StatusDescriptionList::iterator i = table.begin(); i != table.end(); ++i) {
        if (i->commandStatus == commandStatus && i->scsiStatus == scsiStatus && i->senseKey == senseKey &&
            i->asc == asc && i->ascq == ascq) {
            table.erase(i);
            return;
        }
    }
}
