#!/usr/bin/env bash
# Builds Tavelo and starts it: ./run.sh [FOLDER] passes FOLDER on (relative to the folder this
# command was started from); without one, Tavelo shows the folder it showed when it last ended
# (the current folder at its first start), as the program does.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$here/build" --target tavelo
exec "$here/build/tavelo" "$@"
