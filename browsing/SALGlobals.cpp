#include "browsing/SALGlobals.h"

namespace VEKSAL_PRIVATE {

_SALGlobals SALGlobals;

} // namespace VEKSAL_PRIVATE
