#include "signing/openssl/SigningContent.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/TailRewrite.h"

namespace torva::ossl {

SigningContent::SigningContent(std::string path, Source source, std::size_t maxCurps)
    : path_(std::move(path)),
      source_(source),
      time_(modificationTime(path_)),
      size_(fileSize(path_)),
      scanning_(maxCurps) {
    ok_ = time_ && size_;
    if (ok_ && source_ == Source::Prepared) {
        original_.open(toFsPath(path_), std::ios::binary);
        ok_ = original_.is_open();
    }
}

SigningContent::~SigningContent() = default;

bool SigningContent::current() const {
    return time_ && time_ == modificationTime(path_) && size_ == fileSize(path_);
}

bool SigningContent::add(std::string_view bytes) {
    scanning_.lee(bytes);
    if (!ok_) {
        return false;
    }
    ok_ = sha_.update(bytes);
    if (!ok_ || source_ == Source::File) {
        return ok_;
    }
    if (copy_) {
        ok_ = !copy_->write(bytes);
    } else if (differsAt_) {
        end_.append(bytes);
        ok_ = end_.size() <= kMaxReplacedTail || toCopy();
    } else {
        ok_ = compare(bytes);
    }
    return ok_;
}

// Reads as many bytes of the file and finds the first that differs.
bool SigningContent::compare(std::string_view bytes) {
    compared_.resize(bytes.size());
    original_.read(compared_.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<std::size_t>(original_.gcount());
    if (got == bytes.size() && std::memcmp(bytes.data(), compared_.data(), got) == 0) {
        same_ += got;
        return true;
    }
    const std::size_t equal = static_cast<std::size_t>(
        std::mismatch(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got),
                      compared_.begin())
            .first -
        bytes.begin());
    if (equal == bytes.size()) {
        same_ += equal;
        return true;
    }
    differsAt_ = same_ + equal;
    end_.assign(bytes.substr(equal));
    return end_.size() <= kMaxReplacedTail || toCopy();
}

// The whole content in a temporary file: the file's bytes up to the first
// that differs, then the rest.
bool SigningContent::toCopy() {
    copy_ = std::make_unique<TemporaryFileWriter>(path_);
    if (copy_->error()) {
        return false;
    }
    if (!original_.is_open()) {
        original_.open(toFsPath(path_), std::ios::binary);
    }
    original_.clear();
    original_.seekg(0);
    std::uint64_t left = differsAt_.value_or(same_);
    while (left > 0) {
        compared_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiezaLectura)));
        if (!original_.read(compared_.data(), static_cast<std::streamsize>(compared_.size())) ||
            copy_->write(std::string_view(compared_.data(), compared_.size()))) {
            return false;
        }
        left -= compared_.size();
    }
    const bool written = !copy_->write(end_);
    end_.clear();
    end_.shrink_to_fit();
    original_.close();
    return written;
}

bool SigningContent::finish() {
    scan_ = scanning_.termina();
    if (ok_ && source_ == Source::Prepared && !copy_) {
        // Shorter than the file, and equal up to its own end.
        if (!differsAt_ && same_ != *size_) {
            differsAt_ = same_;
        }
        if (differsAt_ && *size_ - *differsAt_ > kMaxReplacedTail) {
            ok_ = toCopy();
        }
    }
    original_.close();
    compared_ = {};
    return ok_;
}

// The content, then end: the copy renamed over the file, or the file's own
// end replaced from the first byte that differs. A copy goes with it.
FirmaCode SigningContent::write(std::string_view end) {
    if (isReadOnly(path_)) {
        return firma::kNoSeRenombro;
    }
    if (copy_) {
        ok_ = false;
        if (copy_->write(end) || copy_->finish()) {
            return firma::kSinArchivoTemporal;
        }
        return replaceWithTemporary(copy_->temporary(), path_) ? firma::kNoSeRenombro : firma::kOk;
    }
    const std::uint64_t from = source_ == Source::File ? scan_.size : differsAt_.value_or(*size_);
    if (end.empty() && from == *size_) {
        return firma::kOk;  // nothing differs
    }
    return codeOfRewrite(rewriteTail(path_, *size_, from, end_ + std::string(end)));
}

FirmaCode SigningContent::sign(const std::vector<Credencial>& credenciales) {
    // Read from the file, all of it: a file that grew meanwhile is read again.
    if (!ok_ || (source_ == Source::File && scan_.size != *size_)) {
        return firma::kArchivoNoLegible;
    }
    const std::string_view fin = finDeContenido(scan_);
    std::optional<Digest> digest;
    if (!sha_.update(fin) || !(digest = sha_.final())) {
        return firma::kSinDescripcion;
    }
    const std::optional<std::string> cierre = closingRecords(*digest, credenciales);
    if (!cierre) {
        return firma::kSinDescripcion;
    }
    return write(std::string(fin) + *cierre);
}

// In place when it can be; otherwise as a copy, as the repair would be
// written on its own.
bool SigningContent::apply() {
    if (!ok_) {
        return false;
    }
    if (!copy_) {
        const FirmaCode inPlace = write({});
        if (inPlace == firma::kOk || inPlace == firma::kArchivoNoLegible) {
            return inPlace == firma::kOk;
        }
        if (!toCopy()) {
            return false;
        }
    }
    return write({}) == firma::kOk;
}

}  // namespace torva::ossl
