# Shared by the scripts in this folder: installs missing packages and builds.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TAGSMITH_BUILD_DIR:-$top/build}

ensure_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z $pkg || $pkg == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < "$top/scripts/packages.txt"
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1 \
      || { apt-get update -qq >/dev/null && apt-get install -y -qq "${missing[@]}" >/dev/null; }
  else
    echo "Missing packages. Run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Builds with warnings as errors (TAGSMITH_WERROR=OFF in the environment
# builds without), as developers and CI do; a plain cmake configure does not.
build() {
  local werror=${TAGSMITH_WERROR:-ON}
  local extra=("-DTAGSMITH_WERROR=$werror" "$@")
  if [[ ! -f $build_dir/build.ninja ]]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  elif [[ $# -gt 0 ]] || ! grep -qx "TAGSMITH_WERROR:BOOL=$werror" "$build_dir/CMakeCache.txt"; then
    cmake -S "$top" -B "$build_dir" "${extra[@]}" >/dev/null
  fi
  cmake --build "$build_dir" --parallel "$(nproc)" ${build_target:+--target "$build_target"}
}

# The checked build (scripts/run-tests --sanitize, scripts/run-fuzz): clang,
# every target with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# fuzzers, in a folder of its own. Call before build, passing it
# "${sanitize_options[@]}".
use_sanitized_build() {
  build_dir=${TAGSMITH_SANITIZE_DIR:-$top/build-sanitize}
  sanitize_options=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAGSMITH_SANITIZE=ON -DTAGSMITH_FUZZ=ON)
  # Any finding ends the run with a report. Leaks are not looked for: Qt and
  # fontconfig keep allocations for the life of the process.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
}

runtime_dir() {
  if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d ${XDG_RUNTIME_DIR:-} ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d /tmp/tagsmith-runtime.XXXXXX)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
  fi
}
