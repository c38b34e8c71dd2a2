/*
 * Checks that an OperationReturn counts as true only while its status holds the success text, and
 * that a copy carries the other attributes along while an assignment replaces them. The last test
 * covers the module's switches and the shape of its build strings.
 */
#include <gtest/gtest.h>

#include "core/OperationReturn.h"
#include "core/ZELTMod.h"

using Core::Attribute;
using Core::AttributeValue;
using Core::OperationReturn;
namespace Names = Interface::ZELTMod::OperationReturn;

TEST(OperationReturn, SuccessOnlyForTheSuccessText) {
    OperationReturn byDefault;
    EXPECT_TRUE(static_cast<bool>(byDefault));
    EXPECT_EQ(byDefault.getValueFor(Names::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_SUCCESS");

    // The near misses, a trailing space and lower case, show that the comparison is exact. The
    // text is still kept as given.
    const char* failures[] = {Names::ATTR_VALUE_STATUS_FAILURE, "", "ATTR_VALUE_STATUS_SUCCESS ",
                              "attr_value_status_success", Names::ATTR_VALUE_STATUS_DEVICE_DELETED};
    for (const char* status : failures) {
        OperationReturn r(status);
        EXPECT_FALSE(static_cast<bool>(r)) << status;
        EXPECT_EQ(r.getValueFor(Names::ATTR_NAME_STATUS), status);
    }
    EXPECT_TRUE(static_cast<bool>(OperationReturn(Names::ATTR_VALUE_STATUS_SUCCESS)));
}

TEST(OperationReturn, ClearedStatusIsNoSuccess) {
    OperationReturn r;
    // A default return starts as a success; with the status gone there is nothing to match, which
    // counts as failure.
    r.Clear(Names::ATTR_NAME_STATUS);
    EXPECT_FALSE(static_cast<bool>(r));
}

TEST(OperationReturn, CopyKeepsDetailsAndAssignmentReplacesThem) {
    OperationReturn failed(Names::ATTR_VALUE_STATUS_FAILURE);
    OperationReturn::Publish(failed, Attribute(Names::ATTR_NAME_SCSI_SENSE_KEY, AttributeValue("5")), false);
    OperationReturn copy(failed);
    EXPECT_FALSE(static_cast<bool>(copy));
    EXPECT_EQ(copy.getValueFor(Names::ATTR_NAME_SCSI_SENSE_KEY), "5");

    // Assignment must drop the old sense key too: merging would leave a failure's detail on a
    // success.
    copy = OperationReturn();
    EXPECT_TRUE(static_cast<bool>(copy));
    EXPECT_FALSE(copy.hasAttribute(Names::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ(copy.toString(), "");
    EXPECT_EQ(failed.toString(), "");
}

TEST(CoreModule, SwitchesStartOff) {
    EXPECT_FALSE(Interface::ZELTMod::debugXMLFileEnabled());
    EXPECT_FALSE(Interface::ZELTMod::profilingEnabled());
    std::string date = Interface::ZELTMod::BuildDate();
    // Ten characters with dashes at indexes 4 and 7 fit the form YYYY-MM-DD.
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[7], '-');
    std::string revision = Interface::ZELTMod::SCMRevision();
    EXPECT_EQ(revision.size(), 8u);
    EXPECT_EQ(revision.find_first_not_of("0123456789abcdef"), std::string::npos);
}
