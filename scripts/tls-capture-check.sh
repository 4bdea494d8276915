#!/usr/bin/env bash
# Captures the loopback traffic of a whole pass over explicit FTPS (the
# transport test against the test server in TLS mode) and checks that neither
# the user, the password nor any file content crosses 127.0.0.1 in clear.
# Needs tshark and a built tree (build/ or the folder given); run as root or
# as a user allowed to capture.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
test_program="$build/tests/transport/test_transport"
[ -x "$test_program" ] || { echo "No $test_program: build test_transport first." >&2; exit 2; }
command -v tshark >/dev/null || { echo "tshark is not installed." >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/torva-capture.XXXXXX")"
tshark_pid=""
cleanup() {
    if [ -n "$tshark_pid" ] && kill -0 "$tshark_pid" 2>/dev/null; then
        kill -INT "$tshark_pid" 2>/dev/null || true
        wait "$tshark_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

tshark -i lo -f "tcp and host 127.0.0.1" -w "$work/pass.pcap" >"$work/tshark.log" 2>&1 &
tshark_pid=$!
# Capturing once tshark says so.
for _ in $(seq 100); do
    grep -q "Capturing on" "$work/tshark.log" 2>/dev/null && break
    sleep 0.1
done
"$test_program" --gtest_filter='CurlFtpTls.AWholePassAndSearchRunOverTls' >"$work/test.log" 2>&1 ||
    { cat "$work/test.log"; exit 1; }
kill -INT "$tshark_pid"
wait "$tshark_pid" 2>/dev/null || true
tshark_pid=""

# The test's user, password and the bodies of its files.
found=0
for secret in usuario1234 secreto respuesta xxxxxxxxxxxxxxxx aviso "USER " "PASS "; do
    if strings -n 5 "$work/pass.pcap" | grep -q -- "$secret"; then
        echo "IN CLEAR: $secret"
        found=1
    fi
done
echo "Commands in clear (before AUTH TLS):"
strings -n 4 "$work/pass.pcap" | grep -E '^(220|234|AUTH) ' | sort | uniq -c
if [ "$found" -ne 0 ]; then
    echo "FAILED: something crossed 127.0.0.1 in clear."
    exit 1
fi
echo "OK: no user, password or file content in clear ($(stat -c %s "$work/pass.pcap") bytes captured)."
