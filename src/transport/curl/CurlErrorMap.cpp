/*
 * Turns a libcurl result, the last FTP reply code and the call's step into the client's FtpCode.
 * It also judges whether the session survives a failure, and whether a failure may come from a
 * connection the server had already dropped. mapCurlResult checks its rules in a fixed order:
 * first a server that closed the session, then the meanings peculiar to TLS, then the plain table.
 * That table falls back on fromReply for refusals the server explains and on byStep where the step
 * decides. keepsSession and mayBeStaleConnection read the same inputs on their own.
 */
#include "transport/curl/CurlErrorMap.h"

#include <curl/curl.h>

namespace torva {
namespace {

// Any failure carrying this reply is treated as the server closing the session.
constexpr long kReplyServiceClosing = 421;

// Refusals of a command that the server explains by its reply code.
FtpCode fromReply(long reply, FtpCode otherwise) {
    // Only the listed replies change the result; any other gives `otherwise`. Example: 553 gives
    // kInvalidFileName, 550 kRemoteAccessDenied.
    switch (reply) {
        case 421:
            return ftp::kConnectionClosed;
        case 425:
            return ftp::kDataConnectionFailed;
        case 426:
            return ftp::kDataConnectionClosed;
        case 450:
            return ftp::kRemoteFileUnavailable;
        case 452:
            return ftp::kServerStorageFull;
        case 500:
            return ftp::kInvalidCommand;
        case 501:
        case 504:
            return ftp::kInvalidArguments;
        case 502:
            return ftp::kCommandNotImplemented;
        case 503:
            return ftp::kBadSequence;
        case 530:
            return ftp::kNotLoggedIn;
        case 532:
            return ftp::kAccountRequired;
        case 550:
            return ftp::kRemoteAccessDenied;
        case 552:
            return ftp::kStorageExceeded;
        case 553:
            return ftp::kInvalidFileName;
        default:
            return otherwise;
    }
}

// Connect and Protect count as the control connection, and List counts as a download.
FtpCode byStep(FtpStep step, FtpCode connect, FtpCode upload, FtpCode download) {
    switch (step) {
        case FtpStep::Connect:
        case FtpStep::Protect:
            return connect;
        case FtpStep::Upload:
            return upload;
        case FtpStep::Download:
        case FtpStep::List:
            return download;
    }
    return download;
}

// A transfer that broke off on the connection rather than by a time-out or a
// refusal of the server.
bool brokenOff(CURLcode code) {
    // Only these codes let serverClosed turn a failure into kConnectionClosed; a time-out or a
    // refusal keeps its own code even after the server closed.
    switch (code) {
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UPLOAD_FAILED:
            return true;
        default:
            return false;
    }
}

// The failures that only a secure session has, or that mean something else
// there; ftp::kOk when the plain mapping holds.
FtpCode secureFailure(CURLcode code, long ftpReply, FtpStep step) {
    // 522: the data connection's TLS was refused (session reuse required);
    // 536: the protection level is not supported.
    if (ftpReply == 522 || ftpReply == 536) {
        return ftp::kDataConnectionSettings;
    }
    // Every step after the login counts as a transfer, List included.
    const bool transfer = step != FtpStep::Connect && step != FtpStep::Protect;
    switch (code) {
        case CURLE_USE_SSL_FAILED:
            // During Protect the refusal concerns the data connection's protection; at any other
            // step TLS itself was refused.
            return step == FtpStep::Protect ? ftp::kDataConnectionSettings : ftp::kTlsRequired;
        case CURLE_SSL_CONNECT_ERROR:
            // After the login only a data connection shakes hands.
            return transfer ? ftp::kDataConnectionSettings : ftp::kTlsFailed;
        // On a secure session a broken send or receive is put down to TLS, ahead of the plain
        // table's step-based mapping.
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return ftp::kTlsFailed;
        default:
            return ftp::kOk;
    }
}

}  // namespace

FtpCode mapCurlResult(int curlCode, long ftpReply, FtpStep step, bool serverClosed, bool secure) {
    const auto code = static_cast<CURLcode>(curlCode);
    // A 421 reply, or a broken-off transfer from a server that closed, gives kConnectionClosed
    // before any other rule. Example: CURLE_RECV_ERROR with serverClosed gives kConnectionClosed;
    // without it, on a plain Download, it gives kReadFailed.
    if (code != CURLE_OK &&
        (ftpReply == kReplyServiceClosing || (serverClosed && brokenOff(code)))) {
        return ftp::kConnectionClosed;
    }
    // The secure rules run only on failure, so CURLE_OK always reaches the plain table.
    if (code != CURLE_OK && secure) {
        if (const FtpCode c = secureFailure(code, ftpReply, step); c != ftp::kOk) {
            return c;
        }
    }
    switch (code) {
        case CURLE_OK:
            return ftp::kOk;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_FAILED_INIT:
        case CURLE_NOT_BUILT_IN:
            return ftp::kNetworkInit;
        case CURLE_URL_MALFORMAT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
        case CURLE_SETOPT_OPTION_SYNTAX:
            return ftp::kInvalidParameter;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ftp::kProxyFailed;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ftp::kHostNotFound;
        case CURLE_COULDNT_CONNECT:
            return ftp::kConnectFailed;
        case CURLE_NO_CONNECTION_AVAILABLE:
            return ftp::kOpenConnectionFailed;
        case CURLE_INTERFACE_FAILED:
            return ftp::kSocketFailed;
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
            return ftp::kLoginRefused;
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return ftp::kAcceptFailed;
        case CURLE_FTP_PORT_FAILED:
            return ftp::kListenFailed;
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
            // A bad passive reply takes the server's own explanation when fromReply knows the
            // reply; otherwise the data connection failed.
            return fromReply(ftpReply, ftp::kDataConnectionFailed);
        case CURLE_FTP_COULDNT_SET_TYPE:
            return ftp::kInvalidFileType;
        case CURLE_FTP_COULDNT_USE_REST:
        case CURLE_RANGE_ERROR:
        case CURLE_BAD_DOWNLOAD_RESUME:
            return ftp::kRestartFailed;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return ftp::kRemoteFileUnavailable;
        // Example: on Upload, reply 553 gives kInvalidFileName and 550 gives kRemoteAccessDenied;
        // on Download, every reply gives kRemoteFileUnavailable.
        case CURLE_REMOTE_ACCESS_DENIED:
            // A missing directory on the way to the file fails here too.
            return step == FtpStep::Download ? ftp::kRemoteFileUnavailable
                                             : fromReply(ftpReply, ftp::kRemoteAccessDenied);
        // An upload refused after it began; a reply such as 452 or 552 names the storage problem.
        case CURLE_UPLOAD_FAILED:
            return fromReply(ftpReply, ftp::kRemoteAccessDenied);
        case CURLE_REMOTE_DISK_FULL:
            return ftp::kServerStorageFull;
        case CURLE_FILESIZE_EXCEEDED:
            return ftp::kStorageExceeded;
        case CURLE_REMOTE_FILE_EXISTS:
            return ftp::kInvalidFileName;
        case CURLE_FTP_PRET_FAILED:
            return ftp::kCommandNotImplemented;
        case CURLE_QUOTE_ERROR:
            return fromReply(ftpReply, ftp::kInvalidCommand);
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return fromReply(ftpReply, ftp::kUnexpectedReply);
        case CURLE_FTP_BAD_FILE_LIST:
        case CURLE_CHUNK_FAILED:
            return ftp::kBadFileList;
        case CURLE_WRITE_ERROR:
            return ftp::kLocalWriteFailed;
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return ftp::kLocalReadFailed;
        case CURLE_OUT_OF_MEMORY:
            return ftp::kOutOfMemory;
        case CURLE_ABORTED_BY_CALLBACK:
            return ftp::kCancelled;
        case CURLE_RECURSIVE_API_CALL:
            return ftp::kBlocked;
        case CURLE_AGAIN:
            return ftp::kRetry;
        case CURLE_GOT_NOTHING:
            return ftp::kConnectionClosed;
        case CURLE_OPERATION_TIMEDOUT:
            // A time-out gives kServerUnavailable on Connect or Protect, kWriteFailed on Upload,
            // and kReadFailed on Download or List.
            return byStep(step, ftp::kServerUnavailable, ftp::kWriteFailed, ftp::kReadFailed);
        case CURLE_SEND_ERROR:
        case CURLE_SEND_FAIL_REWIND:
            // On a plain session a broken send during any transfer is a write failure, whatever
            // the direction; at Connect or Protect it means the connection closed.
            return byStep(step, ftp::kConnectionClosed, ftp::kWriteFailed, ftp::kWriteFailed);
        case CURLE_RECV_ERROR:
            return byStep(step, ftp::kConnectionClosed, ftp::kReadFailed, ftp::kReadFailed);
        case CURLE_PARTIAL_FILE:
            if (ftpReply == kReplyServiceClosing) {
                return ftp::kConnectionClosed;
            }
            return byStep(step, ftp::kConnectionClosed, ftp::kWriteFailed, ftp::kReadFailed);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return ftp::kTlsFailed;
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
            return ftp::kSecureInterfaceFailed;
        case CURLE_SSL_ENGINE_INITFAILED:
            return ftp::kSecureContextFailed;
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return ftp::kClientCertificateFailed;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return ftp::kServerCertificateInvalid;
        case CURLE_USE_SSL_FAILED:
            return ftp::kTlsRequired;
        default:
            return ftp::kServerUnknownProblem;
    }
}

// Answers whether the control connection still stands after the call; a 421 reply or a closed
// server ends it before the code is looked at.
bool keepsSession(int curlCode, long ftpReply, bool serverClosed) {
    if (ftpReply == kReplyServiceClosing || serverClosed) {
        return false;
    }
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            // A data connection broken off by a server that stayed.
            return true;
        // Success, refusals the server answered, short transfers and local file errors all leave
        // the control connection in use.
        case CURLE_OK:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_UPLOAD_FAILED:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_REMOTE_FILE_EXISTS:
        case CURLE_QUOTE_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return true;
        // Every other code, time-outs and TLS failures included, is taken to have ended the
        // session.
        default:
            return false;
    }
}

// Judges whether a failure could come from a connection the server had already dropped; a 421
// reply always counts.
bool mayBeStaleConnection(int curlCode, long ftpReply) {
    if (ftpReply == kReplyServiceClosing) {
        return true;
    }
    // A server that answered something in this call still holds the session.
    if (ftpReply != 0) {
        return false;
    }
    // With no reply in the call, only silence or a broken connection qualifies. Example: a
    // time-out with reply 0 gives true, while the same time-out after a 550 reply gives false.
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_WEIRD_SERVER_REPLY:
            return true;
        default:
            return false;
    }
}

}  // namespace torva
