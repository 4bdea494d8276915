/*
 * Implements the echo component over an injected transport, resolver and runner. Each request is a
 * closure holding copies of the target, the cached address, the sequence and the options, and runs
 * either waiting or detached. finish then records the resolved address, counts the reply and
 * notifies the listener. Clearing the statistics bumps a generation number, so finish drops the
 * outcomes of requests issued before the clear.
 */
#include "nettest/IcmpEcho.h"

#include <algorithm>
#include <utility>

namespace torva {
namespace {

// Time-outs and intervals are clamped to 1 through 60000 ms: 0 becomes 1 and 90000 becomes 60000.
constexpr int kLongestTimeoutMs = 60000;

}  // namespace

IcmpEcho::IcmpEcho(EchoTransport& transport, NameResolver& resolver, EchoRunner& runner,
                   std::string localAddress)
    : transport_(transport),
      resolver_(resolver),
      runner_(runner),
      localAddress_(std::move(localAddress)) {}

IcmpEcho::~IcmpEcho() {
    // The repeat's callback holds this, so it is stopped before the object goes.
    if (repeating_) {
        runner_.stopRepeat();
    }
}

void IcmpEcho::setTargetHost(std::string host) {
    // Setting the same host keeps the cached address, so it is not resolved again.
    if (host != targetHost_) {
        targetHost_ = std::move(host);
        targetAddress_.clear();
    }
}

void IcmpEcho::setReplyTimeout(int ms) {
    replyTimeout_ = std::clamp(ms, 1, kLongestTimeoutMs);
}

void IcmpEcho::setRepeatInterval(int ms) {
    repeatInterval_ = std::clamp(ms, 1, kLongestTimeoutMs);
    // Only a running repeat takes the new interval now; otherwise it applies at the next
    // setRepeating(true).
    if (repeating_) {
        runner_.startRepeat(repeatInterval_, [this] { repeatTick(); });
    }
}

void IcmpEcho::setRepeating(bool on) {
    if (on == repeating_) {
        return;
    }
    repeating_ = on;
    if (!on) {
        runner_.stopRepeat();
        return;
    }
    runner_.startRepeat(repeatInterval_, [this] { repeatTick(); });
    // The first request goes out at once rather than one interval later.
    repeatTick();
}

void IcmpEcho::setClearStatistics(bool on) {
    clearStatistics_ = on;
    // Writing false only records the flag.
    if (on) {
        requestsSent_ = 0;
        repliesReceived_ = 0;
        sequence_ = 0;
        ++generation_;
    }
}

EchoCode IcmpEcho::Action(EchoAction action) {
    if (action == EchoAction::NewTarget) {
        targetAddress_.clear();
        return EchoCode::Ok;
    }
    // A failed socket check returns before any counting, so RequestsSent counts only requests
    // handed to the runner.
    if (const EchoCode socket = transport_.check(); !ok(socket)) {
        return socket;
    }
    if (!synchronous_) {
        issueDetached();
        return EchoCode::Ok;
    }
    // The 16-bit sequence wraps from 65535 to 0; after a clear the first request is number 1.
    const std::uint16_t sequence = ++sequence_;
    const std::uint64_t generation = generation_;
    ++requestsSent_;
    // The host is copied before waiting, so finish compares against the target this request was
    // made for.
    const std::string host = targetHost_;
    const EchoOutcome outcome = runner_.runWaiting(request(sequence));
    finish(generation, sequence, host, outcome);
    return outcome.code;
}

void IcmpEcho::issueDetached() {
    const std::uint16_t sequence = ++sequence_;
    const std::uint64_t generation = generation_;
    ++requestsSent_;
    runner_.runDetached(request(sequence),
                        [this, generation, sequence, host = targetHost_](const EchoOutcome& o) {
                            finish(generation, sequence, host, o);
                        });
}

EchoRunner::Work IcmpEcho::request(std::uint16_t sequence) const {
    // Copies only: the work may run on another thread.
    return [&transport = transport_, &resolver = resolver_, host = targetHost_,
            address = targetAddress_, sequence, timeout = replyTimeout_,
            dontFragment = dontFragment_]() {
        // An empty cached address is resolved inside the work, on whichever thread runs it. A
        // failed resolution gives HostUnknown and no address, so finish keeps the cached one.
        std::string target = address;
        if (target.empty()) {
            const auto resolved = resolver.resolve(host);
            if (!resolved) {
                return EchoOutcome{EchoCode::HostUnknown, 0, 0, {}};
            }
            target = *resolved;
        }
        EchoOutcome outcome = transport.echo(target, sequence, timeout, dontFragment);
        outcome.address = target;
        return outcome;
    };
}

void IcmpEcho::finish(std::uint64_t generation, std::uint16_t sequence, const std::string& host,
                      const EchoOutcome& outcome) {
    // A request from before the last clear is neither counted nor reported.
    if (generation != generation_) {
        return;
    }
    // A late reply of a former target leaves the present one's address alone.
    if (!outcome.address.empty() && host == targetHost_) {
        targetAddress_ = outcome.address;
    }
    // RequestDone follows every outcome of the current generation, after EchoReply when a reply
    // came.
    if (ok(outcome.code)) {
        ++repliesReceived_;
        if (listener_) {
            listener_->EchoReply(sequence, outcome.bytes, outcome.milliseconds);
        }
    }
    if (listener_) {
        listener_->RequestDone();
    }
}

void IcmpEcho::repeatTick() {
    // One request a tick: against a silent host they overlap, each waiting
    // out its own time-out.
    issueDetached();
}

}  // namespace torva
