// Explicit FTPS: the client against the test server in TLS mode, with an
// authority the test makes; every refusal of an unverified server and of a
// server without TLS, and a TLS session broken in the middle of a transfer.
#include <gtest/gtest.h>

#include "FtpFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestCa.h"
#include "transport/FtpSession.h"

namespace torva {
namespace {

using test::FtpServer;
using test::readBytes;
using test::TempDir;
using test::TestCa;
using test::writeBytes;

// The service's authority and a certificate it issued for 127.0.0.1.
struct Pki {
    // Members are built in declaration order: the folder first, the authority inside it, then the
    // server certificate the authority issues.
    TempDir dir;
    TestCa ca{dir.path(), "torva"};
    TestCa::Issued server = ca.issue("servidor");
};

// Built once on first use and shared by every test in the process, so one authority signs all
// server certificates and the client trusts its caFile.
Pki& pki() {
    static Pki shared;
    return shared;
}

// Server arguments that enable TLS with the given certificate and key, followed by any extra
// server options.
std::vector<std::string> tlsArgs(const TestCa::Issued& cert, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--tls-cert", cert.certificate, "--tls-key", cert.key};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The fixture's client set for FTPS with the service's authority.
struct SecureFixture : test::FtpFixture {
    // Secure and CaFile are set after the base fixture is built and before any Connect, so each
    // test's first connection already asks for TLS.
    explicit SecureFixture(std::vector<std::string> args = tlsArgs(pki().server),
                           const std::string& mode = "normal")
        : FtpFixture(mode, std::move(args)) {
        client.settings().Secure = true;
        client.settings().CaFile = pki().ca.caFile();
    }
};

TEST(CurlFtpTls, AWholePassAndSearchRunOverTls) {
    // A profile set for active mode connects passively when secure.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        SecureFixture f;
        // PassiveMode takes 1 or 0; both settings must reach the same passive data path.
        f.client.settings().PassiveMode = passive ? 1 : 0;
        const std::string content(100000, 'x');
        writeBytes(f.localFile("m1234001.123"), content);
        writeBytes(f.remoteFile("ENV/m1234001.err"), "respuesta");
        writeBytes(f.remoteFile("ENV/general/aviso.gen"), "aviso");

        ASSERT_EQ(f.client.Connect(), ftp::kOk);
        EXPECT_EQ(f.client.UploadFile(f.localFile("m1234001.123"), "REC/m1234001.123"), ftp::kOk);
        EXPECT_EQ(readBytes(f.remoteFile("REC/m1234001.123")), content);
        EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
        EXPECT_EQ(readBytes(f.localFile("m1234001.err")), "respuesta");
        // A missing file over TLS still gives the plain remote-unavailable code.
        EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234002.err"), "ENV/m1234002.err"),
                  ftp::kRemoteFileUnavailable);
        EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kOk);
        EXPECT_EQ(readBytes(f.localFile("aviso.gen")), "aviso");
        EXPECT_TRUE(f.client.IsConnected());
        // The QUIT goes inside the TLS session and is answered.
        EXPECT_EQ(f.client.Disconnect(), ftp::kOk);
        EXPECT_FALSE(f.client.IsConnected());
        // A fresh Connect after a clean QUIT works over TLS again.
        ASSERT_EQ(f.client.Connect(), ftp::kOk);
        EXPECT_EQ(f.client.DownloadFile(f.localFile("again.err"), "ENV/m1234001.err"), ftp::kOk);
    }
}

TEST(CurlFtpTls, TheStatusLineSaysWhenTheSessionIsSecure) {
    SecureFixture f;
    ConfigRecord config;
    Captions captions;
    test::ScriptedDialogs dialogs;
    // The session wraps the fixture's own client, so ConnectToHost drives the same TLS settings
    // the fixture set.
    FtpSession session{f.client, config, captions, dialogs};
    config.set(slot::kHost, "127.0.0.1");
    config.set(slot::kPort, f.server->portText());
    config.set(slot::kUser, "usuario1234");
    config.set(slot::kPassword, "secreto");
    // These settings turn on Secure with the test authority's CA file, as the check below
    // confirms.
    config.loadSettings({true, pki().ca.caFile()});

    ASSERT_TRUE(ok(ConnectToHost(session)));
    EXPECT_EQ(captions.get(Caption::Evento), "Conexión segura establecida (TLS)... ");
    EXPECT_TRUE(f.client.settings().Secure);
    EXPECT_EQ(DisconnectFromHost(f.client), ftp::kOk);

    // Off again: the plain server of a profile without the setting.
    config.loadSettings({});
    test::FtpFixture plain;
    FtpSession plainSession{plain.client, config, captions, dialogs};
    config.set(slot::kPort, plain.server->portText());
    ASSERT_TRUE(ok(ConnectToHost(plainSession)));
    EXPECT_EQ(captions.get(Caption::Evento), "Conexión Establecida... ");
    EXPECT_FALSE(plain.client.settings().Secure);
    // Neither connect raised a component error dialog.
    EXPECT_TRUE(dialogs.componentErrors.empty());
}

TEST(CurlFtpTls, AServerThatCannotBeVerifiedOrSecuredIsRefusedBeforeTheLogin) {
    Pki& p = pki();
    // A second authority the client does not trust, kept in the same folder.
    TestCa other(p.dir.path(), "otra");
    const TestCa::Issued foreign = other.issue("ajeno");
    const TestCa::Issued wrongName = p.ca.issue("otro-nombre", "DNS:otro.example");
    const TestCa::Issued expired = p.ca.issue("vencido", "IP:127.0.0.1", -30, -1);
    // A path never written, so the CA file cannot be read.
    const std::string unreadable = p.dir.file("no-existe.pem");
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        std::string caFile;
        FtpCode expected;
    };
    // Each case pairs a server setup and a CA file with the code Connect must return; only the
    // last one gets past the login.
    const Case cases[] = {
        {"another authority's certificate", tlsArgs(foreign), p.ca.caFile(),
         ftp::kServerCertificateInvalid},
        {"a certificate for another host name", tlsArgs(wrongName), p.ca.caFile(),
         ftp::kServerCertificateInvalid},
        {"an expired certificate", tlsArgs(expired), p.ca.caFile(), ftp::kServerCertificateInvalid},
        {"the system's store, which does not know the test authority", tlsArgs(p.server), "",
         ftp::kServerCertificateInvalid},
        {"a server without AUTH TLS", {}, p.ca.caFile(), ftp::kTlsRequired},
        {"a CA file that cannot be read", tlsArgs(p.server), unreadable,
         ftp::kClientCertificateFailed},
        {"a server that will not protect the data connections",
         tlsArgs(p.server, {"--refuse-prot"}), p.ca.caFile(), ftp::kDataConnectionSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir logins;
        std::vector<std::string> args = c.serverArgs;
        // The server writes this log only when a login reaches it, so its absence shows no
        // credentials were sent.
        args.insert(args.end(), {"--login-log", logins.file("logins")});
        SecureFixture f(args);
        // An empty CaFile makes the client use the system's store, as the fourth case names.
        f.client.settings().CaFile = c.caFile;
        EXPECT_EQ(f.client.Connect(), c.expected);
        EXPECT_FALSE(f.client.IsConnected());
        // The password never went out in clear: no login took place
        // (but behind the PROT refusal, inside TLS).
        if (c.expected != ftp::kDataConnectionSettings) {
            EXPECT_FALSE(pathExists(logins.file("logins")));
        }
        // After a refused connect the client is not logged in, and an upload fails with that code
        // instead of attempting a transfer.
        EXPECT_EQ(f.client.UploadFile(f.localFile("x"), "REC/x"), ftp::kNotLoggedIn);
    }
}

TEST(CurlFtpTls, ATlsSessionBrokenMidTransferIsReportedAndLeavesNoFile) {
    // The TLS session is broken after 20000 of the file's 200000 bytes.
    SecureFixture f(tlsArgs(pki().server, {"--cut-bytes", "20000"}), "tls-break");
    writeBytes(f.remoteFile("ENV/m1234001.err"), std::string(200000, 'r'));
    writeBytes(f.localFile("m1234001.err"), "anterior");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"),
              ftp::kTlsFailed);
    // The earlier local copy keeps its bytes and no temporary file remains.
    EXPECT_EQ(readBytes(f.localFile("m1234001.err")), "anterior");
    EXPECT_EQ(f.localNames(), (std::vector<std::string>{"m1234001.err"}));
}

}  // namespace
}  // namespace torva
