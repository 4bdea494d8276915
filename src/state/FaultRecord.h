#pragma once

#include <string>

namespace torva {

// A failure that left a file unsent, a response unfetched, a copy unmade or
// a file skipped: when, in which operation, the file and why.
struct Fault {
    std::string time;  // "HH:mm:ss"
    std::string operation;
    std::string file;
    std::string reason;
};

// The failures the operator has not seen yet: their count and the latest.
// They stay in view until the operator opens the day's fault file.
class FaultRecord {
  public:
    void add(Fault fault) {
        latest_ = std::move(fault);
        ++unseen_;
    }
    int unseen() const { return unseen_; }
    const Fault& latest() const { return latest_; }
    void markSeen() { unseen_ = 0; }

  private:
    int unseen_ = 0;
    Fault latest_;
};

}  // namespace torva
