#!/usr/bin/env bash
# Takes the user guide's screenshots from the running program: builds the
# Windows configuration, runs the whole-program test e2e_screens (Wine and
# Xvfb) and copies build/windows/e2e-screens/tab0.png … tab7.png, without
# their time stamps, to docs/images/. Commit the images: scripts/release.sh
# takes them from there, so a release never depends on a live run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
scripts/locked-build.sh windows "" vuko_product vuko_driver powershell_standin tracert_standin
flock /tmp/vuko-build.lock xvfb-run -a -s '-screen 0 1600x1000x24' \
  ctest --test-dir build/windows -R '^e2e_screens$' --output-on-failure
mkdir -p docs/images
for tab in 0 1 2 3 4 5 6 7; do
  convert "build/windows/e2e-screens/tab$tab.png" -strip "docs/images/tab$tab.png"
done
echo "docs/images/tab0.png … tab7.png updated; look at them, then commit"
