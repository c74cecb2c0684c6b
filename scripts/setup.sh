#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and configures a preset.
# ccache is among them: the build compiles through it when it is there (see CMakeLists.txt); lld
# links the CI builds (scripts/test.sh); python3 declares the features' handlers and senders
# (scripts/feature-headers.py).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libtinyxml2-dev libexpat1-dev libminizip-dev zlib1g-dev libcurl4-openssl-dev libpng-dev
  openjdk-17-jdk-headless googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev zip
  ca-certificates libcairo2-dev fonts-wqy-microhei ccache lld python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
