/*
 * Checks, as tables of cases, how mapCurlResult turns a libcurl result, the server's last reply
 * number and the FTP step into the FtpCode a caller gets. It covers a plain session, a session
 * whose server has left (fourth argument) and a TLS session (fifth argument). It also checks
 * keepsSession and mayBeStaleConnection, which judge whether a failure leaves the login usable or
 * may come from an old connection. Last, it checks that buildFtpUrl escapes path segments and
 * refuses bad hosts and ports.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "transport/curl/CurlErrorMap.h"
#include "transport/curl/FtpUrl.h"
#include "transport/FtpClient.h"

namespace torva {
namespace {

// The same libcurl result can map to different codes depending on step and reply. For example,
// CURLE_OPERATION_TIMEDOUT gives kServerUnavailable at Connect, kWriteFailed on Upload and
// kReadFailed on a Download that got 150. CURLE_REMOTE_ACCESS_DENIED with 550 gives
// kRemoteFileUnavailable on Download but kRemoteAccessDenied on List or Upload.
TEST(CurlErrorMap, FailuresBecomeTheCodesTheOperatorReads) {
    using S = FtpStep;
    // One row holds the libcurl result, the last reply number (0 when there was none), the step in
    // progress and the code expected.
    struct Case {
        CURLcode curl;
        long reply;
        FtpStep step;
        FtpCode code;
    };
    // A reply of 421 wins over the step, as the rows after the inline comment show.
    // CURLE_UPLOAD_FAILED rows are told apart only by reply: 452, 552, 553, 532 and 550 each give
    // their own code.
    const Case cases[] = {
        {CURLE_OK, 226, S::Download, ftp::kOk},
        {CURLE_LOGIN_DENIED, 530, S::Connect, ftp::kLoginRefused},
        {CURLE_FTP_WEIRD_PASS_REPLY, 0, S::Connect, ftp::kLoginRefused},
        {CURLE_COULDNT_RESOLVE_HOST, 0, S::Connect, ftp::kHostNotFound},
        {CURLE_COULDNT_CONNECT, 0, S::Connect, ftp::kConnectFailed},
        {CURLE_COULDNT_CONNECT, 0, S::Download, ftp::kConnectFailed},
        {CURLE_NO_CONNECTION_AVAILABLE, 0, S::Connect, ftp::kOpenConnectionFailed},
        {CURLE_OPERATION_TIMEDOUT, 0, S::Connect, ftp::kServerUnavailable},
        {CURLE_OPERATION_TIMEDOUT, 0, S::Upload, ftp::kWriteFailed},
        {CURLE_OPERATION_TIMEDOUT, 150, S::Download, ftp::kReadFailed},
        {CURLE_GOT_NOTHING, 0, S::Connect, ftp::kConnectionClosed},
        {CURLE_RECV_ERROR, 0, S::Connect, ftp::kConnectionClosed},
        {CURLE_RECV_ERROR, 0, S::List, ftp::kReadFailed},
        {CURLE_SEND_ERROR, 0, S::Upload, ftp::kWriteFailed},
        // A 421 says the server is closing, whatever the step.
        {CURLE_RECV_ERROR, 421, S::Download, ftp::kConnectionClosed},
        {CURLE_FTP_COULDNT_SET_TYPE, 421, S::Download, ftp::kConnectionClosed},
        {CURLE_WEIRD_SERVER_REPLY, 421, S::Download, ftp::kConnectionClosed},
        {CURLE_WEIRD_SERVER_REPLY, 0, S::Connect, ftp::kUnexpectedReply},
        {CURLE_REMOTE_FILE_NOT_FOUND, 550, S::Download, ftp::kRemoteFileUnavailable},
        {CURLE_FTP_COULDNT_RETR_FILE, 450, S::Download, ftp::kRemoteFileUnavailable},
        {CURLE_REMOTE_ACCESS_DENIED, 550, S::Download, ftp::kRemoteFileUnavailable},
        {CURLE_REMOTE_ACCESS_DENIED, 550, S::List, ftp::kRemoteAccessDenied},
        {CURLE_REMOTE_ACCESS_DENIED, 550, S::Upload, ftp::kRemoteAccessDenied},
        {CURLE_UPLOAD_FAILED, 452, S::Upload, ftp::kServerStorageFull},
        {CURLE_UPLOAD_FAILED, 552, S::Upload, ftp::kStorageExceeded},
        {CURLE_UPLOAD_FAILED, 553, S::Upload, ftp::kInvalidFileName},
        {CURLE_UPLOAD_FAILED, 532, S::Upload, ftp::kAccountRequired},
        {CURLE_UPLOAD_FAILED, 550, S::Upload, ftp::kRemoteAccessDenied},
        {CURLE_REMOTE_DISK_FULL, 0, S::Upload, ftp::kServerStorageFull},
        {CURLE_PARTIAL_FILE, 426, S::Download, ftp::kReadFailed},
        {CURLE_PARTIAL_FILE, 0, S::Upload, ftp::kWriteFailed},
        {CURLE_FTP_ACCEPT_TIMEOUT, 0, S::Download, ftp::kAcceptFailed},
        {CURLE_FTP_PORT_FAILED, 0, S::Upload, ftp::kListenFailed},
        {CURLE_FTP_WEIRD_PASV_REPLY, 0, S::Download, ftp::kDataConnectionFailed},
        {CURLE_FTP_WEIRD_PASV_REPLY, 425, S::Download, ftp::kDataConnectionFailed},
        {CURLE_FTP_COULDNT_SET_TYPE, 504, S::Download, ftp::kInvalidFileType},
        {CURLE_QUOTE_ERROR, 502, S::List, ftp::kCommandNotImplemented},
        {CURLE_FTP_BAD_FILE_LIST, 0, S::List, ftp::kBadFileList},
        {CURLE_WRITE_ERROR, 0, S::Download, ftp::kLocalWriteFailed},
        {CURLE_READ_ERROR, 0, S::Upload, ftp::kLocalReadFailed},
        {CURLE_OUT_OF_MEMORY, 0, S::Upload, ftp::kOutOfMemory},
        {CURLE_URL_MALFORMAT, 0, S::Connect, ftp::kInvalidParameter},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, S::Connect, ftp::kNetworkInit},
        {CURLE_ABORTED_BY_CALLBACK, 0, S::Download, ftp::kCancelled},
        {CURLE_USE_SSL_FAILED, 0, S::Connect, ftp::kTlsRequired},
        {CURLE_PEER_FAILED_VERIFICATION, 0, S::Connect, ftp::kServerCertificateInvalid},
        {CURLE_SSL_CONNECT_ERROR, 0, S::Connect, ftp::kTlsFailed},
        {CURLE_COULDNT_RESOLVE_PROXY, 0, S::Connect, ftp::kProxyFailed},
        {CURLE_TOO_MANY_REDIRECTS, 0, S::Connect, ftp::kServerUnknownProblem},
    };
    // EXPECT instead of ASSERT, so every wrong row is reported in one run; curl_easy_strerror
    // names the libcurl result in the message.
    for (const Case& c : cases) {
        EXPECT_EQ(mapCurlResult(c.curl, c.reply, c.step), c.code)
            << curl_easy_strerror(c.curl) << " reply " << c.reply;
    }
}

// With the fourth argument true, a transfer that breaks off becomes kConnectionClosed instead of a
// read or write failure. For example, CURLE_RECV_ERROR with 150 on Download gives
// kConnectionClosed here, while the plain session in the first table gives kReadFailed for
// CURLE_RECV_ERROR on List.
TEST(CurlErrorMap, ATransferBrokenOffByAServerThatLeftIsAClosedConnection) {
    using S = FtpStep;
    struct Case {
        CURLcode curl;
        long reply;
        FtpStep step;
        FtpCode code;
    };
    const Case cases[] = {
        {CURLE_PARTIAL_FILE, 150, S::Download, ftp::kConnectionClosed},
        {CURLE_RECV_ERROR, 150, S::Download, ftp::kConnectionClosed},
        {CURLE_SEND_ERROR, 150, S::Upload, ftp::kConnectionClosed},
        {CURLE_UPLOAD_FAILED, 150, S::Upload, ftp::kConnectionClosed},
        {CURLE_GOT_NOTHING, 0, S::List, ftp::kConnectionClosed},
        // Time-outs and refusals keep their own codes.
        {CURLE_OPERATION_TIMEDOUT, 150, S::Download, ftp::kReadFailed},
        {CURLE_REMOTE_FILE_NOT_FOUND, 550, S::Download, ftp::kRemoteFileUnavailable},
        {CURLE_WRITE_ERROR, 150, S::Download, ftp::kLocalWriteFailed},
    };
    // Only this call passes true as the fourth argument; the rows' expectations depend on it.
    for (const Case& c : cases) {
        EXPECT_EQ(mapCurlResult(c.curl, c.reply, c.step, true), c.code)
            << curl_easy_strerror(c.curl) << " reply " << c.reply;
    }
}

// With the fifth argument true, the session is TLS. Refusals of PROT at the Protect step (534,
// 536) and a 522 become kDataConnectionSettings. A send or receive error after 150 becomes
// kTlsFailed, where a plain session gives kReadFailed.
TEST(CurlErrorMap, ASecureSessionNamesItsTlsFailures) {
    using S = FtpStep;
    struct Case {
        CURLcode curl;
        long reply;
        FtpStep step;
        FtpCode code;
    };
    const Case cases[] = {
        {CURLE_USE_SSL_FAILED, 500, S::Connect, ftp::kTlsRequired},
        {CURLE_USE_SSL_FAILED, 536, S::Protect, ftp::kDataConnectionSettings},
        {CURLE_USE_SSL_FAILED, 534, S::Protect, ftp::kDataConnectionSettings},
        {CURLE_SSL_CONNECT_ERROR, 0, S::Connect, ftp::kTlsFailed},
        // After the login only a data connection shakes hands.
        {CURLE_SSL_CONNECT_ERROR, 150, S::Download, ftp::kDataConnectionSettings},
        {CURLE_FTP_WEIRD_PASV_REPLY, 522, S::Upload, ftp::kDataConnectionSettings},
        {CURLE_RECV_ERROR, 150, S::Download, ftp::kTlsFailed},
        {CURLE_SEND_ERROR, 150, S::Upload, ftp::kTlsFailed},
        {CURLE_PEER_FAILED_VERIFICATION, 0, S::Connect, ftp::kServerCertificateInvalid},
        {CURLE_SSL_CACERT_BADFILE, 0, S::Connect, ftp::kClientCertificateFailed},
        // What is no TLS matter keeps its code.
        {CURLE_REMOTE_FILE_NOT_FOUND, 550, S::Download, ftp::kRemoteFileUnavailable},
        {CURLE_LOGIN_DENIED, 530, S::Connect, ftp::kLoginRefused},
        {CURLE_RECV_ERROR, 421, S::Download, ftp::kConnectionClosed},
    };
    // false keeps the server-left rule off, so only the TLS rule shapes these rows.
    for (const Case& c : cases) {
        EXPECT_EQ(mapCurlResult(c.curl, c.reply, c.step, false, true), c.code)
            << curl_easy_strerror(c.curl) << " reply " << c.reply;
    }
    // A plain session's broken transfer stays a read failure.
    EXPECT_EQ(mapCurlResult(CURLE_RECV_ERROR, 150, S::Download), ftp::kReadFailed);
}

// keepsSession is true where the failure concerns one file (550, 553, a local write error, a 426
// partial file). It is false where the connection itself is in doubt (421, a time-out, no
// connection, an abort even after 226).
TEST(CurlErrorMap, AFileErrorKeepsTheSessionAConnectionErrorEndsIt) {
    EXPECT_TRUE(keepsSession(CURLE_REMOTE_FILE_NOT_FOUND, 550));
    EXPECT_TRUE(keepsSession(CURLE_UPLOAD_FAILED, 553));
    EXPECT_TRUE(keepsSession(CURLE_WRITE_ERROR, 0));
    EXPECT_FALSE(keepsSession(CURLE_UPLOAD_FAILED, 421));
    EXPECT_FALSE(keepsSession(CURLE_OPERATION_TIMEDOUT, 0));
    EXPECT_FALSE(keepsSession(CURLE_COULDNT_CONNECT, 0));
    EXPECT_FALSE(keepsSession(CURLE_ABORTED_BY_CALLBACK, 226));
    EXPECT_TRUE(keepsSession(CURLE_PARTIAL_FILE, 426));
    // The same result and reply flip to false once the third argument says the server has left.
    EXPECT_TRUE(keepsSession(CURLE_SEND_ERROR, 125));
    EXPECT_FALSE(keepsSession(CURLE_SEND_ERROR, 125, true));
    EXPECT_FALSE(keepsSession(CURLE_PARTIAL_FILE, 150, true));

    // mayBeStaleConnection is true for failures an old connection can cause before any transfer
    // starts: a time-out or receive error with no reply, or a 421. It is false once a transfer
    // started (150) or the server plainly refused (550, 530).
    EXPECT_TRUE(mayBeStaleConnection(CURLE_OPERATION_TIMEDOUT, 0));
    EXPECT_TRUE(mayBeStaleConnection(CURLE_FTP_COULDNT_RETR_FILE, 421));
    EXPECT_TRUE(mayBeStaleConnection(CURLE_RECV_ERROR, 0));
    EXPECT_FALSE(mayBeStaleConnection(CURLE_OPERATION_TIMEDOUT, 150));  // stalled transfer
    EXPECT_FALSE(mayBeStaleConnection(CURLE_REMOTE_FILE_NOT_FOUND, 550));
    EXPECT_FALSE(mayBeStaleConnection(CURLE_LOGIN_DENIED, 530));
}

TEST(FtpUrl, SegmentsAreEscapedAndBadSettingsRefused) {
    FtpSettings s;
    s.ServerHost = "127.0.0.1";
    s.ServerPort = "2121";
    std::string url;
    ASSERT_EQ(buildFtpUrl(s, "", url), ftp::kOk);
    EXPECT_EQ(url, "ftp://127.0.0.1:2121/");
    ASSERT_EQ(buildFtpUrl(s, "ENV/m1234001.err", url), ftp::kOk);
    EXPECT_EQ(url, "ftp://127.0.0.1:2121/ENV/m1234001.err");
    ASSERT_EQ(buildFtpUrl(s, "ENV/general/", url), ftp::kOk);
    EXPECT_EQ(url, "ftp://127.0.0.1:2121/ENV/general/");
    // Space, ';', '=', '?', '#' and '%' each become their %XX form; '/' between segments stays.
    ASSERT_EQ(buildFtpUrl(s, "REC/a b;type=a?x#y%", url), ftp::kOk);
    EXPECT_EQ(url, "ftp://127.0.0.1:2121/REC/a%20b%3Btype%3Da%3Fx%23y%25");
    // A ".." segment is refused as a file name, so a path cannot leave its folder.
    EXPECT_EQ(buildFtpUrl(s, "ENV/../odbc0.reg", url), ftp::kInvalidFileName);

    // An IPv6 literal is put in brackets so its colons are not read as the port separator.
    s.ServerHost = "::1";
    ASSERT_EQ(buildFtpUrl(s, "", url), ftp::kOk);
    EXPECT_EQ(url, "ftp://[::1]:2121/");

    // Empty hosts and hosts with parentheses, spaces, '@' or '/' are refused before any
    // connection, with kHostNotFound.
    for (const char* host : {"", "Host(0)", "a b", "evil@127.0.0.1", "h/x"}) {
        s.ServerHost = host;
        EXPECT_EQ(buildFtpUrl(s, "", url), ftp::kHostNotFound) << host;
    }
    s.ServerHost = "127.0.0.1";
    // Ports must be all digits and lie from 1 to 65535: "0" and "70000" fail just as "abc" and
    // "21x" do.
    for (const char* port : {"", "abc", "0", "70000", "21x"}) {
        s.ServerPort = port;
        EXPECT_EQ(buildFtpUrl(s, "", url), ftp::kInvalidParameter) << port;
    }
}

}  // namespace
}  // namespace torva
