#ifndef VEK_BROWSING_RULES_SALOPERATIONVALIDATION_H
#define VEK_BROWSING_RULES_SALOPERATIONVALIDATION_H

// The working state of one parameter validation and its endings. The rules
// of an operation are a function over this state, named in the dispatch
// table of SALOperationValidation.cpp.

#include <string>

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class ValidationCall {
public:
    ValidationCall(SALOperationHandler& owner, NameValueList& submitted, NameValueList& argumentList, DetailsPtr page);

    // A rule that asks or refuses.
    void ask(const std::string& newState, const OperationMessage& message);
    // The value of the first submitted pair of the name; empty when none.
    std::string value(const std::string& name) const;

    // The endings; each returns the validation's result.
    bool goAheadWithSubmitted();
    bool goAheadWithBuilt();
    bool questionExit();
    bool askOrGoAheadWithSubmitted() { return goAhead ? goAheadWithSubmitted() : questionExit(); }
    bool askOrGoAheadWithBuilt() { return goAhead ? goAheadWithBuilt() : questionExit(); }

    SALOperationHandler& handler;
    NameValueList& params;
    // The handler's argument list: the pairs the perform step sets.
    NameValueList& arguments;
    DetailsPtr details;
    std::string state;
    Common::vector<OperationMessage> messages;
    bool goAhead;
    bool confirmationRequired;
};

typedef bool (*ValidationRule)(ValidationCall& call);

// One entry of the dispatch: the operation names, optionally the first
// submitted values it needs (none: any), and the rule (none: go ahead with
// the submitted parameters until the rule lands).
struct ValidationBranch {
    const char* names[2];
    const char* firstValues[3];
    ValidationRule rule;
};

// The notes an operation's page carries, added after its buttons.
typedef void (*NotesRule)(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr capability);

struct NotesEntry {
    const char* name;
    NotesRule rule;
};

} // namespace VEKSAL

#endif
