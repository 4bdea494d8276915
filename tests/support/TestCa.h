#pragma once

#include <memory>
#include <string>

// A certificate authority made by a test with OpenSSL, and the server
// certificates it issues, as PEM files in a folder.
namespace torva::test {

class TestCa {
  public:
    struct Issued {
        std::string certificate;  // PEM: the server's certificate
        std::string key;          // PEM: its private key, unencrypted
    };

    // Makes the authority's key and self-signed certificate in folder, under
    // name + "-ca.pem".
    TestCa(std::string folder, std::string name);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    // The authority's certificate, for a client's CA file.
    const std::string& caFile() const { return caFile_; }

    // A server certificate for the subject alternative names altNames
    // ("IP:127.0.0.1", "DNS:localhost"), valid from now + fromDays to now +
    // toDays, signed by this authority.
    Issued issue(const std::string& fileStem, const std::string& altNames = "IP:127.0.0.1",
                 long fromDays = -1, long toDays = 30);

  private:
    struct Keys;
    std::string folder_;
    std::string name_;
    std::string caFile_;
    std::unique_ptr<Keys> keys_;
    long serial_ = 1;
};

}  // namespace torva::test
