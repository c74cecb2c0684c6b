#!/usr/bin/env bash
# Remakes the archives of the producer table in ZipArchiveTest: the same two files (and, for the
# streamed one, the second file's text read from a pipe as "-") written by different zip writers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
printf 'hello\n' > a.txt
seq -f 'line %05g' 1 500 > sub/lines.txt
rm -f "$here"/*.zip "$here"/*.jar
zip -q -X "$here/info-zip-deflated.zip" a.txt sub/lines.txt
zip -q -X -0 "$here/info-zip-stored.zip" a.txt sub/lines.txt
zip -q -X -fz "$here/info-zip-zip64.zip" a.txt sub/lines.txt
seq -f 'line %05g' 1 500 | zip -q -X "$here/info-zip-streamed.zip" -
python3 -c "
import zipfile
with zipfile.ZipFile('$here/python-zipfile.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.write('a.txt'); z.write('sub/lines.txt')
"
jar cfM "$here/jar.jar" a.txt sub/lines.txt
cmake -E tar cf "$here/cmake-tar.zip" --format=zip a.txt sub/lines.txt
