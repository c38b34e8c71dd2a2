/*
 * Runs a report on the calling thread or on a worker, publishes its progress and packs the result
 * into a ZIP archive in memory. GenerateReport copies its arguments for GenerateReportThreadFunc,
 * which settles the controller list, has the generator build the report and calls buildArchive if
 * an archive was asked for. Progress arrives through ProgressReportingCallback and is read by
 * GetReportStatus under one mutex, while a second lock guards the list of workers.
 * GetCompleteReportContents closes the archive, so members have to be added before it is called.
 */
#include "reports/library/SDReportHelper.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "common/ControllerSupport.h"
#include "common/ReenumeratePredicates.h"
#include "foundation/DeflatedMember.h"
#include "foundation/host/Clock.h"
#include "reports/library/ControllerList.h"
#include "reports/library/ControllerLogs.h"
#include "reports/library/ReportViewerPage.h"
#include "reports/library/SystemDump.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSDL_PRIVATE {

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

// The viewer page's note on the configuration metadata, and what the
// archive's copy says in its place.
const char kSaveReportNote[] = "by clicking on the \"Save Report\" button below";
const char kSaveReportPlace[] = "in KDXReport.xml";

// Passes the text on with every occurrence of the note replaced, holding
// back only the tail that may begin one. No match can begin inside the
// replacement, so this is the replacement done over the whole text.
class NoteReplacingStream : public Common::OutputStream {
public:
    // Keeps a reference, so out must outlive this object. Destruction does not flush: finish has
    // to be called last, or up to 65535 characters still held are lost.
    explicit NoteReplacingStream(Common::OutputStream& out) : m_out(out) {}
    void Accept(const char* data, const unsigned int& length) override {
        m_pending.append(data, length);
        if (m_pending.size() >= kHeld)
            pass(false);
    }
    // Passes what is still held back.
    void finish() { pass(true); }

private:
    static const std::size_t kHeld = 65536;
    static const std::size_t kNote = sizeof kSaveReportNote - 1;

    void pass(bool all) {
        std::string::size_type from = 0;
        for (std::string::size_type at; (at = m_pending.find(kSaveReportNote, from)) != std::string::npos;
             from = at + kNote) {
            write(from, at - from);
            m_out << kSaveReportPlace;
        }
        const std::size_t rest = m_pending.size() - from;
        // The note is 45 characters long and a whole one would have been found above, so at most
        // 44 can be an unfinished start. With 65536 characters pending and no match, 65492 go out
        // and 44 stay to be joined with the next write.
        const std::size_t kept = all ? 0 : (rest < kNote - 1 ? rest : kNote - 1);
        write(from, rest - kept);
        m_pending.erase(0, m_pending.size() - kept);
    }
    void write(std::string::size_type at, std::size_t count) {
        if (count != 0) {
            const unsigned int n = static_cast<unsigned int>(count);
            m_out.Accept(m_pending.data() + at, n);
        }
    }

    Common::OutputStream& m_out;
    std::string m_pending;
};

// The viewer page with the HTML form written at its insertion point.
void writeViewerPage(Common::OutputStream& out, CReportGenerator& generator) {
    const std::string page = ReportViewerPage();
    static const std::string kInsertion = "<!.DiagHtmlOutput>";
    NoteReplacingStream replacing(out);
    const std::string::size_type at = page.find(kInsertion);
    // Without an insertion point the page goes out alone, with no report in it. Otherwise page and
    // form share one replacing stream, so a note that straddles their border is replaced too.
    if (at == std::string::npos) {
        replacing << page;
    } else {
        const unsigned int head = static_cast<unsigned int>(at);
        const unsigned int tail = static_cast<unsigned int>(page.size() - at - kInsertion.size());
        replacing.Accept(page.data(), head);
        generator.FormatReport(VEKSDL::DIAG_OUTPUT_HTML, replacing);
        replacing.Accept(page.data() + at + kInsertion.size(), tail);
    }
    replacing.finish();
}

std::string checksumLine(const std::string& name, std::uint32_t size, std::uint32_t sum) {
    char fields[32];
    // The fields have a fixed width because ReportOpener splits an entry by position and expects
    // 18 characters from the first colon on. A member a.txt of 300 bytes with sum 0A1B2C3D gives
    // "a.txt:0000012C:0A1B2C3D;". A name must not hold a colon or a semicolon, as the opener cuts
    // at the first one.
    std::snprintf(fields, sizeof fields, "%08X:%08X", size, sum);
    return name + ":" + fields + ";\r\n";
}

} // namespace

// Allocated by GenerateReport and deleted by GenerateReportThreadFunc as its last step. The list
// is a copy, since the caller's string may be gone by the time a worker reads it. It is filled by
// position, so two of the three flags swapped would still compile.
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
    JoinReportThread();
    dropArchive();
}

void SDReportHelper::JoinReportThread() {
    // A run's callback may start the next run; that one is waited for too.
    for (;;) {
        // The list is swapped out under the lock but joined without it: a callback that starts
        // another run takes the same lock, and joining while holding it would deadlock. The loop
        // ends when a pass finds no threads.
        std::vector<ReportThread> threads;
        {
            std::lock_guard<std::mutex> lock(m_threadsLock);
            threads.swap(m_threads);
        }
        if (threads.empty())
            return;
        for (ReportThread& t : threads) {
            // When this is called from a run's own callback, the current thread is in the list. A
            // thread cannot join itself, so it is let go.
            if (t.thread.get_id() == std::this_thread::get_id())
                t.thread.detach();
            else if (t.thread.joinable())
                t.thread.join();
        }
    }
}

void SDReportHelper::joinEndedThreads() {
    std::lock_guard<std::mutex> lock(m_threadsLock);
    // Past its last step a thread takes no lock and ends at once.
    for (ReportThread& t : m_threads)
        if (*t.ended && t.thread.joinable())
            t.thread.join();
    m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                   [](const ReportThread& t) { return !t.thread.joinable(); }),
                    m_threads.end());
}

void SDReportHelper::GenerateReport(const std::string& controllerList, bool risReport, bool ssdReport,
                                    bool buildArchive, bool runOnThread, CompletionCallback completionCallback,
                                    void* callbackContext) {
    // exchange tests and sets in one step, so of two threaded requests at the same moment one goes
    // on and the other returns without its callback being called. A run on the caller's thread
    // skips this test.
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
    // A run still in its callback (this request may come from it) is not
    // waited for.
    joinEndedThreads();
    try {
        // Shared by the thread and its list entry, because a detached thread sets the flag after
        // its entry is gone.
        std::shared_ptr<std::atomic<bool> > ended(new std::atomic<bool>(false));
        std::lock_guard<std::mutex> lock(m_threadsLock);
        // Room first, so that a started thread is always kept.
        m_threads.reserve(m_threads.size() + 1);
        m_threads.push_back(ReportThread{std::thread([args, ended]() {
                                             GenerateReportThreadFunc(args);
                                             *ended = true;
                                         }),
                                         ended});
    } catch (...) {
        // The worker never started, so nothing else frees args, and reportRunning has to be
        // cleared or later threaded requests would be turned away. The callback is not called.
        delete args;
        reportRunning = false;
    }
}

// A given list is returned as it is, and so is an empty one when there is no root source.
// Otherwise the top level is rescanned and the unique ids of the children whose type is in
// kTopLevelTypes are joined, in the order the root holds them.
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
    std::string list = self.settleControllerList(args->controllerList);
    long reportTime = static_cast<long>(Common::Host::clock().Now());
    Common::shared_ptr<Core::Device> root = self.m_rootSource ? self.m_rootSource() : Common::shared_ptr<Core::Device>();
    // An archive formats each form once: the devices' sections are written
    // ahead as they are converted instead of being held as a tree.
    self.m_generator->SetSpooling(args->buildArchive);
    bool generated = self.m_generator->GenerateReport(&self, root, list, args->risReport, args->ssdReport, reportTime);
    // Set even when generated is false, and before the archive is built, so it does not say that
    // the archive is ready; reportRunning stays true until that work is over.
    self.reportGenerated = true;
    // A cancel after the last progress report still leaves a whole archive;
    // a run that builds none leaves the previous one as it was.
    if (generated && args->buildArchive) {
        // An archive that could not be written whole is not handed out.
        if (!self.buildArchive(list, args->ssdReport, reportTime))
            self.dropArchive();
    }
    // Cleared before the callback, so that the callback can start the next threaded run without
    // being turned away.
    self.reportRunning = false;
    if (args->completionCallback)
        args->completionCallback(args->callbackContext);
    delete args;
}

// The handle is closed before the reset because it was opened on reportArchive. archiveOpen keeps
// it from being closed twice when GetCompleteReportContents has already done so.
void SDReportHelper::dropArchive() {
    if (archiveOpen)
        Common::Compression::ZipClose(archiveHandle);
    archiveOpen = false;
    archiveHandle = nullptr;
    reportArchive.reset();
}

bool SDReportHelper::buildArchive(const std::string& list, bool ssdReport, long reportTime) {
    dropArchive();
    reportArchive.reset(new Common::Compression::_ZipInMemoryFile);
    archiveHandle = Common::Compression::ZipOpen(*reportArchive);
    archiveOpen = archiveHandle != nullptr;
    if (!archiveOpen)
        return false;
    std::string checksumText;
    bool whole = true;
    // Each member goes into the archive as it is written.
    auto streamed = [&](const std::string& name, const std::function<void(Common::OutputStream&)>& write) {
        Common::Compression::ZipMemberWriter out(archiveHandle, name.c_str(), &reportTime);
        write(out);
        if (out.Close())
            checksumText += checksumLine(name, out.length(), out.checksum());
        else
            whole = false;
    };
    auto member = [&](const std::string& name, const std::string& text) {
        streamed(name, [&](Common::OutputStream& out) { out << text; });
    };
    auto form = [&](const std::string& name, VEKSDL::EDiagOutputType type) {
        streamed(name, [&](Common::OutputStream& out) { m_generator->FormatReport(type, out); });
    };
    // The forms read only the report's own tree: they go into the archive
    // on a thread of their own while the logs and the tree dump, which
    // read the devices, are made here. Those wait for the forms and go in
    // after them, in the same order as ever.
    auto writeForms = [&]() {
        if (ssdReport) {
            form("WearsightWearGaugeReport.txt", VEKSDL::DIAG_OUTPUT_TEXT);
            member("WearsightWearGaugeReport.htm", WearGaugePage());
            form("WearsightWearGaugeReport.js", VEKSDL::DIAG_OUTPUT_JSON);
        } else {
            streamed("KDXReport.htm", [&](Common::OutputStream& out) { writeViewerPage(out, *m_generator); });
            form("KDXReport.txt", VEKSDL::DIAG_OUTPUT_TEXT);
            form("KDXReport.xml", VEKSDL::DIAG_OUTPUT_XML);
        }
    };
    // An exception that leaves a thread function ends the program, so a fault in the forms is
    // stored here and rethrown on this thread after the join.
    std::exception_ptr formsFault;
    auto forms = [&]() {
        try {
            writeForms();
        } catch (...) {
            formsFault = std::current_exception();
        }
    };
    std::thread formsThread;
    try {
        formsThread = std::thread(forms);
    } catch (...) {
        forms();
    }
    // The forms' thread is waited for on every way out.
    struct Joiner {
        // If the log or dump code throws, this waits before the locals that the forms use by
        // reference are destroyed. It works because joiner is declared after them and locals are
        // destroyed in reverse order.
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable())
                thread.join();
        }
    } joiner{formsThread};
    // Until the join below, the archive handle, checksumText and whole are in use by the forms.
    // The logs are therefore kept in memory and the dump is compressed on its own, and neither
    // goes into the archive yet.
    Common::vector<std::pair<std::string, std::string> > logs;
    auto keep = [&](const std::string& name, const std::string& text) { logs.push_back(std::make_pair(name, text)); };
    Common::shared_ptr<Core::Device> root = m_rootSource ? m_rootSource() : Common::shared_ptr<Core::Device>();
    if (!ssdReport && root) {
        WriteSerialOutputLogs(root, list, keep);
        WriteControllerLogs(root, list, keep);
    }
    std::unique_ptr<Common::Compression::DeflatedMember> dump;
    if (Schema::ModRoot* modRoot = dynamic_cast<Schema::ModRoot*>(root.get())) {
        dump.reset(new Common::Compression::DeflatedMember);
        Common::shared_ptr<Common::OutputStreamToBuffer> table(new Common::OutputStreamToBuffer);
        ProcessSysDumpCommand("", table);
        modRoot->DumpOperations(*dump);
        *dump << "\n\n" << std::string(59, '*') << "\n\t\t\tProp Table\n" << *table->buffer();
    }
    if (formsThread.joinable())
        formsThread.join();
    if (formsFault)
        std::rethrow_exception(formsFault);
    for (const std::pair<std::string, std::string>& log : logs)
        member(log.first, log.second);
    if (dump) {
        const char* name = "zeltapiDump.txt";
        if (Common::Compression::ZipWriteDeflated(archiveHandle, name, &reportTime, *dump))
            checksumText += checksumLine(name, static_cast<std::uint32_t>(dump->length()), dump->checksum());
        else
            whole = false;
    }
    // Written last, when checksumText has a line for each member that was written whole; it cannot
    // list itself. The write is tried before whole is looked at, and the caller drops the archive
    // on false.
    Common::Compression::_ZipDataStream sums(checksumText.data(), static_cast<unsigned int>(checksumText.size()));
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
    // False asks the caller to stop. GenerateReportThreadFunc sets the flag back to true at the
    // start of a run.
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
    // A handle passed in replaces the stored one for later calls as well; null keeps the current
    // one.
    if (handle)
        archiveHandle = handle;
    return Common::Compression::ZipWrite(archiveHandle, name.c_str(), time, data);
}

Common::OutputStream& SDReportHelper::GetCompleteReportContents(Common::OutputStream& out) {
    if (!reportArchive)
        return out;
    // A ZIP archive's directory is written at its end, on closing, so the archive must be closed
    // before its bytes are read. Members can no longer be added after this, but the contents can
    // be fetched again.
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
    return checksumLine(name, data.length,
                        Common::Compression::GenerateChecksum(static_cast<unsigned char*>(data.data), data.length));
}

} // namespace VEKSDL_PRIVATE
