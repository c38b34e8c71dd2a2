/*
 * Defines the vocabulary of operation results and the class that carries it. A result is an
 * attribute set whose status text decides the bool conversion, while further attributes add
 * details such as the device, the operation or a low-level status. Since a result is itself a set
 * of attributes, new details need a new name here but no new member.
 */
#ifndef VEK_CORE_OPERATIONRETURN_H
#define VEK_CORE_OPERATIONRETURN_H

// The answer of every device operation: attributes with a status.

#include "core/AttributeSource.h"
#include "foundation/Convertible.h"

namespace Interface {
namespace ZELTMod {
namespace OperationReturn {

// Attribute names and status values are matched by their text, so altering a text changes what
// readers of a result must look for, even if the identifier stays.
inline constexpr const char* ATTR_NAME_STATUS = "ATTR_NAME_STATUS";
// The single text that makes a result convert to true.
inline constexpr const char* ATTR_VALUE_STATUS_SUCCESS = "ATTR_VALUE_STATUS_SUCCESS";
// FAILURE and the FAILED text below are different strings; code that tests for one does not match
// the other.
inline constexpr const char* ATTR_VALUE_STATUS_FAILURE = "ATTR_VALUE_STATUS_FAILURE";
// The flash operations' refusal while an online firmware activation runs.
inline constexpr const char* ATTR_VALUE_STATUS_FAILED = "ATTR_VALUE_STATUS_FAILED";
inline constexpr const char* ATTR_VALUE_STATUS_ARGUMENT_INVALID = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
inline constexpr const char* ATTR_VALUE_STATUS_ARGUMENT_MISSING = "ATTR_VALUE_STATUS_ARGUMENT_MISSING";
inline constexpr const char* ATTR_VALUE_STATUS_DEVICE_DELETED = "ATTR_VALUE_STATUS_DEVICE_DELETED";
inline constexpr const char* ATTR_VALUE_STATUS_NOT_SUPPORTED = "ATTR_VALUE_STATUS_NOT_SUPPORTED";
inline constexpr const char* ATTR_VALUE_STATUS_OPERATION_RETURN_LIST = "ATTR_VALUE_STATUS_OPERATION_RETURN_LIST";
inline constexpr const char* ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE = "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE";
inline constexpr const char* ATTR_VALUE_STATUS_ENCRYPTION_NOT_LOGGED_IN = "ATTR_VALUE_STATUS_ENCRYPTION_NOT_LOGGED_IN";
inline constexpr const char* ATTR_VALUE_STATUS_ENCRYPTION_INSUFFICIENT_PRIVILEGE =
    "ATTR_VALUE_STATUS_ENCRYPTION_INSUFFICIENT_PRIVILEGE";

inline constexpr const char* ATTR_NAME_OPERATION_RETURN_LIST = "ATTR_NAME_OPERATION_RETURN_LIST";
// Added to the summary of a re-enumeration only when profiling is enabled.
inline constexpr const char* ATTR_NAME_PERFORM_TIME = "ATTR_NAME_PERFORM_TIME";
// The summary of a re-enumeration puts the device's toString text under this name.
inline constexpr const char* ATTR_NAME_UNIQUE_ID = "ATTR_NAME_UNIQUE_ID";
inline constexpr const char* ATTR_NAME_OPERATION_NAME = "ATTR_NAME_OPERATION_NAME";
inline constexpr const char* ATTR_NAME_COMMAND_NAME = "ATTR_NAME_COMMAND_NAME";
inline constexpr const char* ATTR_NAME_FILE_NAME = "ATTR_NAME_FILE_NAME";
inline constexpr const char* ATTR_NAME_LINE_NUMBER = "ATTR_NAME_LINE_NUMBER";
inline constexpr const char* ATTR_NAME_LOW_LEVEL_STATUS = "ATTR_NAME_LOW_LEVEL_STATUS";
inline constexpr const char* ATTR_NAME_SCSI_COMMAND_STATUS = "ATTR_NAME_SCSI_COMMAND_STATUS";
inline constexpr const char* ATTR_NAME_SCSI_STATUS = "ATTR_NAME_SCSI_STATUS";
// In SCSI the sense key gives the broad class of an error, and ASC with ASCQ narrows it; an ASCQ
// has meaning only beside its ASC, so the three are read together.
inline constexpr const char* ATTR_NAME_SCSI_SENSE_KEY = "ATTR_NAME_SCSI_SENSE_KEY";
inline constexpr const char* ATTR_NAME_SCSI_ASC = "ATTR_NAME_SCSI_ASC";
inline constexpr const char* ATTR_NAME_SCSI_ASCQ = "ATTR_NAME_SCSI_ASCQ";
inline constexpr const char* ATTR_NAME_NVME_COMMAND_STATUS = "ATTR_NAME_NVME_COMMAND_STATUS";
inline constexpr const char* ATTR_NAME_ATA_RESULT_REGISTERS = "ATTR_NAME_ATA_RESULT_REGISTERS";
inline constexpr const char* ATTR_NAME_ARGUMENT_NAME = "ATTR_NAME_ARGUMENT_NAME";
inline constexpr const char* ATTR_NAME_OPERATION_FAILURE_REASON = "ATTR_NAME_OPERATION_FAILURE_REASON";
inline constexpr const char* ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR =
    "ATTR_VALUE_OPERATION_FAILURE_REASON_INTERNAL_ERROR";
inline constexpr const char* ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO = "ATTR_NAME_OPERATION_FAILURE_REASON_ERRNO";
inline constexpr const char* ATTR_NAME_OPERATION_EXTENDED_INFO = "ATTR_NAME_OPERATION_EXTENDED_INFO";
inline constexpr const char* ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED =
    "ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED";

} // namespace OperationReturn
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class OperationReturn : public AttributePublisher, public AttributeSource, public Common::Convertible {
public:
    // Status success.
    OperationReturn();
    // Status is the given text, whatever it is.
    explicit OperationReturn(const char* status);
    // Explicit, so a plain text does not turn into a result unnoticed.
    explicit OperationReturn(const std::string& status);
    // Declaring the copy operations suppresses the implicit moves, so returning or storing a
    // temporary result copies its attributes unless the compiler elides the copy.
    OperationReturn(const OperationReturn& other);
    OperationReturn& operator=(const OperationReturn& other);
    // Overrides a virtual destructor of a base, so a result may be deleted through that base.
    ~OperationReturn() override;

    // True exactly when the status text is the success text.
    operator bool() const;
};

} // namespace Core

#endif
