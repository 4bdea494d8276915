#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows and tries it under Wine.
#   bash scripts/package-windows.sh
# Fetches Debian's sources of OpenSSL, curl and Qt 6 base through a private APT
# source list (the system's APT setup is left as it is), cross-builds them with
# the posix mingw-w64 toolchain into a cache outside the repository, builds the
# program and the transport and signing tests, runs those tests under Wine
# against pyftpdlib on 127.0.0.1, gathers dist/torvaval-windows-x64.zip and
# smoke-runs torvaval.exe on a virtual display against the service simulator.
# Later runs reuse every library in the cache ($TORVA_WIN_CACHE, by default
# ${XDG_CACHE_HOME:-$HOME/.cache}/torvaval-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
# Also when started with an empty environment (env -i): Wine and the cache
# need a home.
HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
USER="${USER:-$(id -un)}"
export HOME USER
cache="${TORVA_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/torvaval-windows}"
jobs="${TORVA_WIN_JOBS:-2}"
triple=x86_64-w64-mingw32
prefix="$cache/prefix"
qt_prefix="$prefix/qt"
qt_host_cmake=/usr/lib/x86_64-linux-gnu/cmake
mkdir -p "$cache/src" "$cache/build" "$prefix"

# Each step says what it does and how long it took; a stamp in the cache marks
# a step done, written only when it succeeded.
step_started=0
step() {
    step_started=$SECONDS
    printf '\n== %s\n' "$*"
}
step_done() {
    printf '== done in %s\n' "$(elapsed $((SECONDS - step_started)))"
}
elapsed() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}
stamped() {
    [ -f "$cache/stamps/$1" ]
}
stamp() {
    mkdir -p "$cache/stamps"
    date -u +%FT%TZ >"$cache/stamps/$1"
}
die() {
    echo "package-windows: $*" >&2
    exit 1
}
# Heavy work yields to everything else on the machine.
low() {
    nice -n 19 ionice -c3 "$@"
}

bash "$repo/scripts/install-deps.sh" zip unzip dpkg-dev debian-archive-keyring nsis osslsigncode
for tool in ${triple}-gcc-posix ${triple}-g++-posix ${triple}-windres ${triple}-strip wine cmake \
    ninja dpkg-source apt-get xvfb-run zip unzip xdotool import makensis osslsigncode openssl; do
    command -v "$tool" >/dev/null || die "missing $tool (see README, Building for Windows)"
done

# --- Sources --------------------------------------------------------------
# apt-get with its own source list, package lists and archive cache, all in
# the cache folder; the sources unpack there too.
apt_dir="$cache/apt"
apt_private() {
    apt-get -q \
        -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt_dir/lists" \
        -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        "$@"
}
apt_cache() {
    apt-cache \
        -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$apt_dir/lists" \
        -o Dir::Cache="$apt_dir/cache" \
        "$@"
}
fetch_sources() {
    step "Fetching Debian's sources of OpenSSL, curl and Qt 6 base"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    cat >"$apt_dir/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
    apt_private update >/dev/null
    local pkg dir
    for pkg in openssl curl qt6-base; do
        dir="$cache/src/$pkg"
        if [ -f "$dir/.unpacked" ]; then
            continue
        fi
        rm -rf "$dir" "$dir.tmp"
        mkdir -p "$dir.tmp"
        # The newest version whose files the mirror serves: a security
        # update may be listed before its files reach the mirror.
        local version fetched=
        for version in $(apt_cache showsrc --only-source "$pkg" |
            sed -n 's/^Version: //p' | sort -rV); do
            if (cd "$dir.tmp" && apt_private source --download-only "$pkg=$version" \
                >"$dir.tmp/fetch.log" 2>&1); then
                fetched=$version
                break
            fi
            echo "   $pkg $version: not served, trying an older version"
            find "$dir.tmp" -mindepth 1 -delete
        done
        [ -n "$fetched" ] || die "no version of $pkg could be fetched"
        (cd "$dir.tmp" && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
        mv "$dir.tmp/tree" "$dir"
        rm -rf "$dir.tmp"
        touch "$dir/.unpacked"
        echo "   $pkg $fetched"
    done
    stamp sources
    step_done
}

# --- OpenSSL and curl ------------------------------------------------------
# Static libraries, so the program carries them inside it.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH
build_openssl() {
    step "Cross-building OpenSSL (libcrypto, libssl; static)"
    local b="$cache/build/openssl"
    rm -rf "$b"
    cp -a "$cache/src/openssl" "$b"
    (cd "$b" &&
        CC=${triple}-gcc-posix AR=${triple}-ar RANLIB=${triple}-ranlib RC=${triple}-windres \
            ./Configure mingw64 no-shared no-tests no-engine no-module \
            --prefix="$prefix" --libdir=lib >"$b.log" 2>&1 &&
        low make -j"$jobs" build_libs >>"$b.log" 2>&1 &&
        make install_dev >>"$b.log" 2>&1) || {
        tail -30 "$b.log"
        die "OpenSSL build failed; whole log: $b.log"
    }
    rm -rf "$b"
    stamp openssl
    step_done
}

build_curl() {
    step "Cross-building libcurl (FTP, on OpenSSL; static)"
    local b="$cache/build/curl"
    local off=()
    local proto
    # HTTP stays: Debian's curl 7.88 does not link without it (its FTP code
    # calls into the HTTP code); ALTSVC and HSTS go with the other protocols.
    for proto in DICT FILE GOPHER IMAP LDAP LDAPS MQTT POP3 RTSP SMB SMTP TELNET TFTP \
        ALTSVC HSTS; do
        off+=("-DCURL_DISABLE_$proto=ON")
    done
    rm -rf "$b"
    (low cmake -S "$cache/src/curl" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" \
        -DCMAKE_CROSSCOMPILING_EMULATOR= \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/$triple" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
        -DCURL_USE_OPENSSL=ON -DOPENSSL_ROOT_DIR="$prefix" -DOPENSSL_USE_STATIC_LIBS=ON \
        -DCURL_USE_LIBSSH2=OFF -DCURL_ZLIB=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF \
        -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DENABLE_UNIX_SOCKETS=OFF -DCURL_CA_BUNDLE=none \
        -DCURL_CA_PATH=none "${off[@]}" >"$b.log" 2>&1 &&
        low cmake --build "$b" --parallel "$jobs" >>"$b.log" 2>&1 &&
        cmake --install "$b" >>"$b.log" 2>&1) || {
        tail -30 "$b.log"
        die "curl build failed; whole log: $b.log"
    }
    rm -rf "$b"
    stamp curl
    step_done
}

# --- The program's libraries and their tests --------------------------------
build="$repo/build-win-package"
configure_program() {
    # The program alone (ui ON) leaves out the tests: the windows' tests need
    # Qt Test, which the cross-built Qt does not carry. The program takes the
    # C and C++ runtimes from the same DLLs as Qt and its plug-ins (one
    # runtime in the process); the tests link them in, as the toolchain does.
    local ui="$1" tests=ON link=-static
    if [ "$ui" = ON ]; then
        tests=OFF
        link=
    fi
    # -O2: mingw's GCC 12 gives false -Wrestrict warnings on std::string at -O3.
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVA_WERROR=ON \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="$link" \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" \
        -DCMAKE_FIND_ROOT_PATH="$prefix;$qt_prefix" \
        -DTORVA_BUILD_ADAPTERS=ON -DTORVA_BUILD_UI="$ui" -DTORVA_BUILD_TESTS="$tests" \
        -DOPENSSL_ROOT_DIR="$prefix" -DOPENSSL_USE_STATIC_LIBS=ON \
        -DCURL_DIR="$prefix/lib/cmake/CURL" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
        -DCMAKE_PREFIX_PATH="$qt_prefix" >"$build.log" 2>&1 || {
        tail -40 "$build.log"
        die "configuration of the program failed; whole log: $build.log"
    }
}
build_targets() {
    low cmake --build "$build" --parallel "$jobs" --target "$@" >>"$build.log" 2>&1 || {
        grep -E -B2 -A12 'error|FAILED' "$build.log" | head -60
        die "build of $* failed; whole log: $build.log"
    }
}
test_adapters() {
    step "Building the FTP client and signing tests and running them under Wine"
    configure_program OFF
    build_targets test_transport test_signing torva-verify
    (cd "$build" && ctest --output-on-failure -R '^(transport|signing)$') || {
        die "the transport or signing tests failed under Wine"
    }
    step_done
}

# --- Qt 6 base -------------------------------------------------------------
# Shared Qt (Core, Gui, Widgets, PrintSupport and the Windows platform plugin)
# on the compiler's runtime DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1),
# which the program shares, built against Debian's host Qt tools of the same
# version. The build folder stays between runs, so an interrupted
# build goes on where it stopped.


build_qt() {
    step "Cross-building Qt 6 base (Core, Gui, Widgets, PrintSupport, windows plugin)"
    [ -f "$qt_host_cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake" ] ||
        die "missing the host Qt 6 tools: apt-get install qt6-base-dev qt6-base-dev-tools"
    local b="$cache/build/qt6-base"
    # Debian's sources leave out the Wintab header of the Windows plugin's
    # tablet support: the plugin is built without it (Qt's pen input through
    # Windows pointer messages stays).
    local plugin="$cache/src/qt6-base/src/plugins/platforms/windows"
    if [ ! -f "$plugin/.no-wintab" ]; then
        sed -i 's/QT_CONFIG(tabletevent)/0 \/\* no Wintab \*\//' "$plugin"/*.cpp "$plugin"/*.h
        sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION FALSE/' "$plugin/CMakeLists.txt" \
            "$plugin/../direct2d/CMakeLists.txt"
        touch "$plugin/.no-wintab"
    fi
    if [ ! -f "$b/.configured" ]; then
        rm -rf "$b"
        mkdir -p "$b"
        low cmake -S "$cache/src/qt6-base" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw64.cmake" \
            -DCMAKE_CROSSCOMPILING_EMULATOR= \
            -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
            -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
            -DBUILD_WITH_PCH=ON \
            -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
            -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_opengl=OFF \
            -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_freetype=OFF \
            -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
            -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
            -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF \
            -DFEATURE_system_doubleconversion=OFF >"$b.log" 2>&1 || {
            tail -40 "$b.log"
            die "Qt configuration failed; whole log: $b.log"
        }
        touch "$b/.configured"
    fi
    (low cmake --build "$b" --parallel "$jobs" >>"$b.log" 2>&1 &&
        cmake --install "$b" >>"$b.log" 2>&1) || {
        tail -40 "$b.log"
        die "Qt build failed (run again to go on); whole log: $b.log"
    }
    stamp qt6-base
    step_done
}

# --- The program and its package --------------------------------------------
dist="$repo/dist"
zip_path="$dist/torvaval-windows-x64.zip"
version="$(sed -n 's/^project(torvaval VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
setup_path="$dist/torvaval-$version-instalar.exe"
# Copies into $2 the DLLs that $1 needs from the Qt, compiler and mingw
# folders, and theirs in turn; the rest are Windows' own.
dll_dirs=("$qt_prefix/bin" "$(dirname "$(${triple}-g++-posix -print-file-name=libstdc++-6.dll)")"
    "/usr/$triple/lib")
copy_dlls() {
    local file="$1" dest="$2" dll dir
    for dll in $(${triple}-objdump -p "$file" | sed -n 's/^\tDLL Name: //p'); do
        [ -f "$dest/$dll" ] && continue
        for dir in "${dll_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$dest/"
                copy_dlls "$dest/$dll" "$dest"
                break
            fi
        done
    done
}
imports() {
    ${triple}-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'
}

# --- Signing -------------------------------------------------------------------
# With TORVA_SIGN_CERT (certificate chain, PEM or DER) and TORVA_SIGN_KEY (its
# private key; TORVA_SIGN_PASS its pass phrase, when it has one) the files are
# signed with the office's certificate, timestamped when
# TORVA_SIGN_TIMESTAMP_URL names a timestamp server, and checked against
# TORVA_SIGN_CAFILE (the system's authorities unless given). Otherwise the
# script makes a throwaway certificate of its own and checks against it.
sign_dir="$build/signing"
sign_setup() {
    rm -rf "$sign_dir"
    mkdir -p "$sign_dir"
    if [ -n "${TORVA_SIGN_CERT:-}" ] || [ -n "${TORVA_SIGN_KEY:-}" ]; then
        [ -f "${TORVA_SIGN_CERT:-}" ] && [ -f "${TORVA_SIGN_KEY:-}" ] ||
            die "TORVA_SIGN_CERT and TORVA_SIGN_KEY must both name files"
        sign_cert="$TORVA_SIGN_CERT"
        sign_key="$TORVA_SIGN_KEY"
        sign_cafile="${TORVA_SIGN_CAFILE:-/etc/ssl/certs/ca-certificates.crt}"
        echo "   signing with $sign_cert"
    else
        sign_cert="$sign_dir/prueba.crt"
        sign_key="$sign_dir/prueba.key"
        sign_cafile="$sign_cert"
        openssl req -x509 -newkey rsa:3072 -nodes -days 7 -sha256 \
            -subj "/CN=torvaval firma de prueba/O=TORVA (no distribuir)" \
            -addext "keyUsage=critical,digitalSignature" \
            -addext "extendedKeyUsage=codeSigning" \
            -keyout "$sign_key" -out "$sign_cert" >"$sign_dir/req.log" 2>&1 ||
            die "could not make the throwaway certificate: $(cat "$sign_dir/req.log")"
        echo "   signing with a throwaway certificate (TORVA_SIGN_CERT/TORVA_SIGN_KEY not set)"
    fi
}
sign_file() {
    local file="$1" args=(sign -certs "$sign_cert" -key "$sign_key" -h sha256
        -n "TORVA - Centro de Prevalidación")
    [ -z "${TORVA_SIGN_PASS:-}" ] || args+=(-pass "$TORVA_SIGN_PASS")
    [ -z "${TORVA_SIGN_TIMESTAMP_URL:-}" ] || args+=(-ts "$TORVA_SIGN_TIMESTAMP_URL")
    rm -f "$file.signed"
    osslsigncode "${args[@]}" -in "$file" -out "$file.signed" >"$sign_dir/sign.log" 2>&1 || {
        cat "$sign_dir/sign.log"
        die "signing $file failed"
    }
    mv "$file.signed" "$file"
    osslsigncode verify -CAfile "$sign_cafile" -in "$file" >"$sign_dir/verify.log" 2>&1 || {
        cat "$sign_dir/verify.log"
        die "the signature of $file does not verify"
    }
}

package_program() {
    step "Building torvaval.exe and gathering $(basename "$zip_path") and the installer"
    configure_program ON
    build_targets torvaval torva-verify
    local stage="$build/package"
    rm -rf "$stage"
    mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/translations"
    cp "$build/src/app/torvaval.exe" "$build/tools/verify/torva-verify.exe" "$stage/"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
    cp "$qt_prefix"/plugins/styles/*.dll "$stage/plugins/styles/" 2>/dev/null || true
    local file
    for file in "$stage"/*.exe "$stage"/plugins/*/*.dll; do
        copy_dlls "$file" "$stage"
    done
    # One C++ runtime: every binary that uses one takes it from the DLLs.
    local deps
    for file in "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll; do
        deps="$(imports "$file")"
        if grep -q '^Qt6' <<<"$deps" && ! grep -qx 'libstdc++-6.dll' <<<"$deps"; then
            die "$(basename "$file") carries a C++ runtime of its own"
        fi
    done
    [ "$(find "$stage" -name 'libstdc++-6.dll' | wc -l)" = 1 ] || die "not one libstdc++-6.dll"
    # Qt's own dialogs in Spanish.
    local qm=/usr/share/qt6/translations/qtbase_es.qm
    [ -f "$qm" ] || die "missing $qm: apt-get install qt6-translations-l10n"
    cp "$qm" "$stage/translations/"
    printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' \
        >"$stage/qt.conf"
    local unstripped
    unstripped="$(du -sm "$stage" | cut -f1)"
    for file in "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll; do
        ${triple}-strip --strip-unneeded "$file"
    done
    echo "   stripped: ${unstripped} MB -> $(du -sm "$stage" | cut -f1) MB unpacked"
    sign_setup
    for file in "$stage"/*.exe "$stage"/*.dll "$stage"/plugins/*/*.dll; do
        sign_file "$file"
    done
    echo "   signed and verified: $(find "$stage" -name '*.exe' -o -name '*.dll' | wc -l) files"

    mkdir -p "$dist"
    rm -f "$zip_path.tmp"
    (cd "$stage" && zip -qr -X "$zip_path.tmp" .)
    mv "$zip_path.tmp" "$zip_path"
    echo "   $zip_path ($(du -h "$zip_path" | cut -f1)):"
    (cd "$stage" && find . -type f | sed 's|^\./|     |' | sort)

    # The installer's lists of its files: File to install them, Delete to
    # remove exactly them again. None of them may be an office's own.
    [ -z "$(cd "$stage" && find . -iname usuarios.dat -o -iname '*.reg' -o -iname respalda)" ] ||
        die "the package holds a profile file or Respalda, which the installer must never write"
    local nsis="$build/nsis" rel dir
    rm -rf "$nsis"
    mkdir -p "$nsis"
    : >"$nsis/files.nsh"
    : >"$nsis/remove.nsh"
    while IFS= read -r dir; do
        rel="${dir#./}"
        printf 'SetOutPath "$INSTDIR\\%s"\n' "${rel//\//\\}" >>"$nsis/files.nsh"
        for file in "$stage/$rel"/*; do
            [ -f "$file" ] || continue
            printf 'File "%s"\n' "$file" >>"$nsis/files.nsh"
            printf 'Delete "$INSTDIR\\%s\\%s"\n' "${rel//\//\\}" "$(basename "$file")" \
                >>"$nsis/remove.nsh"
        done
    done < <(cd "$stage" && find . -mindepth 1 -type d | sort)
    printf 'SetOutPath "$INSTDIR"\n' >>"$nsis/files.nsh"
    for file in "$stage"/*; do
        [ -f "$file" ] || continue
        printf 'File "%s"\n' "$file" >>"$nsis/files.nsh"
        printf 'Delete "$INSTDIR\\%s"\n' "$(basename "$file")" >>"$nsis/remove.nsh"
    done
    # Sub-folders deepest first, each only when empty.
    while IFS= read -r dir; do
        rel="${dir#./}"
        printf 'RMDir "$INSTDIR\\%s"\n' "${rel//\//\\}" >>"$nsis/remove.nsh"
    done < <(cd "$stage" && find . -mindepth 1 -type d | sort -r)
    # The uninstaller that the installer writes is signed as makensis makes it.
    printf '#!/usr/bin/env bash\nset -euo pipefail\n%s\nsign_file "$1"\n' \
        "$(declare -p sign_cert sign_key sign_cafile sign_dir; declare -f die sign_file)" \
        >"$nsis/sign.sh"
    chmod +x "$nsis/sign.sh"
    rm -f "$setup_path"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
        -DSIGN_TOOL="$nsis/sign.sh" \
        -DFILES="$nsis/files.nsh" -DREMOVE="$nsis/remove.nsh" -DOUTFILE="$setup_path" \
        -DICON="$repo/src/app/torvaval.ico" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
        "$repo/scripts/torvaval.nsi" >"$nsis/makensis.log" 2>&1 || {
        tail -30 "$nsis/makensis.log"
        die "makensis failed; whole log: $nsis/makensis.log"
    }
    sign_file "$setup_path"
    echo "   $setup_path ($(du -h "$setup_path" | cut -f1)), signed and verified"
    step_done
}

# --- The smoke run -----------------------------------------------------------
# Under Wine on a virtual display: an office's installation in C:\TORVA (the
# demo profile "1234" with its folders, made first), the installer run
# silently into it, the installed torvaval.exe running one pass against the
# service simulator on 127.0.0.1 (files sent, a response back), the viewer on
# a received file and the About box, each with a screenshot; then the
# installer again over itself and the uninstaller, the profiles kept by both.
shots=("$dist/torvaval-windows-smoke.png" "$dist/torvaval-windows-visor.png"
    "$dist/torvaval-windows-acerca.png")
smoke_run() {
    step "Smoke run of the installer and the installed torvaval.exe under Wine"
    local work
    work="$(mktemp -d "${TMPDIR:-/tmp}/torva-winsmoke.XXXXXX")"
    local status=0
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$repo/scripts/package-windows.sh" --smoke-display "$work" || status=$?
    rm -rf "$work"
    [ "$status" = 0 ] || die "the smoke run failed"
    echo "   screenshots: ${shots[*]}"
    step_done
}

# On the virtual display (see smoke_run): drives the windows with xdotool.
smoke_display() {
    local work="$1"
    local server="$work/servidor"
    # Read by the exit trap, after this function has returned.
    sim_pid="" app_pid=""
    export WINEPREFIX="$work/wine" WINEDEBUG=-all LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    unset LANGUAGE
    local install="$WINEPREFIX/drive_c/TORVA"
    smoke_cleanup() {
        # Either may have ended already.
        [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
        wineserver -k 2>/dev/null || true
        [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
        wait 2>/dev/null || true
    }
    trap smoke_cleanup EXIT
    mkdir -p "$server"
    echo "   Wine prefix (first start of Wine)"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # TORVA_SMOKE_TLS=1: the simulator speaks explicit FTPS with a certificate
    # of an authority made here, and the profile connects over TLS.
    local sim_tls=() demo_tls=()
    if [ "${TORVA_SMOKE_TLS:-}" = 1 ]; then
        local tls="$work/tls"
        mkdir -p "$tls"
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 \
            -subj "/O=TORVA prueba/CN=TORVA prueba autoridad" \
            -addext "basicConstraints=critical,CA:TRUE" \
            -addext "keyUsage=critical,keyCertSign,cRLSign" \
            -keyout "$tls/ca.key" -out "$tls/ca.pem" 2>/dev/null
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
            -subj "/O=TORVA prueba/CN=127.0.0.1" -keyout "$tls/servidor.key" \
            -out "$tls/servidor.csr" 2>/dev/null
        printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >"$tls/servidor.ext"
        openssl x509 -req -in "$tls/servidor.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
            -CAcreateserial -days 2 -extfile "$tls/servidor.ext" -out "$tls/servidor.pem" \
            2>/dev/null
        sim_tls=(--tls-cert "$tls/servidor.pem" --tls-key "$tls/servidor.key")
        demo_tls=(--tls "$tls/ca.pem")
    fi
    /usr/bin/python3 "$repo/tools/torva_sim.py" --root "$server" --port 0 --delay 2 \
        --lifetime 900 "${sim_tls[@]}" >"$work/port" 2>"$work/sim.log" &
    sim_pid=$!
    local port="" _
    # The simulator says its port once it listens; it may take long to start
    # on a busy machine, but not to die.
    until port="$(sed -n 's/^PORT //p' "$work/port" 2>/dev/null)" && [ -n "$port" ]; do
        kill -0 "$sim_pid" 2>/dev/null || die "the service simulator did not start"
        sleep 0.1
    done
    echo "   service simulator on 127.0.0.1:$port"

    # The office's data, there before the program: profiles and folders.
    /usr/bin/python3 "$repo/tools/make_demo.py" --wine --port "$port" "${demo_tls[@]}" \
        "$install" >/dev/null
    mkdir -p "$install/Respalda"
    printf 'respaldo\r\n' >"$install/Respalda/odbc0.reg"
    local kept=(usuarios.dat odbc0.reg Respalda/odbc0.reg)
    [ ! -f "$install/odbc0.ini" ] || kept+=(odbc0.ini)
    fingerprint() {
        (cd "$install" && sha256sum "${kept[@]}" && find env rec Respalda -type f | sort)
    }
    fingerprint >"$work/profiles.before"
    profiles_kept() {
        fingerprint >"$work/profiles.now"
        cmp -s "$work/profiles.before" "$work/profiles.now" || {
            diff "$work/profiles.before" "$work/profiles.now" >&2 || true
            die "$1 changed the profiles or their folders"
        }
    }
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\torvaval'
    menu_entries() {
        find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/TORVA/*.lnk' 2>/dev/null
    }
    installed() {
        [ -f "$install/torvaval.exe" ] && [ -f "$install/desinstalar.exe" ] &&
            [ -f "$install/plugins/platforms/qwindows.dll" ] &&
            wine reg query "$key" /v UninstallString >/dev/null 2>&1 &&
            [ -n "$(menu_entries)" ]
    }
    # Wine's processes of the prefix end with the installer (and with the
    # uninstaller's copy of itself that does the work).
    run_setup() {
        wine "$@" >>"$work/setup.log" 2>&1 || die "$(basename "$1") $2 ended with an error"
        wineserver -w
    }
    run_setup "$(winepath -w "$setup_path")" /S '/D=C:\TORVA'
    installed || die "the installer left no program, uninstaller, Start-menu entry or registry key"
    profiles_kept "the installation"
    echo "   installed silently in C:\\TORVA: program, Start-menu entry, \"Apps & features\" entry; profiles kept"

    local log
    log="$install/rec/1234$(date +%-j).log"
    count() {
        local n
        n="$(grep -c "^$1 - " "$log" 2>/dev/null)" || true
        echo "${n:-0}"
    }
    wait_for() {
        local seconds="$1"
        shift
        local end=$((SECONDS + seconds))
        until "$@"; do
            [ "$SECONDS" -lt "$end" ] || return 1
            kill -0 "$app_pid" 2>/dev/null || die "torvaval.exe ended early"
            sleep 0.5
        done
    }
    window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
    has_window() { [ -n "$(window "$1")" ]; }
    press() {
        xdotool windowactivate --sync "$(window "$1")" 2>/dev/null ||
            xdotool windowfocus --sync "$(window "$1")"
        xdotool key --clearmodifiers "$2"
    }
    at_least() { [ "$(count "$1")" -ge "$2" ]; }
    # Started as the Start-menu entry starts it: from its own folder.
    (cd "$install" && exec wine 'C:\TORVA\torvaval.exe') >"$work/wine.log" 2>&1 &
    app_pid=$!
    wait_for 120 has_window '^TORVA - Centro de Prevalidación$' ||
        die "the start-up window did not open"
    echo "   start-up window open; entering the profile 1234"
    press '^TORVA - Centro de Prevalidación$' alt+e
    wait_for 60 has_window 'Patente' || die "the main window did not open"
    local main
    main="$(window 'Patente')"
    sleep 2
    press 'Patente' alt+i
    echo "   Iniciar pressed"
    wait_for 90 at_least E 3 || die "the files did not reach the simulator"
    echo "   sent: $(count E) file(s); in the simulator: $(find "$server" -type f | wc -l) file(s)"
    wait_for 90 at_least R 1 || die "no response came back"
    echo "   received: $(count R) response(s)"
    mkdir -p "$dist"
    import -window "$main" "${shots[0]}"

    # The viewer: a double click on the first row of Recibidos, on the
    # Status tab (the upper right list).
    local geometry w h x y
    geometry="$(xdotool getwindowgeometry --shell "$main")"
    w="$(sed -n 's/^WIDTH=//p' <<<"$geometry")"
    h="$(sed -n 's/^HEIGHT=//p' <<<"$geometry")"
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" $((w * 195 / 1000)) $((h * 111 / 1000)) click 1
    local viewer="" before
    before="$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)"
    new_window() {
        viewer="$(comm -13 <(echo "$before") \
            <(xdotool search --onlyvisible --name '.' 2>/dev/null | sort) | head -n 1)"
        [ -n "$viewer" ]
    }
    x=$((w * 63 / 100))
    for y in $((h * 26 / 100)) $((h * 28 / 100)) $((h * 30 / 100)) $((h * 24 / 100)); do
        xdotool mousemove --window "$main" "$x" "$y" click --repeat 2 --delay 80 1
        wait_for 10 new_window && break
    done
    [ -n "$viewer" ] || die "the viewer did not open on a received file"
    echo "   viewer open: $(xdotool getwindowname "$viewer")"
    import -window "$viewer" "${shots[1]}"

    # The viewer stays above the main window: Cerrar (Alt+C) first.
    xdotool windowactivate --sync "$viewer" 2>/dev/null || xdotool windowfocus --sync "$viewer"
    xdotool key --clearmodifiers alt+c
    viewer_gone() { ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$viewer"; }
    wait_for 20 viewer_gone || die "the viewer did not close"

    # The About box, from the Ayuda menu: Alt+A opens it and Return takes its
    # one entry. Under Wine the menu may not be up yet when Return arrives, so
    # the pair is tried again until the box is there.
    local _try
    for _try in 1 2 3 4 5; do
        press 'Patente' alt+a
        sleep 1
        xdotool key --clearmodifiers Return
        wait_for 10 has_window '^Acerca de ' && break
        xdotool key --clearmodifiers Escape
    done
    has_window '^Acerca de ' || {
        import -window root "$dist/torvaval-windows-fallo.png" 2>/dev/null || true
        die "the About box did not open (the screen: $dist/torvaval-windows-fallo.png)"
    }
    local about
    about="$(window '^Acerca de ')"
    import -window "$about" "${shots[2]}"
    echo "   About box open: $(xdotool getwindowname "$about")"
    xdotool windowactivate --sync "$about" 2>/dev/null || true
    xdotool key --clearmodifiers Return

    # Salir; a pass under way asks first, and is answered "Sí" (Return).
    before="$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)"
    press 'Patente' alt+p
    xdotool key --clearmodifiers s
    local end=$((SECONDS + 90)) question
    while kill -0 "$app_pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$end" ] || die "torvaval.exe did not end after Salir"
        question="$(comm -13 <(echo "$before") \
            <(xdotool search --onlyvisible --name '.' 2>/dev/null | sort) | head -n 1)"
        if [ -n "$question" ]; then
            echo "   asked on closing: $(xdotool getwindowname "$question" 2>/dev/null); answering Sí"
            xdotool windowactivate --sync "$question" 2>/dev/null || true
            xdotool key --clearmodifiers Return
            before="$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)"
        fi
        sleep 0.5
    done
    app_pid=""
    wineserver -w
    # What the pass wrote is the office's data now.
    fingerprint >"$work/profiles.before"

    run_setup "$(winepath -w "$setup_path")" /S '/D=C:\TORVA'
    installed || die "the installation over itself left the program incomplete"
    profiles_kept "the installation over itself"
    echo "   installed again over itself: profiles kept"

    run_setup 'C:\TORVA\desinstalar.exe' /S
    [ ! -e "$install/torvaval.exe" ] && [ ! -e "$install/desinstalar.exe" ] &&
        [ ! -e "$install/plugins" ] || die "the uninstaller left files of the program"
    ! wine reg query "$key" >/dev/null 2>&1 || die "the uninstaller left its registry key"
    [ -z "$(menu_entries)" ] || die "the uninstaller left the Start-menu entry"
    profiles_kept "the uninstallation"
    echo "   uninstalled: program, Start-menu and \"Apps & features\" entries gone; profiles kept"
}

if [ "${1:-}" = --smoke-display ]; then
    smoke_display "$2"
    exit 0
fi

# --- The run ---------------------------------------------------------------
started=$SECONDS
stamped sources || fetch_sources
stamped openssl || build_openssl
stamped curl || build_curl
test_adapters
if [ "${TORVA_WIN_ADAPTERS_ONLY:-}" = 1 ]; then
    printf '\nAdapters built and tested in %s (TORVA_WIN_ADAPTERS_ONLY=1: no Qt, no package).\n' \
        "$(elapsed $((SECONDS - started)))"
    exit 0
fi
stamped qt6-base || build_qt
package_program
smoke_run
printf '\nDone in %s:\n  %s\n  %s\n' "$(elapsed $((SECONDS - started)))" "$setup_path" "$zip_path"
printf '  %s\n' "${shots[@]}"
