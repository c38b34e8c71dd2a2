// The page of the controller firmware flash on the simulated host: it
// validates an online activation and lists the pending version and every
// reason against it under one note.

#include "browsing/operations/SALFinalCustomizations.h"
#include "browsing/operations/SALOperationAPI.h"
#include "common/OperationRegistration.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

const char* const kFlash = "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE";

class FirmwareValidation : public BrowsingScenarioFixture::Fixture {
protected:
    FirmwareValidation() : Fixture("../../tests/data/sim/firmware-activation.json") {}
    // The flash operations stand on devices as the "vek" application registers them.
    void SetUp() override {
        VEKCOMMON::RegisterFlashOperations();
        Fixture::SetUp();
    }

    // The validation's pairs and messages as "key=value" and "TYPE text".
    static std::vector<std::string> outcome(const VEKSAL::DetailsPtr& details) {
        std::vector<std::string> out = {details->resultKind};
        for (const VEKSAL::NameValue& pair : details->validateDetails)
            out.push_back(pair.first + "=" + pair.second);
        for (const VEKSAL::OperationMessage& message : details->messages)
            out.push_back(message.type + " " + message.texts[0]);
        return out;
    }
    std::vector<std::string> validate(const std::string& controller, const std::string& pending = "") {
        select(controller);
        if (!pending.empty())
            manager().master()->Receive(
                Core::Attribute("ATTR_NAME_FIRMWARE_VERSION_PENDING", Core::AttributeValue(pending)));
        VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(kFlash));
        details->messages.push_back(VEKSAL::OperationMessage("NOTE", "STR_FROM_THE_NOTES_STEP"));
        VEKSAL_PRIVATE::_SALFinalCustomizations(kFlash, manager().GetDevicePtr(controller), details);
        return outcome(details);
    }
};

TEST_F(FirmwareValidation, ReadyRefusingAndDriverlessControllers) {
    const Common::vector<std::string> controllers = listed("TypeDravinController");
    ASSERT_EQ(controllers.size(), 3u);
    EXPECT_EQ(validate(controllers[0]),
              (std::vector<std::string>{"DisplayValidateDetails", "NOTE STR_NOTE_OFA_VALIDATE_FIRMWARE"}));
    // The reasons the controller lists, in its order, one result number each.
    EXPECT_EQ(validate(controllers[1]),
              (std::vector<std::string>{
                  "DisplayValidateDetails",
                  "STR_CONTROLLER_OFA_VALIDATE_RESULT_0=ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_ENABLED",
                  "STR_CONTROLLER_OFA_VALIDATE_RESULT_1=ATTR_VALUE_VALIDATE_FAILURE_REASON_UNSUPPORTED_LOGICAL_CONFIG",
                  "STR_CONTROLLER_OFA_VALIDATE_RESULT_2=ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_RUNNING",
                  "STR_CONTROLLER_OFA_VALIDATE_RESULT_3=ATTR_VALUE_VALIDATE_FAILURE_REASON_INVALID_HEADER",
                  "NOTE STR_NOTE_OFA_VALIDATE_FIRMWARE"}));
    EXPECT_EQ(validate(controllers[2], "3.00"),
              (std::vector<std::string>{"DisplayValidateDetails", "ATTR_NAME_FIRMWARE_VERSION_PENDING=3.00",
                                        "STR_CONTROLLER_OFA_VALIDATE_RESULT_0=ATTR_VALUE_VALIDATE_FAILURE_REASON_DRIVER_NOT_LOADED",
                                        "NOTE STR_NOTE_OFA_VALIDATE_FIRMWARE"}));
}

TEST_F(FirmwareValidation, TheOperationPageCarriesTheValidation) {
    const Common::vector<std::string> controllers = listed("TypeDravinController");
    select(controllers[0]);
    VEKSAL::SALEnumerateOperations();
    VEKSAL::SALSelectOperation(kFlash);
    EXPECT_EQ(outcome(VEKSAL::SALGetOperationDetails(kFlash)),
              (std::vector<std::string>{"DisplayValidateDetails", "NOTE STR_NOTE_OFA_VALIDATE_FIRMWARE"}));
}

TEST_F(FirmwareValidation, AMasterThatIsNoControllerIsNotSupported) {
    // Nothing selected: the root is the master.
    select("");
    VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(kFlash));
    VEKSAL_PRIVATE::_SALFinalCustomizations(kFlash, manager().master(), details);
    EXPECT_EQ(outcome(details),
              (std::vector<std::string>{"DisplayValidateDetails",
                                        "STR_CONTROLLER_OFA_VALIDATE_RESULT_0=ATTR_VALUE_VALIDATE_FAILURE_REASON_OFA_NOT_SUPPORTED",
                                        "NOTE STR_NOTE_OFA_VALIDATE_FIRMWARE"}));
}

} // namespace
