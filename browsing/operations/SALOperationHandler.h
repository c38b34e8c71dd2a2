#ifndef VEK_BROWSING_OPERATIONS_SALOPERATIONHANDLER_H
#define VEK_BROWSING_OPERATIONS_SALOPERATIONHANDLER_H

// The handler of one operation request: it maps the requested name to the
// device operation and its target device, builds the operation's page,
// validates a submission, performs the device operation and turns its
// return into the result page. Special operations derive from it.

#include <string>

#include "browsing/operations/SALAgreementMessages.h"
#include "browsing/operations/SALHandlerPredicates.h"
#include "browsing/operations/SALOperationModel.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/OperationReturn.h"

namespace VEKSAL {

typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

class SALOperationHandler : public SALHandlerPredicates, public SALAgreementMessages {
public:
    explicit SALOperationHandler(const std::string& name);
    virtual ~SALOperationHandler();

    virtual DetailsPtr GetOperationDetails();
    virtual DetailsPtr ExecuteOperation(NameValueList& parameters);
    virtual void SetNextOperation(const std::string& name);
    virtual Operation GetNextOperation();
    virtual DetailsPtr GetOperationDetailsHelper(CapabilityPtr capability);
    virtual OperationControls GetOperationControls(CapabilityPtr capability);
    virtual Common::vector<OperationButton> GetOperationButtons();
    virtual void GetOperationNotes(DetailsPtr details, CapabilityPtr capability);
    virtual void FinalCustomizations(DetailsPtr details);
    virtual void GetControlForAttrInterface(CapabilityPtr capability, OperationControl* control);
    virtual bool ValidateParameters(NameValueList& parameters, DetailsPtr details);
    virtual DetailsPtr PerformOperation(int performCode);
    virtual void FormatOutput(Core::OperationReturn ret, DetailsPtr details);

    // Ids joined by "|" as a list; an empty text gives none.
    static Common::vector<std::string> GetDeviceIDs(const std::string& ids);

    const std::string& operationName() const { return m_sOperationName; }
    const std::string& deviceOperationName() const { return m_sDeviceOperationName; }
    const Common::shared_ptr<Core::Device>& device() const { return m_pDevice; }
    const NameValueList& argumentList() const { return m_argumentList; }

protected:
    // The login page standing in for a refused operation whose login timed
    // out; empty when the refusal is another.
    DetailsPtr reloginDetails();
    // Why the device does not offer the operation now, as a message text;
    // logout is set for a logout while not logged in.
    std::string refusalText(bool& logout);

    std::string m_sOperationName;
    std::string m_sDeviceOperationName;
    NameValueList m_argumentList;
    NameValueList m_extraArgumentList;
    Common::shared_ptr<Core::Device> m_pDevice;
    std::string m_sNextOperation;
};

typedef Common::shared_ptr<SALOperationHandler> HandlerPtr;

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// An error page: one "ERROR" message of the texts, one default STR_DISMISS
// button with the action, every type invalid, no device to show.
void _SALMakeErrorPage(VEKSAL::DetailsPtr details, const Common::vector<std::string>& texts,
                       const std::string& action);
VEKSAL::DetailsPtr _SALErrorPage(const std::string& name, const std::string& text);

} // namespace VEKSAL_PRIVATE

#endif
