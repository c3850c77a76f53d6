#!/bin/sh
# check-scratch-empty.sh <folder>: fails, listing what is there, when the
# tests left anything in the temporary folder they were given; removes the
# folder when it is empty.
set -eu
SCRATCH="$1"
LEFT=$(find "$SCRATCH" -mindepth 1 -maxdepth 1 | head -20)
if [ -n "$LEFT" ]; then
  echo "the tests left these behind in their temporary folder $SCRATCH:"
  echo "$LEFT"
  exit 1
fi
rmdir "$SCRATCH"
