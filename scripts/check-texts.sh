#!/usr/bin/env bash
# Fails when the program's sources pass a text through Qt's translation calls. The program
# ships no translations and shows its texts as they stand, so every text is a plain literal
# (QStringLiteral), one way of writing that reads and greps alike. Tests are not searched:
# their helpers may use the name.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='\btr\(|\bQT_TR_NOOP|\bQT_TRANSLATE_NOOP|\b(QCoreApplication|QGuiApplication|QApplication)::translate\('
if git ls-files -z '*.cpp' '*.h' ':!:tests/' ':!:build/' | xargs -0 grep -nP "$pattern"; then
  echo "check-texts: write the texts above as QStringLiteral(\"...\"), not through tr()"
  exit 1
fi
echo "check-texts: no translation calls in the sources"
