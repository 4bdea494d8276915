#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "signing/openssl/Signature.h"
#include "signing/openssl/SignedWrite.h"
#include "signing/SignedFileScan.h"
#include "signing/SigningCodes.h"

namespace torva::ossl {

// The content a signature covers, taken once in pieces: its scan, its digest,
// and what is written to put it on disk signed. Content read from the file
// itself needs only its closing records added at the end. Content prepared
// for the file (its line repair) is compared with the file's bytes as it
// comes: only its end from the first byte that differs is kept, to replace
// the file's end in place; an end too long for that (platform/TailRewrite.h)
// turns into a copy of the whole content, renamed over the file.
class SigningContent {
  public:
    enum class Source { File, Prepared };

    // The file at path as it is now, before its bytes are read.
    SigningContent(std::string path, Source source, std::size_t maxCurps);
    ~SigningContent();
    SigningContent(const SigningContent&) = delete;
    SigningContent& operator=(const SigningContent&) = delete;

    // The next bytes: always scanned; false once the digest, the comparison
    // or the copy failed, and the content can no longer be written.
    bool add(std::string_view bytes);
    // The end of the content; false when it cannot be written.
    bool finish();

    const std::string& path() const { return path_; }
    const EscaneoArchivo& scan() const { return scan_; }
    bool ok() const { return ok_; }
    // The file has the size and time it had when the content was taken.
    bool current() const;

    // Writes the content with its line end and the closing records. The
    // scan must have found no closing records at the content's end. A
    // content written as a copy is gone after it (ok() is false); one
    // written in place is still there after a failure, for apply().
    FirmaCode sign(const std::vector<Credencial>& credenciales);
    // Writes prepared content as it is, unsigned: in place, or as a copy
    // when the file's end cannot be changed; false when it could not.
    bool apply();

  private:
    bool compare(std::string_view bytes);
    bool toCopy();
    FirmaCode write(std::string_view end);

    std::string path_;
    Source source_;
    std::optional<FileTime> time_;
    std::optional<std::uintmax_t> size_;
    EscaneaArchivo scanning_;
    EscaneoArchivo scan_;
    Sha256 sha_;
    bool ok_ = true;

    // Prepared content only.
    std::ifstream original_;
    std::vector<char> compared_;
    std::uint64_t same_ = 0;                  // bytes equal to the file's so far
    std::optional<std::uint64_t> differsAt_;  // the first that is not
    std::string end_;                         // the content from there on
    std::unique_ptr<TemporaryFileWriter> copy_;
};

}  // namespace torva::ossl
