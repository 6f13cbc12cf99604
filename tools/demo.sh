#!/usr/bin/env bash
# Builds the decoder and decodes the bundled demo BGL into out/demo.xml
# (models beside it), with the demo object-name catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib.sh
bash tools/setup.sh
configure build/release Release -DVEXOR_TESTS=OFF -DVEXOR_QUILLET=OFF
build build/release vexor
# The decoder reads "objfile.txt" from its own folder.
if [ -f samples/objfile.txt ]; then cp samples/objfile.txt build/release/objfile.txt; fi
mkdir -p out
status=0
build/release/vexor samples/demo.bgl out/demo.xml || status=$?
echo "vexor exited with $status; the document is out/demo.xml"
exit "$status"
