#ifndef VEK_CLI_HELPERS_DRIVECHECKMESSAGES_H
#define VEK_CLI_HELPERS_DRIVECHECKMESSAGES_H

// The refusals of drives that cannot join a new array, shared by the
// console's drive checks and the create operation, and the question
// before self-encrypting drives are used.

namespace DriveCheckMessages {

inline constexpr const char* kDifferingTypes =
    "The array could not be created because drives of differing types were specified (e.g. you can't mix sas, "
    "sata, solid state sas (ss_sas), solid state sata (ss_sata), sata 4k (sata4k), sas 4k (sas4k), solid state "
    "sata 4k (ss_sata4k), solid state sas 4k (ss_sas4k), etc). Use the \"drivetype\" parameter to specify drive "
    "type.";
inline constexpr const char* kPreventingState =
    "One or more drives specified are currently in a state that is preventing the operation from completing. Use "
    "the \"show\" command to check the status of the drives you are attempting to use.";

// Asked before self-encrypting drives join an array or become its spares.
inline constexpr const char* kSedQuestion =
    "One or more SEDs have been selected for this array. If a SED becomes locked, the volumes on the array may become "
    "degraded or inaccessible. If this occurs, unlock the SED(s) and warm boot the server.\nContinue? (y/n)";

} // namespace DriveCheckMessages

#endif
