#ifndef VEK_REPORTS_LIBRARY_SDREPORTHELPER_H
#define VEK_REPORTS_LIBRARY_SDREPORTHELPER_H

// Runs one report at a time (on the caller's thread or a report thread of
// its own), relays the generator's progress, and packs the report archive
// in memory with its checksum member.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Device.h"
#include "foundation/OutputStream.h"
#include "foundation/Zip.h"
#include "reports/generator/ReportGenerator.h"

namespace VEKSDL_PRIVATE {

extern std::mutex KDXReportStatusMutex;

class SDReportHelper : public KDXStateReporter {
public:
    typedef void (*CompletionCallback)(void*);
    typedef Common::shared_ptr<Core::Device> (*RootSource)();

    explicit SDReportHelper(std::unique_ptr<CReportGenerator> generator = nullptr);
    ~SDReportHelper() override;

    // The tree every run works on.
    void SetRootSource(RootSource source) { m_rootSource = source; }

    void GenerateReport(const std::string& controllerList, bool risReport, bool ssdReport, bool buildArchive,
                        bool runOnThread, CompletionCallback completionCallback, void* callbackContext);
    bool ProgressReportingCallback(int controllersReported, int progressCounter1, int progressCounter2,
                                   const std::string& currentControllerName, int devicesReported, int deviceCount,
                                   const std::string& statusText) override;
    void GetReportStatus(std::string& statusText, std::string& currentControllerName, unsigned& progressCounter1,
                         unsigned& progressCounter2, unsigned& devicesReported, unsigned& deviceCount);
    void CancelReport() { reportContinue = false; }

    // False when the member could not be written.
    bool AddDataStreamToCompleteReport(const std::string& name, long* time,
                                       Common::Compression::_ZipDataStream& data, void* handle);
    // The archive's bytes. Callers make no run at the same time.
    Common::OutputStream& GetCompleteReportContents(Common::OutputStream& out);
    static std::string GetChecksumStringForFileStream(const std::string& name,
                                                      Common::Compression::_ZipDataStream& data);

    // Waits for every report thread still running (process exit); one that
    // calls this itself is left to end on its own.
    void JoinReportThread();

    CReportGenerator& generator() { return *m_generator; }

    std::atomic<bool> reportRunning{false};
    std::atomic<bool> reportGenerated{false};
    std::atomic<bool> reportContinue{true};

private:
    struct ReportThreadArgs;
    struct ArchiveRun;
    static void GenerateReportThreadFunc(ReportThreadArgs* args);
    std::string settleControllerList(const std::string& controllerList);
    bool buildArchive(const std::string& list, bool ssdReport, long reportTime);
    void dropArchive();

    std::unique_ptr<CReportGenerator> m_generator;
    int controllersReported = 0;
    std::string statusText;
    std::string currentControllerName;
    int progressCounter1 = 0;
    int progressCounter2 = 0;
    int devicesReported = 0;
    int deviceCount = 0;
    std::unique_ptr<Common::Compression::_ZipInMemoryFile> reportArchive;
    void* archiveHandle = nullptr;
    bool archiveOpen = false;
    // A request never waits for an earlier run's thread: each is kept with
    // the flag it raises once past its last step, and is joined then.
    struct ReportThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool> > ended;
    };
    void joinEndedThreads();
    std::mutex m_threadsLock;
    std::vector<ReportThread> m_threads;
    RootSource m_rootSource = nullptr;
};

} // namespace VEKSDL_PRIVATE

#endif
