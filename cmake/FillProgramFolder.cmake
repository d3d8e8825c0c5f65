# Puts the shipped files of SHIPPED_DIR into the program folder PROGRAM_DIR. The files the
# programs or the user change there (the database, the dictionary, the replacement store and
# the settings with the account key) are copied only when missing: a rebuild keeps the user's
# copies, and deleting one brings the shipped copy back. The others are brought up to date.
#   cmake -DSHIPPED_DIR=<folder> -DPROGRAM_DIR=<folder> -P FillProgramFolder.cmake

set(user_files "^(Brenholt\\.mdb|try\\.xml|Velloric\\.ini|[a-z]?synonyms\\.syn)$")

file(GLOB_RECURSE shipped RELATIVE ${SHIPPED_DIR} ${SHIPPED_DIR}/*)
foreach(relative IN LISTS shipped)
  set(target ${PROGRAM_DIR}/${relative})
  get_filename_component(folder ${target} DIRECTORY)
  if(NOT relative MATCHES "${user_files}")
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${SHIPPED_DIR}/${relative} ${target} ONLY_IF_DIFFERENT)
  else()
    if(NOT EXISTS ${target})
      # The journal of a database deleted by hand would be played into the fresh copy.
      file(REMOVE ${target}-wal ${target}-shm ${target}-journal)
      file(COPY ${SHIPPED_DIR}/${relative} DESTINATION ${folder})
    endif()
    # They hold the user's logins, articles, choices and the account key: their owner's alone,
    # a copy kept from an earlier build too.
    file(CHMOD ${target} PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
endforeach()
