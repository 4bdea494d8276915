#pragma once

#include "transport/FtpClient.h"

namespace torva::ui {

class WorkerThread;

// The window's FTP client: each call of the real client runs on the worker
// thread while the window goes on; a call made from work already on the
// worker (a file's whole step) runs there at once. Abort reaches the real
// client directly, from any thread.
class WaitingFtpClient final : public FtpClient {
  public:
    WaitingFtpClient(FtpClient& client, WorkerThread& worker);

    bool IsConnected() const override;
    FtpCode Connect() override;
    FtpCode Disconnect() override;
    FtpCode UploadFile(const std::string& localPath, const std::string& remotePath) override;
    FtpCode DownloadFile(const std::string& localPath, const std::string& remotePath) override;
    FtpCode DownloadFiles(const std::string& localDirectory, const std::string& remoteDirectory,
                          const std::string& mask) override;
    FtpCode ListNames(const std::string& remoteDirectory, std::vector<std::string>& names) override;
    void BeginDownloadBatch() override;
    FtpCode CommitDownloadBatch() override;
    void Abort() override;
    void ClearAbort() override;

  private:
    template <typename Call>
    FtpCode onWorker(Call&& call);

    FtpClient& client_;
    WorkerThread& worker_;
};

}  // namespace torva::ui
