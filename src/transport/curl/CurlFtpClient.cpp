#include "transport/curl/CurlFtpClient.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <new>
#include <string_view>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/net/Socket.h"
#include "transport/curl/ControlSocket.h"
#include "transport/curl/FtpUrl.h"

namespace torva {
namespace {

// Longest single wait on the multi handle. libcurl 7.88 may wait a whole
// second with a reply already read and no socket left to wake it; a short
// bound turns that second into a few milliseconds.
constexpr int kPollSliceMs = 5;

// libcurl's global state, set up once for the program.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void initGlobal() {
    static CurlGlobal global;
}

// The client answers with codes only: nothing thrown leaves it.
template <typename F>
FtpCode guarded(F&& call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ftp::kOutOfMemory;
    } catch (const std::exception&) {
        return ftp::kServerUnknownProblem;
    }
}

bool isReadableFile(const std::string& path) {
    if (!isRegularFile(path)) {
        return false;
    }
    std::ifstream in(toFsPath(path), std::ios::binary);
    return in.good();
}

// Header lines of a size query would otherwise go to standard output.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// How long a closing control connection is watched for the server's end.
constexpr std::chrono::milliseconds kCloseWatch{50};

bool brokenTransfer(int result) {
    switch (static_cast<CURLcode>(result)) {
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_UPLOAD_FAILED:
            return true;
        default:
            return false;
    }
}

// Explicit FTPS: AUTH TLS or nothing, every data connection protected,
// TLS 1.2 at least, the certificate and the host name verified. The data
// connections resume the control connection's TLS session (libcurl's
// session cache), as servers that require it expect.
void applySecurity(CURL* h, const FtpSettings& s) {
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(h, CURLOPT_FTP_SSL_CCC, static_cast<long>(CURLFTPSSL_CCC_NONE));
    // TLS 1.2 exactly (the maximum in the upper half, as
    // CURL_SSLVERSION_MAX_TLSv1_2 is): with TLS 1.3 the session tickets
    // that servers send on every data connection race libcurl 7.88's reads
    // and closes, and vsftpd loses transfers.
    const long tls12 = CURL_SSLVERSION_TLSv1_2;
    curl_easy_setopt(h, CURLOPT_SSLVERSION, tls12 | (tls12 << 16));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 1L);
    if (!s.CaFile.empty()) {
        // The service's own authority, alone.
        curl_easy_setopt(h, CURLOPT_CAINFO, s.CaFile.c_str());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    } else {
#ifdef _WIN32
        // OpenSSL on Windows has no store of its own: the system's.
        curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
    }
}

// The verb of each command libcurl sends while logging in, so that a refused
// PROT can be told from a refused AUTH. Only the verb is kept: PASS's
// argument never leaves libcurl.
int noteCommand(CURL*, curl_infotype type, char* data, std::size_t size, void* last) {
    if (type == CURLINFO_HEADER_OUT && size > 0) {
        const std::string_view line(data, size);
        *static_cast<std::string*>(last) = std::string(line.substr(0, line.find_first_of(" \r")));
    }
    return 0;
}

// The server's replies as libcurl reads them: true once one says 221, the
// end of the session that QUIT asked for.
std::size_t noteGoodbye(char* data, std::size_t size, std::size_t count, void* answered) {
    const std::string_view line(data, size * count);
    if (line.starts_with("221")) {
        *static_cast<bool*>(answered) = true;
    }
    return size * count;
}

void applySettings(CURL* h, const FtpSettings& s, bool fresh, long timeLeftMs) {
    const FtpTimeouts& t = s.timeouts;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(h, CURLOPT_USERNAME, s.UserName.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, s.UserPassword.c_str());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeLeftMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, t.connect);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, t.response);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, std::max(t.stallFloor, 1L));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, t.stall);
    curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, t.accept * 1000L);
    curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // libcurl 7.88 makes no TLS handshake on a data connection the server
    // opened (active mode): a secure session always connects passively.
    curl_easy_setopt(h, CURLOPT_FTPPORT, s.PassiveMode == 0 && !s.Secure ? "-" : nullptr);
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
    if (s.Secure) {
        applySecurity(h, s);
    }
}

}  // namespace

CurlFtpClient::CurlFtpClient() : random_(std::random_device{}()) {
    initGlobal();
}

CurlFtpClient::~CurlFtpClient() {
    deadline_ = Clock::now() + std::chrono::seconds(session_.timeouts.quit);
    (void)quit();  // closed either way
    dropSession();
    for (const Staged& s : staged_) {
        (void)removeFile(s.temporary);  // never committed: the targets stay as they were
    }
}

void CurlFtpClient::beginCall() {
    report_ = {};
    cancelled_ = false;
    deadline_ = Clock::now() + std::chrono::seconds(session_.timeouts.call);
}

template <typename Body>
FtpCode CurlFtpClient::networkCall(Body&& body) {
    return guarded([&]() -> FtpCode {
        beginCall();
        if (aborted_) {
            dropSession();  // closed without a word to the server
            return ftp::kCancelled;
        }
        const FtpCode code = body();
        if (cancelled_) {
            dropSession();
            return ftp::kCancelled;
        }
        return code;
    });
}

void CurlFtpClient::Abort() {
    aborted_ = true;
    // libcurl waits for some replies inside one call, out of reach of the
    // progress callback for up to a second: the shut connection ends them.
    const std::lock_guard<std::mutex> lock(controlMutex_);
    shutDownControl(control_);
}

void CurlFtpClient::ClearAbort() {
    aborted_ = false;
}

void CurlFtpClient::setControl(curl_socket_t socket) {
    const std::lock_guard<std::mutex> lock(controlMutex_);
    control_ = socket;
}

bool CurlFtpClient::IsConnected() const {
    return connected_ && !serverClosedControl(control_);
}

void CurlFtpClient::dropSession() {
    // What libcurl would still send or await on the connection fails at once.
    shutDownControl(control_);
    setControl(CURL_SOCKET_BAD);
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    if (handle_) {
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
    }
    connected_ = false;
    listed_.clear();
    swept_.clear();
}

FtpCode CurlFtpClient::quit() {
    if (aborted_ || !connected_ || control_ == CURL_SOCKET_BAD || serverClosedControl(control_)) {
        return ftp::kOk;
    }
    const auto bound = std::min<Clock::duration>(
        std::chrono::seconds(session_.timeouts.quit),
        std::max<Clock::duration>(deadline_ - Clock::now(), Clock::duration{}));
    if (session_.Secure) {
        return secureQuit(bound);
    }
    const FtpCode code =
        quitControl(control_, std::chrono::duration_cast<std::chrono::milliseconds>(bound));
    // Abort shuts the connection: the wait for the reply ended with it.
    cancelled_ = cancelled_ || aborted_;
    return code;
}

FtpCode CurlFtpClient::secureQuit(Clock::duration bound) {
    // Inside the TLS session only libcurl can speak: QUIT as a command of
    // its own, within the bound.
    std::string url;
    if (buildFtpUrl(session_, "", url) != ftp::kOk) {
        return ftp::kInvalidParameter;
    }
    curl_slist* commands = curl_slist_append(nullptr, "QUIT");
    if (!commands) {
        return ftp::kOutOfMemory;
    }
    const auto callDeadline = deadline_;
    deadline_ = Clock::now() + bound;
    bool answered = false;
    const Attempt a = perform(url, [&](CURL* h) {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(h, CURLOPT_QUOTE, commands);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, noteGoodbye);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &answered);
    });
    deadline_ = callDeadline;
    curl_slist_free_all(commands);
    if (cancelled_ || aborted_) {
        cancelled_ = true;
        return ftp::kCancelled;
    }
    // libcurl goes on after the 221 and finds the connection closed.
    if (a.result == CURLE_OK || answered) {
        return ftp::kOk;
    }
    if (a.result == CURLE_OPERATION_TIMEDOUT) {
        return ftp::kServerUnavailable;
    }
    return a.reply != 0 && a.reply / 100 != 2 ? ftp::kUnexpectedReply : ftp::kConnectionClosed;
}

int CurlFtpClient::onSocketOpened(void* self, curl_socket_t socket, curlsocktype) {
    auto* client = static_cast<CurlFtpClient*>(self);
    if (client->aborted_) {
        return CURL_SOCKOPT_ERROR;
    }
    // The first socket of a new connection is its control connection.
    if (client->running_ && client->control_ == CURL_SOCKET_BAD) {
        client->setControl(socket);
    }
    return CURL_SOCKOPT_OK;
}

int CurlFtpClient::onSocketClosing(void* self, curl_socket_t socket) {
    auto* client = static_cast<CurlFtpClient*>(self);
    if (socket == client->control_) {
        if (client->running_ && !client->aborted_ && serverLeftControl(socket, kCloseWatch)) {
            client->serverClosed_ = true;
        }
        client->setControl(CURL_SOCKET_BAD);
    }
    closeSocket(socket);
    return 0;
}

int CurlFtpClient::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlFtpClient*>(self)->aborted_ ? 1 : 0;
}

int CurlFtpClient::run() {
    if (curl_multi_add_handle(multi_, handle_) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    running_ = true;
    serverClosed_ = false;
    int result = CURLE_OK;
    for (int running = 1; running > 0;) {
        if (aborted_) {
            // Removing the handle below ends the transfer and its connection.
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0) {
            break;
        }
        long wait = -1;
        curl_multi_timeout(multi_, &wait);
        const int slice = wait < 0 || wait > kPollSliceMs ? kPollSliceMs : static_cast<int>(wait);
        if (curl_multi_poll(multi_, nullptr, 0, slice, nullptr) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
    }
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle_) {
            result = message->data.result;
        }
    }
    // The control connection libcurl keeps for the next call, if any.
    curl_socket_t control = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &control) != CURLE_OK) {
        control = CURL_SOCKET_BAD;
    }
    setControl(control);
    running_ = false;
    curl_multi_remove_handle(multi_, handle_);
    return result;
}

CurlFtpClient::Attempt CurlFtpClient::perform(const std::string& url, const Configure& configure) {
    Attempt a;
    if (aborted_) {
        cancelled_ = true;
        a.result = CURLE_ABORTED_BY_CALLBACK;
        return a;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) {
        a.result = CURLE_OPERATION_TIMEDOUT;
        return a;
    }
    curl_easy_reset(handle_);
    applySettings(handle_, session_, freshConnection_, static_cast<long>(left.count()));
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    configure(handle_);
    if (freshConnection_) {
        setControl(CURL_SOCKET_BAD);
    }
    curl_easy_setopt(handle_, CURLOPT_SOCKOPTFUNCTION, onSocketOpened);
    curl_easy_setopt(handle_, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(handle_, CURLOPT_CLOSESOCKETFUNCTION, onSocketClosing);
    curl_easy_setopt(handle_, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
    a.result = run();
    if (a.result != CURLE_OK && aborted_) {
        // However libcurl saw it end (the shut connection, the callback).
        cancelled_ = true;
        a.result = CURLE_ABORTED_BY_CALLBACK;
    }
    a.serverClosed = serverClosed_;
    // A connection libcurl kept after a broken transfer may be one the server left.
    if (!a.serverClosed && brokenTransfer(a.result) && control_ != CURL_SOCKET_BAD) {
        a.serverClosed = serverLeftControl(control_, kCloseWatch);
    }
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &a.reply);
    long connects = 0;
    curl_easy_getinfo(handle_, CURLINFO_NUM_CONNECTS, &connects);
    a.reused = connects == 0 && !freshConnection_;
    freshConnection_ = false;
    return a;
}

bool CurlFtpClient::retryable(const Attempt& a, int tries) const {
    return tries == 0 && !aborted_ && a.reused && mayBeStaleConnection(a.result, a.reply) &&
           Clock::now() < deadline_;
}

FtpCode CurlFtpClient::failure(const Attempt& a, FtpStep step) {
    const FtpCode code = mapCurlResult(a.result, a.reply, step, a.serverClosed, session_.Secure);
    if (!keepsSession(a.result, a.reply, a.serverClosed) || code == ftp::kConnectionClosed) {
        dropSession();
    }
    return code;
}

FtpCode CurlFtpClient::Connect() {
    return networkCall([this]() -> FtpCode {
        // Always a new login, with the settings as they are now; the old
        // session is closed whatever its QUIT answers.
        (void)quit();
        dropSession();
        session_ = settings_;
        beginCall();
        std::string url;
        if (const FtpCode c = buildFtpUrl(session_, "", url); c != ftp::kOk) {
            return c;
        }
        if (session_.Secure && !session_.CaFile.empty() && !isReadableFile(session_.CaFile)) {
            return ftp::kClientCertificateFailed;
        }
        multi_ = curl_multi_init();
        handle_ = curl_easy_init();
        if (!multi_ || !handle_) {
            dropSession();
            return ftp::kNetworkInit;
        }
        // USER, PASS and PWD on the login directory (after AUTH TLS, PBSZ
        // and PROT when secure); no transfer.
        std::string lastCommand;
        const Attempt a = perform(url, [&](CURL* h) {
            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
            if (session_.Secure) {
                curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, noteCommand);
                curl_easy_setopt(h, CURLOPT_DEBUGDATA, &lastCommand);
                curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
            }
        });
        if (a.result != CURLE_OK) {
            dropSession();
            const bool protect = lastCommand == "PBSZ" || lastCommand == "PROT";
            return mapCurlResult(a.result, a.reply, protect ? FtpStep::Protect : FtpStep::Connect,
                                 false, session_.Secure);
        }
        connected_ = true;
        return ftp::kOk;
    });
}

FtpCode CurlFtpClient::Disconnect() {
    return networkCall([this]() -> FtpCode {
        const FtpCode code = quit();
        dropSession();
        return code;
    });
}

FtpCode CurlFtpClient::UploadFile(const std::string& localPath, const std::string& remotePath) {
    return networkCall(
        [&] { return connected_ ? upload(localPath, remotePath) : ftp::kNotLoggedIn; });
}

FtpCode CurlFtpClient::DownloadFile(const std::string& localPath, const std::string& remotePath) {
    return networkCall(
        [&] { return connected_ ? download(localPath, remotePath) : ftp::kNotLoggedIn; });
}

FtpCode CurlFtpClient::DownloadFiles(const std::string& localDirectory,
                                     const std::string& remoteDirectory, const std::string& mask) {
    return networkCall([&] {
        return connected_ ? downloadAll(localDirectory, remoteDirectory, mask) : ftp::kNotLoggedIn;
    });
}

FtpCode CurlFtpClient::ListNames(const std::string& remoteDirectory,
                                 std::vector<std::string>& names) {
    names.clear();
    return networkCall(
        [&] { return connected_ ? listNames(remoteDirectory, names) : ftp::kNotLoggedIn; });
}

void CurlFtpClient::BeginDownloadBatch() {
    batching_ = true;
}

FtpCode CurlFtpClient::CommitDownloadBatch() {
    return guarded([this] {
        report_ = {};
        batching_ = false;
        const std::vector<Staged> staged = std::exchange(staged_, {});
        // The batch is forced to the disk at once, away from the transfers
        // (starting each file's write-back as it arrived cost every
        // transfer a trip to the disk), then each file replaces its target.
        std::vector<std::string> temporaries;
        temporaries.reserve(staged.size());
        for (const Staged& s : staged) {
            temporaries.push_back(s.temporary);
        }
        const std::vector<std::error_code> flushed = flushFiles(temporaries);
        FtpCode first = ftp::kOk;
        for (std::size_t i = 0; i < staged.size(); ++i) {
            const Staged& s = staged[i];
            if (!flushed[i] && !moveFileReplace(s.temporary, s.target)) {
                continue;
            }
            (void)removeFile(s.temporary);  // the target stays as it was
            report_.failedFiles.push_back({s.target, ftp::kLocalWriteFailed});
            first = ftp::kLocalWriteFailed;
        }
        for (const std::string& directory : std::exchange(sweepAfterBatch_, {})) {
            sweepLeftovers(directory);
        }
        return first;
    });
}

}  // namespace torva
