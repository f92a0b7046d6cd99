#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo configuration with a demo bank beside the
# program (once) and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVIDADI_TESTS=OFF > /dev/null
cmake --build build -j "$(nproc)"
bin=$PWD/build/bin
if [ ! -f "$bin/velrconf.ini" ] && [ -x "$bin/ruvidadi-mkdb" ]; then
    rm -rf "$bin/demo"
    # A fresh owner password per demo set; only its scrambled form is kept, in velrconf.ini.
    owner=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    "$bin/ruvidadi-mkdb" --demo --owner-password "$owner" --config "$bin/velrconf.ini" "$bin/demo"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: set DISPLAY (or run under xvfb-run) to see the program's windows." >&2
    exit 1
fi
exec "$bin/ruvidadi"
