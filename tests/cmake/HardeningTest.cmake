# Checks that each program was built with the usual hardening: position-independent, a
# stack protector, checked buffer functions, and relocations read-only and bound at start.
# The checked buffer functions leave a mark in a binary only where a call could be checked, so
# they are looked for in how each source of the programs and their libraries was compiled.
#   cmake -DPROGRAMS=<file;file...> -DCOMMANDS=<compile_commands.json> "-DTOOLS=<folder>|<folder>" -P HardeningTest.cmake

# Pairs of what readelf must show and what it means when it does not.
set(checks
  "Type: +DYN" "not position-independent"
  "GNU_RELRO" "no read-only relocations"
  "\\(FLAGS(_1)?\\)[^\n]*NOW" "symbols are not bound at start"
  "__stack_chk_fail" "no stack protector")

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND readelf -W -h -l -d --dyn-syms ${program} OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
  if(failed)
    message(SEND_ERROR "${program}: readelf failed")
    continue()
  endif()
  set(rest ${checks})
  while(rest)
    list(POP_FRONT rest pattern meaning)
    if(NOT elf MATCHES "${pattern}")
      message(SEND_ERROR "${program}: ${meaning}")
    endif()
  endwhile()
endforeach()

# Every compile but that of the build's own tools.
file(READ ${COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON source GET "${commands}" ${index} file)
  string(JSON command GET "${commands}" ${index} command)
  if(NOT source MATCHES "^(${TOOLS})/" AND NOT (command MATCHES " -D_FORTIFY_SOURCE=2 " AND command MATCHES " -O[1-3s] "))
    message(SEND_ERROR "${source}: compiled without checked buffer functions (_FORTIFY_SOURCE with optimisation)")
  endif()
endforeach()
