// The operation base: what it performs for a subclass's answer and what it
// prints for each outcome.

#include <gtest/gtest.h>

#include <string>

#include "cli/operations/CPerformOp.h"
#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace Ret = Interface::ZELTMod::OperationReturn;

// Hands back the device's operation of that name, or answers false.
class ChoosingOp : public CPerformOp {
public:
    ChoosingOp(CLIPrinter& printer, const std::string& name, bool answer, bool store = true)
        : CPerformOp(printer), m_name(name), m_answer(answer), m_store(store) {}

    bool getDeviceOp(DevicePtr device, OperationPtr& operation) override {
        ++asked;
        if (m_store)
            operation = device->getOperation(m_name);
        return m_answer;
    }

    int asked = 0;

private:
    std::string m_name;
    bool m_answer;
    bool m_store;
};

class PerformOp : public FacadeTest {};

TEST_F(PerformOp, FalseAnswerPerformsAndPrintsNothing) {
    StubPtr failing = stub("OPERATION_WRITE_X", capRoot(), Ret::ATTR_VALUE_STATUS_FAILURE);
    DevicePtr device = offering(Types::CONTROLLER, failing);
    ChoosingOp op(printer, "OPERATION_WRITE_X", false);
    op(device);
    EXPECT_EQ(op.asked, 1);
    EXPECT_EQ(failing->runs, 0);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(PerformOp, TrueAnswerWithoutAnOperationPerformsNothing) {
    DevicePtr device = offering(Types::CONTROLLER, stub("OPERATION_WRITE_X"));
    ChoosingOp op(printer, "OPERATION_WRITE_X", true, false);
    op(device);
    EXPECT_EQ(op.asked, 1);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    // The base class on its own answers true and stores nothing.
    CPerformOp base(printer);
    base(device);
    EXPECT_EQ(printed(), "");
}

// Each outcome, given as a device and as pairs with either flag.
TEST_F(PerformOp, OutcomesAreAlikeForDevicesAndPairs) {
    struct Case {
        const char* status;
        std::string text;
        int code;
    } cases[] = {
        {Ret::ATTR_VALUE_STATUS_SUCCESS, "", 0},
        {Ret::ATTR_VALUE_STATUS_FAILURE, kGenericFailure, 1},
        {N::ATTR_VALUE_STATUS_COMMUNICATION_ERROR, "\nError: Communication error or device busy\n\n", 1},
    };
    for (const Case& c : cases) {
        for (int form = 0; form < 3; ++form) {
            Common::OutputStreamToBuffer own;
            CLIPrinter ownPrinter(&own);
            CError::m_nErrorCode = 0;
            StubPtr operation = stub("OPERATION_WRITE_X", capRoot(), c.status);
            DevicePtr device = offering(Types::CONTROLLER, operation);
            ChoosingOp op(ownPrinter, "OPERATION_WRITE_X", true);
            if (form == 0) {
                op(device);
            } else {
                CPerformOp::Target target(device, form == 1);
                op(target);
            }
            EXPECT_EQ(operation->runs, 1) << c.status << " form " << form;
            EXPECT_EQ(*own.buffer(), c.text) << c.status << " form " << form;
            EXPECT_EQ(CError::m_nErrorCode, c.code) << c.status << " form " << form;
        }
    }
}

TEST_F(PerformOp, AFailureDoesNotStopTheNextTargetAndCopiesShareThePrinter) {
    StubPtr failing = stub("OPERATION_WRITE_X", capRoot(), Ret::ATTR_VALUE_STATUS_FAILURE);
    StubPtr fine = stub("OPERATION_WRITE_X");
    ChoosingOp op(printer, "OPERATION_WRITE_X", true);
    ChoosingOp copy(op);
    op(offering(Types::CONTROLLER, failing));
    copy(offering(Types::CONTROLLER, fine));
    EXPECT_EQ(failing->runs, 1);
    EXPECT_EQ(fine->runs, 1);
    EXPECT_EQ(printed(), kGenericFailure);
    EXPECT_EQ(CError::m_nErrorCode, 1);
}

} // namespace
