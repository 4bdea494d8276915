// Explicit FTPS against vsftpd with ssl_enable and require_ssl_reuse: the
// data connections must resume the control connection's TLS session.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "FtpFixture.h"
#include "support/TestCa.h"

// The process environment, passed unchanged to vsftpd by posix_spawn.
extern char** environ;

namespace torva {
namespace {

using test::readBytes;
using test::TempDir;
using test::TestCa;
using test::writeBytes;

// Fixed location of the binary; the server skips the test when it is not executable there.
constexpr const char* kVsftpd = "/usr/sbin/vsftpd";

// A port nobody listens on now.
int freePort() {
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname reads
    // back; the socket is closed so vsftpd can bind that port itself.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), size);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    close(s);
    return ntohs(a.sin_port);
}

// True once a TCP connect to the port on loopback succeeds; the constructor uses it to wait for
// vsftpd to listen.
bool accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// vsftpd in the foreground on 127.0.0.1, anonymous users only, TLS required
// for logins and data, chrooted into root: it needs root and the "ftp" user
// of Debian's package.
class Vsftpd {
  public:
    // Any unmet need sets why_ and returns with pid_ at 0, so the destructor kills nothing and the
    // test skips with that reason.
    Vsftpd(const std::string& folder, const std::string& root, const TestCa::Issued& cert) {
        const passwd* ftp = getpwnam("ftp");
        if (access(kVsftpd, X_OK) != 0) {
            why_ = "vsftpd is not installed";
            return;
        }
        if (geteuid() != 0 || !ftp) {
            why_ = "vsftpd's chroot needs root and the ftp user";
            return;
        }
        // An empty folder for vsftpd's secure_chroot_dir setting.
        const std::string empty = folder + "/empty";
        makeDirectory(empty);
        // The root is left without write permission for group or others, while the served folders
        // below are handed to the ftp user.
        chmod(root.c_str(), 0755);
        for (const char* dir : {"REC", "ENV", "ENV/general"}) {
            const std::string path = root + "/" + dir;
            makeDirectory(path);
            // Owned by the ftp user so anonymous uploads into them can be written.
            if (chown(path.c_str(), ftp->pw_uid, ftp->pw_gid) != 0) {
                why_ = "cannot give the served folders to the ftp user";
                return;
            }
        }
        port_ = freePort();
        const std::string config = folder + "/vsftpd.conf";
        writeBytes(config,
                   "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
                   "listen_port=" +
                       std::to_string(port_) +
                       "\nbackground=NO\n"
                       "anonymous_enable=YES\nlocal_enable=NO\nftp_username=ftp\n"
                       "anon_root=" +
                       root +
                       "\nno_anon_password=YES\nwrite_enable=YES\n"
                       "anon_upload_enable=YES\nanon_other_write_enable=YES\n"
                       "anon_world_readable_only=NO\nanon_umask=022\n"
                       "pasv_enable=YES\npasv_address=127.0.0.1\nport_enable=YES\n"
                       "connect_from_port_20=NO\n"
                       "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                       "force_anon_data_ssl=YES\nrequire_ssl_reuse=YES\n"
                       "ssl_tlsv1=NO\nssl_sslv2=NO\nssl_sslv3=NO\nssl_ciphers=HIGH\n"
                       "rsa_cert_file=" +
                       cert.certificate + "\nrsa_private_key_file=" + cert.key +
                       "\nsecure_chroot_dir=" + empty +
                       "\nseccomp_sandbox=NO\nxferlog_enable=NO\n"
                       "vsftpd_log_file=" +
                       folder + "/vsftpd.log\n");
        // vsftpd gets the config file's path as its only argument.
        char* argv[] = {const_cast<char*>(kVsftpd), const_cast<char*>(config.c_str()), nullptr};
        if (posix_spawn(&pid_, kVsftpd, nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            why_ = "vsftpd could not be started";
            return;
        }
        // Ready once it accepts connections; gone if it refused its settings.
        while (!accepts(port_)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                why_ = "vsftpd ended at start (" + std::to_string(status) + ")";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // SIGTERM, then a blocking waitpid so the child is reaped before the folders it uses are
    // removed.
    ~Vsftpd() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Not copyable, so one owner ends the server process.
    Vsftpd(const Vsftpd&) = delete;
    Vsftpd& operator=(const Vsftpd&) = delete;

    // Empty when it runs; else why not.
    const std::string& whyNot() const { return why_; }
    int port() const { return port_; }

  private:
    pid_t pid_ = 0;
    int port_ = 0;
    std::string why_;
};

TEST(CurlFtpVsftpd, AWholePassRunsOverTlsWithTheSessionReusedOnTheDataConnections) {
    TempDir dir;
    TempDir root;
    TempDir local;
    TestCa ca(dir.path(), "vsftpd");
    const TestCa::Issued cert = ca.issue("vsftpd");
    // Skips instead of failing when vsftpd cannot run here.
    Vsftpd server(dir.path(), root.path(), cert);
    if (!server.whyNot().empty()) {
        GTEST_SKIP() << server.whyNot();
    }
    writeBytes(root.path() + "/ENV/m1234001.err", "respuesta");
    writeBytes(root.path() + "/ENV/general/aviso.gen", "aviso");
    const std::string content(300000, 'v');
    writeBytes(local.file("m1234001.123"), content);

    // A profile set for active mode connects passively when secure.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        CurlFtpClient client;
        FtpSettings& s = client.settings();
        s.ServerHost = "127.0.0.1";
        s.ServerPort = std::to_string(server.port());
        s.UserName = "anonymous";
        s.UserPassword = "torva@127.0.0.1";
        s.PassiveMode = passive ? 1 : 0;
        s.Secure = true;
        s.CaFile = ca.caFile();
        ASSERT_EQ(client.Connect(), ftp::kOk);
        // Each mode uploads to its own name, so the check reads the file this pass wrote.
        const std::string name = passive ? "m1234001.123" : "m1234002.123";
        EXPECT_EQ(client.UploadFile(local.file("m1234001.123"), "REC/" + name), ftp::kOk);
        EXPECT_EQ(readBytes(root.path() + "/REC/" + name), content);
        EXPECT_EQ(client.DownloadFile(local.file("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
        EXPECT_EQ(readBytes(local.file("m1234001.err")), "respuesta");
        EXPECT_EQ(client.DownloadFile(local.file("x.err"), "ENV/x.err"),
                  ftp::kRemoteFileUnavailable);
        EXPECT_EQ(client.DownloadFiles(local.path(), "ENV/general", "*.*"), ftp::kOk);
        EXPECT_EQ(readBytes(local.file("aviso.gen")), "aviso");
        EXPECT_EQ(client.Disconnect(), ftp::kOk);
    }

    // The same server through the system's store, which does not know the authority.
    CurlFtpClient client;
    client.settings().ServerHost = "127.0.0.1";
    client.settings().ServerPort = std::to_string(server.port());
    client.settings().UserName = "anonymous";
    client.settings().Secure = true;
    // No CaFile means the system's store, which does not hold the test authority, so the
    // certificate is refused.
    EXPECT_EQ(client.Connect(), ftp::kServerCertificateInvalid);
}

}  // namespace
}  // namespace torva
#endif
