/*
 * Works out which offered drive ids were not submitted and adds them to m_extraArgumentList before
 * the base class performs the operation.
 */
#include "browsing/handlers/SALManageArrayAcceleratorHandler.h"

#include <algorithm>
#include <iterator>

namespace VEKSAL {

DetailsPtr SALManageArrayAcceleratorHandler::PerformOperation(int performCode) {
    const char* const kId = "ATTR_NAME_UNIQUE_ID";
    DetailsPtr offeredPage = GetOperationDetails();
    // Without an offered page or an id control there is nothing to compare, and the base run goes
    // ahead with no additions.
    if (offeredPage.get() && offeredPage->HasControl(kId, false)) {
        Common::vector<std::string> offered = offeredPage->GetControl(kId, false)->values;
        std::sort(offered.begin(), offered.end());
        Common::vector<std::string> submitted;
        for (const NameValue& pair : m_argumentList)
            if (pair.first == kId)
                submitted.push_back(pair.second);
        std::sort(submitted.begin(), submitted.end());
        Common::vector<std::string> removed;
        // Both ranges must be sorted the same way for this call. Offered A, B, C with B submitted
        // leaves A and C.
        std::set_difference(offered.begin(), offered.end(), submitted.begin(), submitted.end(),
                            std::back_inserter(removed));
        for (const std::string& id : removed)
            m_extraArgumentList.push_back(NameValue(kId, id));
    }
    return SALOperationHandler::PerformOperation(performCode);
}

} // namespace VEKSAL
