#ifndef VEK_TESTS_SYSTEM_BOOTSTATE_H
#define VEK_TESTS_SYSTEM_BOOTSTATE_H

#include <cstring>

#include "system/BootUtils.h"

// The process-wide boot records, boot order and IPL table as a new process
// has them, before anything was read.
inline void ResetBootState() {
    using Core::SysMod::BootOrder;
    using Core::SysMod::BootUtils;
    std::memset(BootUtils::m_records, 0, sizeof BootUtils::m_records);
    BootUtils::m_length = BootUtils::TABLE_SIZE;
    BootUtils::m_valid = false;
    std::memset(BootOrder::m_order, 0, sizeof BootOrder::m_order);
    BootOrder::m_order[0] = 255;
    BootOrder::m_length = BootOrder::TABLE_SIZE;
    BootOrder::m_valid = false;
    BootOrder::m_iplTable.clear();
}

#endif
