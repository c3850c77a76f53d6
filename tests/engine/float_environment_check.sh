#!/bin/sh
# The shipped library never reads or writes the floating-point environment:
# it calls none of the <cfenv> functions and holds no instruction that reads
# or writes the status or control registers of the SSE or the x87 unit.
#   float_environment_check.sh <library>
set -eu
library=$1
failed=0

calls=$(nm -D --undefined-only "$library" |
  grep -Ew 'fe(clearexcept|getexceptflag|setexceptflag|raiseexcept|testexcept|getenv|setenv|holdexcept|updateenv|getround|setround|enableexcept|disableexcept|getexcept)' || true)
if [ -n "$calls" ]; then
  echo "the library calls into the floating-point environment:"
  echo "$calls"
  failed=1
fi

instructions=$(objdump -d --no-show-raw-insn "$library" |
  grep -Ew '(v?stmxcsr|v?ldmxcsr|fn?stsw|fn?clex|fldenv|fn?stenv|fldcw|fn?stcw|fxrstor|fxsave|frstor|fn?save)' || true)
if [ -n "$instructions" ]; then
  echo "the library reads or writes the floating-point status or control:"
  echo "$instructions" | head -20
  failed=1
fi

[ "$failed" = 0 ] && echo "no access to the floating-point environment in $library"
exit "$failed"
