# Checks that each program was built with the usual hardening: position-independent, a
# stack protector, checked buffer functions, and relocations read-only and bound at start.
#   cmake -DPROGRAMS=<file;file...> -P HardeningTest.cmake

# Pairs of what readelf must show and what it means when it does not.
set(checks
  "Type: +DYN" "not position-independent"
  "GNU_RELRO" "no read-only relocations"
  "\\(FLAGS(_1)?\\)[^\n]*NOW" "symbols are not bound at start"
  "__stack_chk_fail" "no stack protector"
  "__[a-z]+_chk@" "no checked buffer functions (_FORTIFY_SOURCE)")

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
