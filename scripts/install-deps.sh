#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12: the native
# toolchain and libraries, both mingw-w64 cross compilers, 32- and 64-bit Wine,
# Xvfb and the X tools the desktop tests drive, the GStreamer plugins Wine's
# media player needs, the readers of PE files the PE tests check our writer
# against, and for the web page: emscripten, Debian's chromium and firefox-esr (the
# browser tests drive both, never a downloaded browser), pdftotext, and the Node packages
# locked in tests/web; xmllint, which checks SCORM manifests against the
# schemas one of those packages ships; hunspell and its French dictionary,
# which check that the French messages are French; universal-ctags and
# Node's acorn, which measure the sources' functions; libjpeg-turbo's djpeg,
# which scripts/measure-build.sh times morvi's picture fitting against. Safe to run again: it
# only calls apt and npm when
# something is missing.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev libpng-dev libtomlplusplus-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64
  wine wine32:i386 wine64 fonts-wine fonts-liberation
  xvfb xauth x11-utils xdotool imagemagick
  libstb-dev libwebp-dev libjpeg62-turbo-dev libjpeg-turbo-progs clang-format
  python3 python3-pefile icoutils osslsigncode openssl
  emscripten chromium firefox-esr poppler-utils libxml2-utils
  hunspell hunspell-fr
  universal-ctags node-acorn
)
# Node.js may come from elsewhere (NodeSource's carries its own npm).
command -v npm >/dev/null || packages+=(npm)
# What Wine's media player control decodes with (WAV, MP3, AVI, MPEG, ASF),
# for the 32- and the 64-bit Wine.
for arch in i386 amd64; do
  for p in gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad \
           gstreamer1.0-plugins-ugly gstreamer1.0-libav; do
    packages+=("$p:$arch")
  done
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The browser tests' Node packages, exactly as locked; again only when the
# lock file changed since the last install (npm ci empties node_modules, so
# the copy of the lock it was made from goes in after it).
web="$(dirname "$0")/../tests/web"
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json" 2>/dev/null; then
  (cd "$web" && npm ci --no-audit --no-fund --ignore-scripts && cp package-lock.json node_modules/.installed-lock.json)
fi
