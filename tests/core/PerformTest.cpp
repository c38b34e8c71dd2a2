/*
 * Runs operations through a device's perform() and checks both the return the caller gets and the
 * lines that reach the log. perform() lets the device run the operation, adds the operation name
 * and the device's id to the return, and takes the arguments off the operation again. A success
 * logs one line, while a failure or a profiled run logs the returned attributes as well. The
 * SecretSet tests cover the masking for such output, which rests on shared sets of secret names
 * and of pieces of secret arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "core/SecretAttributes.h"
#include "core/ZELTMod.h"

using namespace Fixture;
using Core::Attribute;
using Core::AttributeValue;
using Core::OperationReturn;
namespace Names = Interface::ZELTMod::OperationReturn;

namespace {

class Perform : public KindsTest {
protected:
    // The profiling switch is global: left on, it would add a time attribute and more log lines to
    // later tests. Resetting it here also covers a test that an ASSERT ends early.
    void TearDown() override {
        Interface::ZELTMod::m_enableProfiling = false;
        KindsTest::TearDown();
    }
};

typedef Core::DeviceOperation::Argument Argument;

// Gives the operation one argument, so a test can tell whether it is visible during the run and
// gone after perform().
void giveArgument(Core::DeviceOperation& op) {
    op.SetArgument(Argument(Core::DeviceOperation::ACTION_SET,
                            Core::DeviceOperation::NamedValue("ATTR_NAME_SIZE", AttributeValue("10"))));
}

// An operation that relies on the device kind's dispatch.
class Undispatched : public Core::DeviceOperation {
public:
    Undispatched() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}
    ~Undispatched() override {}
    std::string nameImpl() const override { return "OPERATION_WRITE_ELSEWHERE"; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }
};

// A drive that answers to nothing by its own id.
class Nameless : public Drive {
public:
    // With an empty id, perform() has nothing to report as ATTR_NAME_UNIQUE_ID and leaves the
    // attribute out.
    Nameless() : Drive("") {}
};

} // namespace

TEST_F(Perform, SuccessLogsOneLineAndAddsBookkeeping) {
    DevicePtr root = Root::make();
    DevicePtr d(new Drive("1I:1:1"));
    root->receive(d);
    bool sawArgument = false;
    OperationPtr op(new ScriptedOperation("OPERATION_WRITE_SIZE", 1, 7, [&](ScriptedOperation& self, Core::Device&) {
        sawArgument = self.hasArgumentAndIs("ATTR_NAME_SIZE", "10");
        OperationReturn r;
        Core::AttributePublisher::Publish(r, Attribute("ATTR_NAME_DETAIL", AttributeValue("x")), false);
        return r;
    }));
    giveArgument(*op);

    LogCapture log(1);
    OperationReturn r = d->perform(op);
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_TRUE(sawArgument);
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_UNIQUE_ID), "1I:1:1");
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE_SIZE");
    EXPECT_EQ(r.getValueFor("ATTR_NAME_DETAIL"), "x");
    EXPECT_FALSE(r.hasAttribute(Names::ATTR_NAME_PERFORM_TIME));
    // The argument was there during the run but is taken off afterwards, so the same operation
    // object can be performed again without carrying old arguments along.
    EXPECT_FALSE(op->hasArgument("ATTR_NAME_SIZE"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Performing Operation:  OPERATION_WRITE_SIZE"}));
}

TEST_F(Perform, FailureLogsEveryReturnedAttributeWithSecretsMasked) {
    Core::AddSecretAttributeName("ATTR_NAME_TEST_PASSWORD");
    DevicePtr root = Root::make();
    DevicePtr d(new Drive("D"));
    root->receive(d);
    OperationPtr op(new ScriptedOperation("OPERATION_WRITE_LOGIN", 1, 7, [](ScriptedOperation&, Core::Device&) {
        OperationReturn r(Names::ATTR_VALUE_STATUS_FAILURE);
        Core::AttributePublisher::Publish(r, Attribute("ATTR_NAME_TEST_PASSWORD", AttributeValue("hunter2")), false);
        return r;
    }));
    LogCapture log(1);
    OperationReturn r = d->perform(op);
    EXPECT_FALSE(static_cast<bool>(r));
    // The caller still gets the value; only the log hides it.
    EXPECT_EQ(r.getValueFor("ATTR_NAME_TEST_PASSWORD"), "hunter2");
    // After the opening line, a failure lists its attributes in name order and closes with an
    // empty line. The mask has eight stars for the seven characters of the value, and a
    // one-character value gets eight too, so it does not give the length away.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Performing Operation:  OPERATION_WRITE_LOGIN",
                               "ATTR_NAME_OPERATION_NAME = OPERATION_WRITE_LOGIN",
                               "ATTR_NAME_STATUS = ATTR_VALUE_STATUS_FAILURE",
                               "ATTR_NAME_TEST_PASSWORD = ********",
                               "ATTR_NAME_UNIQUE_ID = D",
                               "",
                           }));
}

TEST_F(Perform, DeletedDeviceRunsNothing) {
    DevicePtr root = Root::make();
    DevicePtr c(new Controller("C"));
    root->receive(c);
    DevicePtr d(new Drive("D"));
    c->receive(d);
    root->clear(c);  // d is now deleted and detached
    ASSERT_FALSE(d->isValid());

    OperationPtr op(new ScriptedOperation("OPERATION_WRITE_SIZE", 1, 7));
    giveArgument(*op);
    LogCapture log(1);
    OperationReturn r = d->perform(op);
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_DEVICE_DELETED");
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_UNIQUE_ID), "D");
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE_SIZE");
    EXPECT_TRUE(journal().empty());
    // Arguments are taken off even though the operation was refused and did not run.
    EXPECT_FALSE(op->hasArgument("ATTR_NAME_SIZE"));
    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // The log starts with the attributes: the device is found deleted before the "Performing
    // Operation" line would be written.
    EXPECT_EQ(lines.front(), "ATTR_NAME_OPERATION_NAME = OPERATION_WRITE_SIZE");
}

TEST_F(Perform, KindWithoutAVisitAnswersNotReachable) {
    DevicePtr d(new Drive("D"));
    OperationReturn r = d->perform(OperationPtr(new Undispatched()));
    // The operation supplies only a name and a type, so the drive has no way to run it; the answer
    // is a status of its own, and the operation name is still added.
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE");
    EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_OPERATION_NAME), "OPERATION_WRITE_ELSEWHERE");
}

TEST_F(Perform, ProfilingAddsTheTimeAndLogsEverything) {
    Interface::ZELTMod::m_enableProfiling = true;
    DevicePtr nameless(new Nameless());
    LogCapture log(1);
    OperationReturn r = nameless->perform(OperationPtr(new ScriptedOperation("OPERATION_READ_T", 0, 7)));
    EXPECT_TRUE(static_cast<bool>(r));
    EXPECT_TRUE(r.hasAttribute(Names::ATTR_NAME_PERFORM_TIME));
    EXPECT_FALSE(r.hasAttribute(Names::ATTR_NAME_UNIQUE_ID));
    std::vector<std::string> lines = log.lines();
    // The five lines are the opening line, the operation name, the time, the status and the
    // closing empty line. Without profiling, a success would log just the first. The time varies,
    // so only its prefix is compared.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "ATTR_NAME_OPERATION_NAME = OPERATION_READ_T");
    EXPECT_EQ(lines[2].rfind("ATTR_NAME_PERFORM_TIME = ", 0), 0u);
    EXPECT_EQ(lines[4], "");
}

namespace {

TEST(SecretSet, ConsoleKeysAndAttributeNamesAreMaskedInEchoes) {
    for (const char* key : {"password", "spassword", "curpassword", "ctrlpassword", "masterkey", "answer",
                            "question", "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", "ATTR_NAME_CURRENT_PASSWORD",
                            "ATTR_NAME_NEW_PASSWORD", "ATTR_NAME_KEK_NAME"})
        EXPECT_TRUE(Core::isSecretAttributeName(key)) << key;
    EXPECT_FALSE(Core::isSecretAttributeName("raid"));
    // Keys match in any case, but only a key followed by "=" has a value to hide: the bare word
    // "password" stays.
    EXPECT_EQ(Core::loggableParameter("PassWord=abc"), "PassWord=********");
    EXPECT_EQ(Core::loggableParameter("password"), "password");
    EXPECT_EQ(Core::loggableParameter("raid=5"), "raid=5");
    EXPECT_EQ(Core::loggableCommandLine("ctrl slot=1 login password=\"a b c\" spassword=x raid=5"),
              "ctrl slot=1 login password=******** spassword=******** raid=5");
    EXPECT_EQ(Core::loggableCommandLine(""), "");
    EXPECT_EQ(Core::loggableCommandLine("  a  b "), "  a  b ");
}

// Pieces of a secret argument that quoting and splitting cut off are masked
// as whole words, in any case, and nothing else is.
TEST(SecretSet, PiecesOfASecretArgumentAreMasked) {
    // "raid" is no secret key, so this call adds no pieces and "qz7notsecret" stays readable in
    // the cases below.
    Core::AddSecretArgument("raid=Qz7notsecret");
    // The argument is cut at the space, the semicolon and the equals sign, and the quote is
    // dropped from within a piece. That gives "Abcd", "Xy9tail", "Semi7" and "Eq5", which match as
    // whole words in any case: "abcd" is masked, while "Xy9tailor" and "Xy9tai" are not.
    Core::AddSecretArgument("PassWord=Ab\"cd Xy9tail;Semi7=Eq5");
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Syntax error at \"xy9tail\"", "Syntax error at \"********\""},
        {"semi7 and EQ5 and abcd", "******** and ******** and ********"},
        {"Xy9tailor Xy9tai qz7notsecret", "Xy9tailor Xy9tai qz7notsecret"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::withoutSecretPieces(c.text), c.shown) << c.text;
    // A parameter that starts with a secret piece is masked whole, whether a stray quote or "="
    // and more text follows.
    EXPECT_EQ(Core::loggableParameter("XY9TAIL\""), "********");
    EXPECT_EQ(Core::loggableParameter("semi7=\"x"), "********");
    EXPECT_EQ(Core::loggableParameter("Xy9tailor"), "Xy9tailor");
    EXPECT_EQ(Core::loggableCommandLine("ctrl all show xy9tail"), "ctrl all show ********");
}

// The pieces of a secret argument belong to the command of the line that
// holds it: a word of another command equal to one stays as typed.
TEST(SecretSet, ASecretOfOneCommandMasksNothingInAnotherCommandOfTheLine) {
    // The pieces are shared by the whole process, so those added by an earlier test must go first.
    Core::ForgetSecretArguments();
    Core::AddSecretArgument("ctrlpassword=Ab\"c Zq9tail");
    // Names the command now being handled. It holds no secret parameter, so the pieces do not
    // count, and an ordinary value that happens to equal one stays readable.
    Core::ScopeSecretArguments("ctrl slot=\"0\" modify led=\"zq9tail\" ");
    EXPECT_EQ(Core::withoutSecretPieces("zq9tail"), "zq9tail");
    EXPECT_EQ(Core::loggableParameter("led=\"zq9tail\""), "led=\"zq9tail\"");
    Core::ScopeSecretArguments(" ctrl slot=\"0\" modify ctrlpassword=\"Ab\"c Zq9tail\"");
    EXPECT_EQ(Core::withoutSecretPieces("zq9tail"), "********");
    EXPECT_EQ(Core::loggableParameter("Zq9tail\""), "********");
    // The inner quote ends the quoting, so the space after "c" splits the argument. The first part
    // is masked by its key, and the rest, "Zq9tail" with its quote, as a piece.
    EXPECT_EQ(Core::loggableCommandLine("ctrl slot=\"0\" modify ctrlpassword=\"Ab\"c Zq9tail\""),
              "ctrl slot=\"0\" modify ctrlpassword=******** ********");
    // Forgotten, no command is named any more: every piece counts again.
    Core::ForgetSecretArguments();
    Core::AddSecretArgument("ctrlpassword=Ab\"c Zq9tail");
    EXPECT_EQ(Core::withoutSecretPieces("zq9tail"), "********");
    Core::ForgetSecretArguments();
}

TEST(SecretSet, TellsWhetherALineHoldsASecret) {
    struct Line {
        const char* text;
        bool secret;
    };
    // A secret key with "=" counts even when its value is empty or already masked. A bare key word
    // does not, nor does a key that stands inside another parameter's quoted value.
    const Line lines[] = {
        {"ctrl slot=1 login password=abc", true},
        {"ctrl slot=1 login PASSWORD=", true},
        {"ctrl slot=1 setpasswd password=\"a b\" user=x", true},
        {"import masterkey=********", true},
        {"ctrl slot=1 modify label=\"password=x\"", false},
        {"help password", false},
        {"ctrl slot=1 show", false},
        {"", false},
    };
    for (const Line& l : lines)
        EXPECT_EQ(Core::holdsSecretParameter(l.text), l.secret) << l.text;
}

} // namespace
