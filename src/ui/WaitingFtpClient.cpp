/*
 * Runs each FTP call of the wrapped client through the worker thread and hands its code back to
 * the caller, who stays in its event loop until the call returns. Every routed call first copies
 * the held settings into the real client and afterwards keeps the client's last report, both on
 * the worker. IsConnected answers false from outside while work is pending; Abort and ClearAbort
 * reach the real client at once.
 */
#include "ui/WaitingFtpClient.h"

#include "ui/WorkerThread.h"

namespace torva::ui {

WaitingFtpClient::WaitingFtpClient(FtpClient& client, WorkerThread& worker)
    : client_(client), worker_(worker) {
    settings_ = client.settings();
}

template <typename Call>
FtpCode WaitingFtpClient::onWorker(Call&& call) {
    FtpCode result = ftp::kOk;
    // The lambda captures result and call by reference; run waits for the work to finish, even
    // when the loop ends early, and throws again whatever the work threw.
    worker_.run([&] {
        client_.settings() = settings_;
        result = call();
        report_ = client_.LastReport();
    });
    return result;
}

bool WaitingFtpClient::IsConnected() const {
    // The real client is the worker's while work is in flight.
    if (!worker_.onWorkerThread() && worker_.pending() > 0) {
        return false;
    }
    return client_.IsConnected();
}

FtpCode WaitingFtpClient::Connect() {
    return onWorker([this] { return client_.Connect(); });
}

FtpCode WaitingFtpClient::Disconnect() {
    return onWorker([this] { return client_.Disconnect(); });
}

FtpCode WaitingFtpClient::UploadFile(const std::string& localPath, const std::string& remotePath) {
    return onWorker([&] { return client_.UploadFile(localPath, remotePath); });
}

FtpCode WaitingFtpClient::DownloadFile(const std::string& localPath,
                                       const std::string& remotePath) {
    return onWorker([&] { return client_.DownloadFile(localPath, remotePath); });
}

FtpCode WaitingFtpClient::DownloadFiles(const std::string& localDirectory,
                                        const std::string& remoteDirectory,
                                        const std::string& mask) {
    return onWorker([&] { return client_.DownloadFiles(localDirectory, remoteDirectory, mask); });
}

FtpCode WaitingFtpClient::ListNames(const std::string& remoteDirectory,
                                    std::vector<std::string>& names) {
    return onWorker([&] { return client_.ListNames(remoteDirectory, names); });
}

void WaitingFtpClient::BeginDownloadBatch() {
    (void)onWorker([this] {
        client_.BeginDownloadBatch();
        return ftp::kOk;
    });
}

FtpCode WaitingFtpClient::CommitDownloadBatch() {
    return onWorker([this] { return client_.CommitDownloadBatch(); });
}

void WaitingFtpClient::Abort() {
    // Called directly, not through run, which would queue it behind the very call it has to stop.
    client_.Abort();
}

void WaitingFtpClient::ClearAbort() {
    client_.ClearAbort();
}

}  // namespace torva::ui
