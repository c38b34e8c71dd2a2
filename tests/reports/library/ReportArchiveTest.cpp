/*
 * Exercises the report helper that runs a generator, packs its forms into a zip archive with a
 * checksum member and tracks progress, cancelling and completion. A stub generator takes the place
 * of real reports, so tests can hold a run, fail it or cancel it at a chosen moment. Most tests
 * start a run, fetch the archive from the helper and unpack it; threaded runs must be joined
 * before their results are read. Further tests cover the viewer page, chained runs and an archive
 * that runs out of memory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/OutputStream.h"
#include "foundation/Zip.h"
#include "reports/library/ReportViewerPage.h"
#include "reports/library/SDReportHelper.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/reports/library/ArchiveMembers.h"

namespace {

namespace Z = Common::Compression;
using VEKSDL_PRIVATE::SDReportHelper;

// Forms that name themselves; progress reports answered as the helper
// answers, with an optional wait so a run can be caught while it goes.
class StubGenerator : public VEKSDL_PRIVATE::CReportGenerator {
public:
    bool GenerateReport(VEKSDL_PRIVATE::KDXStateReporter* reporter, Common::shared_ptr<Core::Device>,
                        const std::string& ids, bool, bool, long&) override {
        list = ids;
        ++runs;
        // Keeps a threaded run inside the generator until the test clears the flag, so requests
        // made meanwhile surely meet a run in progress.
        while (hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The arguments are distinct so that a mix-up shows in GetReportStatus. The answer is
        // taken before the late cancel below, so that run still returns true and its archive is
        // built.
        bool answer = reporter->ProgressReportingCallback(1, 2, 3, "ctrl", 4, 5, "status");
        if (fail)
            return false;
        // The caller cancels once the last progress report has been answered.
        if (cancelAfterLastReport)
            dynamic_cast<SDReportHelper*>(reporter)->CancelReport();
        return answer;
    }
    std::string FormatReport(int type) override {
        // Indexed by form type: 0 HTML, 1 script, 2 XML, 3 plain text. Other types give an empty
        // string.
        static const char* const kForms[] = {"<b>html</b>", "js", "<?xml version=\"1.0\"?>\n<x/>", "text"};
        return type >= 0 && type < 4 ? kForms[type] : "";
    }
    // The archive takes each form as a stream.
    void FormatReport(int type, Common::OutputStream& out) override { out << FormatReport(type); }
    // Not atomic, so a test may read it only after the run has been joined.
    std::string list;
    // Atomic because the test polls and sets these while the run's thread uses them.
    std::atomic<int> runs{0};
    std::atomic<bool> hold{false};
    bool cancelAfterLastReport = false;
    bool fail = false;
};

using ReportTests::MemoryStream;
using ReportTests::Unpacked;
using ReportTests::unpack;

// Fetches the archive as the helper holds it now. An empty string means there is none.
std::string contents(SDReportHelper& helper) {
    MemoryStream out;
    helper.GetCompleteReportContents(out);
    return out.text;
}

// Computes the checksum line for known bytes with the helper's own function, so the archive tests
// compare members against it and the format itself is pinned in a single test.
std::string line(const std::string& name, const std::string& data) {
    Z::_ZipDataStream stream(data.data(), static_cast<unsigned int>(data.size()));
    return SDReportHelper::GetChecksumStringForFileStream(name, stream);
}

// The helper owns the generator through its unique_ptr. The returned raw pointer is for steering
// the stub and is valid no longer than the helper.
StubGenerator* stubbed(std::unique_ptr<SDReportHelper>& helper) {
    StubGenerator* stub = new StubGenerator;
    helper.reset(new SDReportHelper(std::unique_ptr<VEKSDL_PRIVATE::CReportGenerator>(stub)));
    return stub;
}

TEST(ReportChecksum, LinesGiveSizeThenAdlerInUpperCaseHex) {
    // Worked through for "abc": the low sum is 1 + 97 + 98 + 99 = 295 = 0127, and the high sum
    // adds up the steps 98 + 196 + 295 = 589 = 024D. Empty data leaves the starting sums 0 and 1.
    EXPECT_EQ(line("abc.txt", "abc"), "abc.txt:00000003:024D0127;\r\n");
    EXPECT_EQ(line("empty", ""), "empty:00000000:00000001;\r\n");
}

TEST(ReportViewerPage, HasItsSizeAndOneInsertionPoint) {
    std::string page = VEKSDL_PRIVATE::ReportViewerPage();
    // Any edit of the page changes its size, so this number has to be updated with it.
    EXPECT_EQ(page.size(), 8275u);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    std::string::size_type at = page.find("\n   <!.DiagHtmlOutput>\n");
    ASSERT_NE(at, std::string::npos);
    // The match begins with a newline and three blanks, so the marker sits at at + 4. Searching
    // from at + 5 skips it and finds a second one if there is any.
    EXPECT_EQ(page.find("<!.DiagHtmlOutput>", at + 5), std::string::npos);
    for (const char* function : {"onLoadHandler", "onResizeHandler", "AsyncLoadXML", "ResetKDXReportSections",
                                 "ScrollToKDXReportTop", "ScrollToKDXReportDevice(sID)",
                                 "ScrollToKDXReportDeviceSection", "AddFilterToIcon", "<title>KDX Report Viewer</title>",
                                 "id=\"KDX_CONTAINER_AREA\" style=\"position:absolute;overflow:auto;background:#fff;\""})
        EXPECT_NE(page.find(function), std::string::npos) << function;
}

// The style sheet styles exactly the classes the HTML report writes.
TEST(ReportViewerPage, StyleSheetRulesTheReportsClassesOnly) {
    const std::string page = VEKSDL_PRIVATE::ReportViewerPage();
    const std::string::size_type begin = page.find("<style");
    const std::string::size_type end = page.find("</style>");
    // A missing opening tag gives npos, the largest value, so the test stops here before substr
    // could throw.
    ASSERT_LT(begin, end);
    const std::string sheet = page.substr(begin, end - begin);
    std::set<std::string> classes;
    // A class name must begin with a letter, so a decimal fraction such as .5 in a rule is not
    // taken for a class. The group leaves out the dot.
    const std::regex selector("\\.([A-Za-z][A-Za-z0-9_-]*)");
    for (std::sregex_iterator it(sheet.begin(), sheet.end(), selector), last; it != last; ++it)
        classes.insert((*it)[1]);
    EXPECT_EQ(classes, (std::set<std::string>{"altRowColor", "captionRow", "dataTable", "nestedTable"}));
    // The report writes its caption rows with th cells.
    EXPECT_NE(sheet.find(".captionRow th"), std::string::npos);
    EXPECT_EQ(sheet.find(".captionRow td"), std::string::npos);
}

TEST(ReportArchive, FullReportHoldsItsMembersInOrderWithTheirChecksums) {
    std::unique_ptr<SDReportHelper> helper;
    stubbed(helper);
    // The last flag is false, so the run is not threaded: the call returns when the report is
    // finished and the archive can be fetched at once.
    helper->GenerateReport("A,B", false, false, true, false, nullptr, nullptr);
    Unpacked archive = unpack(contents(*helper));
    ASSERT_EQ(archive.names, (std::vector<std::string>{"KDXReport.htm", "KDXReport.txt", "KDXReport.xml",
                                                       "report.checksum"}));
    std::string page = VEKSDL_PRIVATE::ReportViewerPage();
    // 18 is the length of the marker. The report replaces the marker alone, so the newline and
    // blanks around it stay in the page.
    page.replace(page.find("<!.DiagHtmlOutput>"), 18, "<b>html</b>");
    EXPECT_EQ(archive.contents[0], page);
    EXPECT_EQ(archive.contents[1], "text");
    std::string expected;
    // The last member is the checksum file, which does not list itself. Writing i + 1 < size also
    // avoids the unsigned wrap that size - 1 would have on an empty archive.
    for (std::size_t i = 0; i + 1 < archive.names.size(); ++i)
        expected += line(archive.names[i], archive.contents[i]);
    EXPECT_EQ(archive.contents.back(), expected);
    // A second fetch gives the same bytes.
    EXPECT_EQ(contents(*helper), contents(*helper));
}

TEST(ReportArchive, SsdReportHoldsTheWearGaugeFiles) {
    std::unique_ptr<SDReportHelper> helper;
    stubbed(helper);
    helper->GenerateReport("A", false, true, true, false, nullptr, nullptr);
    Unpacked archive = unpack(contents(*helper));
    ASSERT_EQ(archive.names, (std::vector<std::string>{"WearsightWearGaugeReport.txt", "WearsightWearGaugeReport.htm",
                                                       "WearsightWearGaugeReport.js", "report.checksum"}));
    EXPECT_EQ(archive.contents[1], VEKSDL_PRIVATE::WearGaugePage());
    EXPECT_EQ(archive.contents[2], "js");
}

TEST(ReportArchive, SaveReportNoteOfTheHtmlPointsToTheXmlMember) {
    // Overriding the string form is enough, since the stub's stream form calls it through the
    // virtual function. Two notes in one text check that replacing goes on after the first.
    class NoteGenerator : public StubGenerator {
        std::string FormatReport(int type) override {
            return type == 0 ? "see it by clicking on the \"Save Report\" button below; or by clicking on the \"Save "
                               "Report\" button below"
                             : "";
        }
    };
    SDReportHelper helper{std::unique_ptr<VEKSDL_PRIVATE::CReportGenerator>(new NoteGenerator)};
    helper.GenerateReport("", false, false, true, false, nullptr, nullptr);
    Unpacked archive = unpack(contents(helper));
    ASSERT_FALSE(archive.contents.empty());
    EXPECT_NE(archive.contents[0].find("see it in KDXReport.xml; or in KDXReport.xml"), std::string::npos);
}

TEST(ReportArchive, NoteSplitAcrossPiecesOfAStreamedFormIsStillReplaced) {
    // The HTML form comes in pieces: one note a byte at a time just past
    // the first 64 KiB, one whole, and a beginning of one at the very end.
    static const std::string kNote = "by clicking on the \"Save Report\" button below";
    // With 65530 filler bytes the first six characters of the note fall before the 64 KiB mark at
    // 65536 and the rest after it, so a replacement that works on separate blocks of that size
    // would miss it.
    static const std::string kFiller(65530, 'f');
    class PieceGenerator : public StubGenerator {
        void FormatReport(int type, Common::OutputStream& out) override {
            if (type != 0)
                return;
            out << kFiller;
            for (char c : kNote)
                out.Accept(&c, 1);
            // The last piece begins like a note but never completes it. Text held back while
            // waiting for more must still be written when the form ends.
            out << "|" << kNote << "|by clicking on the";
        }
    };
    SDReportHelper helper{std::unique_ptr<VEKSDL_PRIVATE::CReportGenerator>(new PieceGenerator)};
    helper.GenerateReport("", false, false, true, false, nullptr, nullptr);
    Unpacked archive = unpack(contents(helper));
    ASSERT_FALSE(archive.contents.empty());
    std::string page = VEKSDL_PRIVATE::ReportViewerPage();
    page.replace(page.find("<!.DiagHtmlOutput>"), 18,
                 kFiller + "in KDXReport.xml|in KDXReport.xml|by clicking on the");
    EXPECT_EQ(archive.contents[0], page);
    // Cuts the first line out of the checksum member, with its line end. Its sum must be that of
    // the page after the notes were replaced, not of the text the generator wrote.
    EXPECT_EQ(archive.contents.back().substr(0, archive.contents.back().find("\r\n") + 2),
              line("KDXReport.htm", page));
}

TEST(ReportArchive, ArchiveLessRunsKeepThePreviousArchiveAndALateCancelKeepsItsOwn) {
    std::unique_ptr<SDReportHelper> helper;
    StubGenerator* stub = stubbed(helper);
    helper->GenerateReport("A", false, false, true, false, nullptr, nullptr);
    std::string first = contents(*helper);
    ASSERT_FALSE(first.empty());
    // A reserved-information-sector run builds none and keeps the last.
    helper->GenerateReport("A", true, false, false, false, nullptr, nullptr);
    EXPECT_EQ(contents(*helper), first);
    // A cancel after the last progress report: a whole archive, reported cancelled.
    stub->cancelAfterLastReport = true;
    // This run is threaded and cancels itself from within the generator, after its progress report
    // was answered. It must be joined before the flags and the archive are read.
    helper->GenerateReport("B", false, false, true, true, nullptr, nullptr);
    helper->JoinReportThread();
    EXPECT_FALSE(helper->reportContinue);
    const std::string cancelled = contents(*helper);
    ASSERT_FALSE(cancelled.empty());
    // All four members are there, so a cancel that comes this late does not cut the archive short.
    EXPECT_EQ(unpack(cancelled).names.size(), 4u);
    // A generation that fails builds none and keeps the last as well.
    stub->cancelAfterLastReport = false;
    stub->fail = true;
    helper->GenerateReport("C", false, false, true, false, nullptr, nullptr);
    // The generated flag says that the run has ended, not that it succeeded: it is set here
    // although the generator returned false.
    EXPECT_TRUE(helper->reportGenerated);
    EXPECT_FALSE(helper->reportRunning);
    EXPECT_EQ(contents(*helper), cancelled);
}

void countCall(void* context) { ++*static_cast<std::atomic<int>*>(context); }

TEST(ReportRun, ThreadedRunsIgnoreASecondRequestAndKeepTheCancel) {
    std::unique_ptr<SDReportHelper> helper;
    StubGenerator* stub = stubbed(helper);
    std::atomic<int> calls{0};
    // Raised before the run starts, so the run cannot finish before the second request and the
    // cancels arrive.
    stub->hold = true;
    helper->GenerateReport("A,B", false, false, true, true, countCall, &calls);
    EXPECT_TRUE(helper->reportRunning);
    EXPECT_FALSE(helper->reportGenerated);
    // Ignored because a run is going: neither its list "C" nor its callback may be taken up, which
    // the counts after the join confirm.
    helper->GenerateReport("C", false, false, true, true, countCall, &calls);
    helper->CancelReport();
    // The first cancel may come before the generator has been entered; this wait makes sure that
    // the second comes while it is inside. Starting the generator must not undo the earlier
    // cancel.
    while (stub->runs == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    helper->CancelReport();
    stub->hold = false;
    helper->JoinReportThread();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stub->list, "A,B");
    EXPECT_FALSE(helper->reportRunning);
    EXPECT_TRUE(helper->reportGenerated);
    EXPECT_FALSE(helper->reportContinue);
    // The cancel came before the progress report, so the generator got false as its answer and no
    // archive was built. There is no earlier archive to fall back on here.
    EXPECT_TRUE(contents(*helper).empty());
    std::string status, name;
    unsigned c1 = 0, c2 = 0, devices = 0, count = 0;
    helper->GetReportStatus(status, name, c1, c2, devices, count);
    EXPECT_EQ(status, "status");
    EXPECT_EQ(name, "ctrl");
    // The values are the second, third, fourth and fifth numbers of the stub's progress report.
    // Its first number, 1, is not handed out here.
    EXPECT_EQ((std::vector<unsigned>{c1, c2, devices, count}), (std::vector<unsigned>{2, 3, 4, 5}));
    // A new run raises the continue flag again.
    helper->GenerateReport("A", false, false, true, false, nullptr, nullptr);
    EXPECT_TRUE(helper->reportContinue);
    EXPECT_FALSE(contents(*helper).empty());
}

// The next run asked for by the completion callback of the last one.
struct Chain {
    // Not owned. The fixture sets it before a run starts, as the callback goes through it to ask
    // for the next run.
    SDReportHelper* helper;
    std::atomic<int> calls{0};
    std::atomic<bool> inCallback{false};
    // True by default, so callbacks pass straight through unless a test clears it before starting
    // a run.
    std::atomic<bool> release{true};
    bool chain = false;
};

void chainCall(void* context) {
    Chain& c = *static_cast<Chain*>(context);
    // Set before the wait, so the test can tell that the callback has been entered while it is
    // still held there.
    c.inCallback = true;
    while (!c.release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The first callback alone may ask for another run, otherwise each run would start the next
    // without end. Counting after the wait means that calls reaches 2 once both callbacks have
    // been released.
    if (++c.calls == 1 && c.chain)
        c.helper->GenerateReport("B", false, false, true, true, chainCall, context);
}

// Polls up to 10000 times with at least 1 ms between, so a run that never comes fails the test
// after ten seconds or somewhat more instead of hanging it.
bool waitFor(const std::atomic<int>& value, int wanted) {
    for (int waited = 0; value < wanted && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return value >= wanted;
}

// A threaded run of "A" whose callback may ask for the run of "B".
class ChainedRuns : public ::testing::Test {
protected:
    ChainedRuns() : stub(stubbed(helper)) { chain.helper = helper.get(); }
    void startFirst() { helper->GenerateReport("A", false, false, true, true, chainCall, &chain); }
    // The run of "B" has come to its callback; no thread is left.
    void expectSecondRun() {
        // Waiting for the second callback first makes sure that the run of "B" has been started,
        // so the join that follows deals with its thread.
        EXPECT_TRUE(waitFor(chain.calls, 2));
        helper->JoinReportThread();
        EXPECT_EQ(chain.calls, 2);
        EXPECT_EQ(stub->runs, 2);
        EXPECT_EQ(stub->list, "B");
        EXPECT_FALSE(helper->reportRunning);
    }
    // Has to be declared before stub, whose initializer fills it. Members are destroyed in
    // reverse, so chain goes before the helper, and a thread still in its callback would then use
    // a dead object; the join in expectSecondRun rules that out.
    std::unique_ptr<SDReportHelper> helper;
    StubGenerator* stub;
    Chain chain;
};

TEST_F(ChainedRuns, ARequestFromInsideTheCompletionCallbackStartsTheNextRunInsteadOfCrashing) {
    // The request is made on the run's own thread, from inside the callback. A helper that joined
    // the finished run there would have the thread join itself.
    chain.chain = true;
    startFirst();
    expectSecondRun();
    EXPECT_EQ(unpack(contents(*helper)).names.size(), 4u);
}

TEST_F(ChainedRuns, ARequestWhileTheLastCallbackStillRunsDoesNotWaitForIt) {
    // Cleared before the start, so the first callback cannot slip through before the test looks.
    chain.release = false;
    startFirst();
    while (!chain.inCallback)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The run has ended but for its callback, which holds on.
    std::future<void> request = std::async(std::launch::async, [&]() {
        helper->GenerateReport("B", false, false, true, true, chainCall, &chain);
    });
    EXPECT_EQ(request.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Released before the wait: a request that did block can then finish, and the callback of "B"
    // would otherwise hold on as well.
    chain.release = true;
    request.wait();
    expectSecondRun();
}

// The XML form is a stream of bytes that do not deflate, larger than what
// the archive may still grow by.
class LargeXmlGenerator : public StubGenerator {
public:
    LargeXmlGenerator() : m_piece(1u << 20) {
        // A shift and xor generator needs a nonzero start, since zero would stay zero and give
        // bytes that deflate to almost nothing. The fixed start makes the data the same in each
        // run.
        std::uint32_t x = 2463534242u;
        for (char& c : m_piece) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
    }
    void FormatReport(int type, Common::OutputStream& out) override {
        if (type != 2) {
            StubGenerator::FormatReport(type, out);
            return;
        }
        const unsigned int length = static_cast<unsigned int>(m_piece.size());
        // 64 pieces of 1 MiB make 64 MiB, twice the 32 MiB of growth the test below allows.
        for (int i = 0; i < 64; ++i)
            out.Accept(m_piece.data(), length);
    }

private:
    std::vector<char> m_piece;
};

TEST(ReportArchive, AnArchiveWithAMemberThatFailedToWriteIsNotReportedAsSuccess) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    LowMemoryChild::ExpectHolds([]() {
        SDReportHelper helper{std::unique_ptr<VEKSDL_PRIVATE::CReportGenerator>(new LargeXmlGenerator)};
        // Room for the forms' thread and the members' buffers, not for the
        // XML member.
        struct rlimit cap;
        // The limit is what the process uses already plus 32 MiB. The hard limit falls with the
        // soft one, and an unprivileged process cannot raise it again, so the cap lasts for the
        // life of the process.
        cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(LowMemoryChild::AddressSpaceInUse() + (32ull << 20));
        if (::setrlimit(RLIMIT_AS, &cap) != 0)
            return false;
        helper.GenerateReport("", false, false, true, false, nullptr, nullptr);
        // The run must end in the usual way, with its flags set, yet offer no bytes at all: an
        // archive with a broken member must not be handed out as a whole one.
        return helper.reportGenerated && !helper.reportRunning && contents(helper).empty();
    });
}

} // namespace
