/*
 * Runs a report from the request to the finished archive, on the calling thread or on one of its
 * own. GenerateReport prepares the arguments, and GenerateReportThreadFunc settles the controller
 * list, lets the generator work and packs its formatted texts, logs and checksums into a zip file
 * in memory. Meanwhile the generator calls back with its progress, which GetReportStatus hands to
 * other threads under a shared mutex. The contents can be fetched once a threaded run has cleared
 * m_threaded, and the first fetch closes the archive to further members.
 */
#include "reports/SDReportHelper.h"

#include <cstdio>

#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"
#include "foundation/host/Clock.h"
#include "reports/ControllerList.h"
#include "reports/ControllerLogs.h"
#include "reports/ReportViewerPage.h"
#include "reports/SystemDump.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSDL_PRIVATE {

// One mutex for all helpers. It keeps the counters and the two status texts together, so a reader
// never gets the name of one progress report with the counts of another.
std::mutex KDXReportStatusMutex;

namespace SM = Interface::StorageMod;

namespace {

const char* const kTopLevelTypes[] = {SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                      SM::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
                                      SM::HostBusAdapter::ATTR_VALUE_TYPE_HBA};

bool isTopLevelReportType(const std::string& type) {
    for (const char* t : kTopLevelTypes)
        if (type == t)
            return true;
    return false;
}

// Replaces every occurrence of from with to, each later search starting
// where the last replacement began.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search does not step past the replacement, so new matches formed by it are replaced too:
    // "aaaa" with "aa" to "a" ends as "a". For the loop to end, from must not be empty and to must
    // not contain it.
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos)
        text.replace(at, from.size(), to);
}

std::string viewerPageWith(const std::string& html) {
    // The report goes in before the phrase is replaced, because the phrase can only come from the
    // report's HTML; the bare page does not contain it.
    std::string page = ReportViewerPage();
    static const std::string kInsertion = "<!.DiagHtmlOutput>";
    std::string::size_type at = page.find(kInsertion);
    if (at != std::string::npos)
        page.replace(at, kInsertion.size(), html);
    replaceAll(page, "by clicking on the \"Save Report\" button below", "in KDXReport.xml");
    return page;
}

} // namespace

// Allocated by GenerateReport and deleted by GenerateReportThreadFunc at its end. The controller
// list is a copy, since a threaded run goes on after the caller's string may be gone; helper is
// not owned.
struct SDReportHelper::ReportThreadArgs {
    SDReportHelper* helper;
    std::string controllerList;
    bool risReport;
    bool ssdReport;
    bool buildArchive;
    CompletionCallback completionCallback;
    void* callbackContext;
};

SDReportHelper::SDReportHelper(std::unique_ptr<CReportGenerator> generator)
    : m_generator(generator ? std::move(generator) : std::unique_ptr<CReportGenerator>(new CReportGenerator)) {}

SDReportHelper::~SDReportHelper() {
    // The thread works on this object's members, so it has to end before the archive and the rest
    // are taken down.
    JoinReportThread();
    dropArchive();
}

// Has no effect without a thread or after an earlier join. It must not be called from the
// completion callback of a threaded run, which would make the thread wait for itself.
void SDReportHelper::JoinReportThread() {
    if (m_thread.joinable())
        m_thread.join();
}

void SDReportHelper::GenerateReport(const std::string& controllerList, bool risReport, bool ssdReport,
                                    bool buildArchive, bool runOnThread, CompletionCallback completionCallback,
                                    void* callbackContext) {
    // The exchange tests and claims the flag in one step, so of two threaded requests at once only
    // one goes on. The other returns without its callback being called.
    if (runOnThread && reportRunning.exchange(true))
        return;
    reportGenerated = false;
    ReportThreadArgs* args = new ReportThreadArgs{this,        controllerList,     risReport,      ssdReport,
                                                  buildArchive, completionCallback, callbackContext};
    controllersReported = progressCounter1 = progressCounter2 = devicesReported = deviceCount = 0;
    statusText.clear();
    currentControllerName.clear();
    if (!runOnThread) {
        GenerateReportThreadFunc(args);
        return;
    }
    // A finished thread stays joinable until it is joined, and assigning a new thread over a
    // joinable one ends the program.
    JoinReportThread();
    try {
        // Set before the thread starts, because a short run could otherwise clear the flag before
        // it is set here and leave it true for good.
        m_threaded = true;
        m_thread = std::thread(GenerateReportThreadFunc, args);
    } catch (...) {
        // No thread took over the arguments, so they are freed here, and the flags are reset to
        // let a later request in. The callback is not called.
        delete args;
        m_threaded = false;
        reportRunning = false;
    }
}

// A list given by the caller is used unchanged. An empty one becomes the unique ids of the root's
// children whose type is in kTopLevelTypes, or stays empty without a root.
std::string SDReportHelper::settleControllerList(const std::string& controllerList) {
    if (!controllerList.empty() || !m_rootSource)
        return controllerList;
    Common::shared_ptr<Core::Device> root = m_rootSource();
    Common::vector<std::string> ids;
    if (!root)
        return "";
    VEKCOMMON::ClearCommandCache(root);
    root->Reenumerate(VEKCOMMON::TopLevelReenumeratePredicate(root));
    for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
        if (isTopLevelReportType((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE)))
            ids.push_back((*child)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    return joinControllerList(ids);
}

void SDReportHelper::GenerateReportThreadFunc(ReportThreadArgs* args) {
    SDReportHelper& self = *args->helper;
    self.reportRunning = true;
    {
        std::lock_guard<std::mutex> lock(KDXReportStatusMutex);
        self.controllersReported = self.devicesReported = self.deviceCount = 0;
        self.reportContinue = true;
    }
    // Settled once and used for both the report and the archive's logs, so the two cover the same
    // controllers.
    std::string list = self.settleControllerList(args->controllerList);
    long reportTime = static_cast<long>(Common::Host::clock().Now());
    Common::shared_ptr<Core::Device> root = self.m_rootSource ? self.m_rootSource() : Common::shared_ptr<Core::Device>();
    bool generated = self.m_generator->GenerateReport(&self, root, list, args->risReport, args->ssdReport, reportTime);
    self.reportGenerated = true;
    if (generated && args->buildArchive) {
        // A cancel after the last progress report still leaves a whole
        // archive; a failed or cancelled one leaves none.
        if (!self.buildArchive(list, args->ssdReport, reportTime) || !self.reportContinue)
            self.dropArchive();
    } else if (!args->risReport && args->buildArchive) {
        self.dropArchive();
    }
    // The flags are cleared before the callback so that it can already fetch the archive:
    // GetCompleteReportContents writes nothing while m_threaded is set. The arguments go last, as
    // the callback and its context are read from them.
    self.reportRunning = false;
    self.m_threaded = false;
    if (args->completionCallback)
        args->completionCallback(args->callbackContext);
    delete args;
}

void SDReportHelper::dropArchive() {
    // The handle was opened on reportArchive, so it is closed while that memory still exists.
    if (archiveOpen)
        Common::Compression::ZipClose(archiveHandle);
    archiveOpen = false;
    archiveHandle = nullptr;
    reportArchive.reset();
}

// Answers true only when every member was written. A failed member does not stop the later ones;
// the caller drops the incomplete archive.
bool SDReportHelper::buildArchive(const std::string& list, bool ssdReport, long reportTime) {
    dropArchive();
    reportArchive.reset(new Common::Compression::_ZipInMemoryFile);
    archiveHandle = Common::Compression::ZipOpen(*reportArchive);
    archiveOpen = archiveHandle != nullptr;
    if (!archiveOpen)
        return false;
    std::string checksumText;
    bool whole = true;
    auto member = [&](const std::string& name, const std::string& text) {
        Common::Compression::_ZipDataStream data(text.data(), static_cast<unsigned int>(text.size()));
        if (AddDataStreamToCompleteReport(name, &reportTime, data, archiveHandle))
            checksumText += GetChecksumStringForFileStream(name, data);
        else
            whole = false;
    };
    if (ssdReport) {
        member("WearsightWearGaugeReport.txt", m_generator->FormatReport(VEKSDL::DIAG_OUTPUT_TEXT));
        // The page loads its data from a script named WearsightWearGaugeReport.js, so the name of
        // the member below has to match the one in the page.
        member("WearsightWearGaugeReport.htm", WearGaugePage());
        member("WearsightWearGaugeReport.js", m_generator->FormatReport(VEKSDL::DIAG_OUTPUT_JSON));
    } else {
        member("KDXReport.htm", viewerPageWith(m_generator->FormatReport(VEKSDL::DIAG_OUTPUT_HTML)));
        member("KDXReport.txt", m_generator->FormatReport(VEKSDL::DIAG_OUTPUT_TEXT));
        member("KDXReport.xml", m_generator->FormatReport(VEKSDL::DIAG_OUTPUT_XML));
    }
    Common::shared_ptr<Core::Device> root = m_rootSource ? m_rootSource() : Common::shared_ptr<Core::Device>();
    if (!ssdReport && root) {
        WriteSerialOutputLogs(root, list, member);
        WriteControllerLogs(root, list, member);
    }
    // The cast of a null root gives null, so this also covers a run without devices.
    if (Schema::ModRoot* modRoot = dynamic_cast<Schema::ModRoot*>(root.get())) {
        Common::shared_ptr<Common::OutputStreamToBuffer> dump(new Common::OutputStreamToBuffer);
        ProcessSysDumpCommand("", dump);
        member("zeltapiDump.txt", modRoot->DumpOperations() + "\n\n" + std::string(59, '*') + "\n\t\t\tProp Table\n" +
                                      *dump->buffer());
    }
    Common::Compression::_ZipDataStream sums(checksumText.data(), static_cast<unsigned int>(checksumText.size()));
    // The checksum list bypasses member and so does not list itself. It is written even when an
    // earlier member failed, since whole is tested last.
    return AddDataStreamToCompleteReport("report.checksum", &reportTime, sums, archiveHandle) && whole;
}

bool SDReportHelper::ProgressReportingCallback(int controllers, int counter1, int counter2, const std::string& name,
                                               int devices, int count, const std::string& status) {
    {
        std::lock_guard<std::mutex> lock(KDXReportStatusMutex);
        controllersReported = controllers;
        progressCounter1 = counter1;
        progressCounter2 = counter2;
        currentControllerName = name;
        devicesReported = devices;
        deviceCount = count;
        statusText = status;
    }
    // The answer is the generator's sign to go on; false after a cancel.
    return reportContinue;
}

void SDReportHelper::GetReportStatus(std::string& status, std::string& name, unsigned& counter1, unsigned& counter2,
                                     unsigned& devices, unsigned& count) {
    std::lock_guard<std::mutex> lock(KDXReportStatusMutex);
    status = statusText;
    name = currentControllerName;
    counter1 = static_cast<unsigned>(progressCounter1);
    counter2 = static_cast<unsigned>(progressCounter2);
    devices = static_cast<unsigned>(devicesReported);
    count = static_cast<unsigned>(deviceCount);
}

bool SDReportHelper::AddDataStreamToCompleteReport(const std::string& name, long* time,
                                                   Common::Compression::_ZipDataStream& data, void* handle) {
    if (!archiveOpen)
        return false;
    if (handle)
        archiveHandle = handle;
    return Common::Compression::ZipWrite(archiveHandle, name.c_str(), time, data);
}

Common::OutputStream& SDReportHelper::GetCompleteReportContents(Common::OutputStream& out) {
    if (m_threaded || !reportArchive)
        return out;
    // Closing completes the zip file, so it comes before the write. Later calls find it closed and
    // write the same bytes again.
    if (archiveOpen) {
        Common::Compression::ZipClose(archiveHandle);
        archiveOpen = false;
    }
    if (reportArchive->length())
        reportArchive->Write(out);
    return out;
}

std::string SDReportHelper::GetChecksumStringForFileStream(const std::string& name,
                                                           Common::Compression::_ZipDataStream& data) {
    // Holds two numbers of eight hex digits and a colon. A text of 26 bytes named a.txt with
    // checksum 31 gives "a.txt:0000001A:0000001F;" and a line end.
    char fields[32];
    std::snprintf(fields, sizeof fields, "%08X:%08X",
                  data.length,
                  Common::Compression::GenerateChecksum(static_cast<unsigned char*>(data.data), data.length));
    return name + ":" + fields + ";\r\n";
}

} // namespace VEKSDL_PRIVATE
