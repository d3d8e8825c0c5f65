# Runs the fill step as the build does: into an empty program folder; again after the user
# changed their files and a rebuild made new shipped ones; and again after the user deleted
# some of theirs.
#   cmake -DSCRIPT=<FillProgramFolder.cmake> -DWORK=<scratch folder> -P FillProgramFolderTest.cmake

set(shipped ${WORK}/shipped)
set(program ${WORK}/program)
file(REMOVE_RECURSE ${WORK})

# The files the programs and the user change, and files that only the build writes.
set(user_files Brenholt.mdb try.xml Velloric.ini synonyms.syn asynonyms.syn zsynonyms.syn)
set(build_files start.html Velloric.html images/btn_help.bmp)

# make_shipped(<text> <time>): the shipped files as a build made them at <time>.
function(make_shipped text time)
  foreach(file IN LISTS user_files build_files)
    file(WRITE ${shipped}/${file} "${text}")
    execute_process(COMMAND touch -d ${time} ${shipped}/${file} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(CHMOD ${shipped}/Velloric.ini PERMISSIONS OWNER_READ OWNER_WRITE)
endfunction()

function(fill)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSHIPPED_DIR=${shipped} -DPROGRAM_DIR=${program} -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the fill step failed")
  endif()
endfunction()

# expect(<text> <files>...): each file of the program folder holds <text>.
function(expect text)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${program}/${file})
      message(SEND_ERROR "${step}: ${file} is missing")
      continue()
    endif()
    file(READ ${program}/${file} actual)
    if(NOT actual STREQUAL text)
      message(SEND_ERROR "${step}: ${file} holds \"${actual}\", not \"${text}\"")
    endif()
  endforeach()
endfunction()

function(expect_owner_only file)
  execute_process(COMMAND stat -c %a ${program}/${file} OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT mode STREQUAL "600")
    message(SEND_ERROR "${step}: ${file} has mode ${mode}, not 600")
  endif()
endfunction()

set(step "first build")
make_shipped("shipped 1" "1 hour ago")
fill()
expect("shipped 1" ${user_files} ${build_files})
foreach(file IN LISTS user_files)
  expect_owner_only(${file})
endforeach()

set(step "rebuild after the user's changes")
foreach(file IN LISTS user_files)
  file(WRITE ${program}/${file} "user's")
endforeach()
# A replacement store kept from a build that left it readable by everyone.
file(CHMOD ${program}/try.xml PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
make_shipped("shipped 2" "1 hour")
fill()
expect("user's" ${user_files})
expect_owner_only(try.xml)
expect("shipped 2" ${build_files})

set(step "rebuild after the user deleted files")
set(deleted Brenholt.mdb Velloric.ini asynonyms.syn)
file(REMOVE ${program}/Brenholt.mdb ${program}/Velloric.ini ${program}/asynonyms.syn)
file(WRITE ${program}/Brenholt.mdb-wal "journal of the deleted database")
fill()
expect("shipped 2" ${deleted})
expect_owner_only(Velloric.ini)
expect("user's" try.xml synonyms.syn zsynonyms.syn)
if(EXISTS ${program}/Brenholt.mdb-wal)
  message(SEND_ERROR "${step}: the deleted database's journal is still there")
endif()
