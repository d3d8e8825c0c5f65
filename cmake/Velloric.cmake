# Shared build settings: one interface target every target links, one way to declare a
# subsystem library, one way to register a test.

add_library(velloric_options INTERFACE)
target_compile_options(velloric_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# Debian's hardening set: stack protector, checked buffer functions (they need the optimiser),
# read-only relocations bound at start, and position-independent executables.
target_compile_options(velloric_options INTERFACE -fstack-protector-strong -Wformat -Werror=format-security
                                                  $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
target_link_options(velloric_options INTERFACE -Wl,-z,relro -Wl,-z,now)
# CI builds (the variable CI set, as .ci/run sets it) take every compiler warning for an error.
if(DEFINED ENV{CI})
  target_compile_options(velloric_options INTERFACE -Werror)
endif()
target_compile_definitions(velloric_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
target_include_directories(velloric_options INTERFACE ${PROJECT_SOURCE_DIR})

# velloric_library(NAME [SOURCES files...] [EXCLUDE files...] LINKS deps...): a static library of
# every source in the calling folder, or of the SOURCES given, less the EXCLUDE files.
function(velloric_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCLUDE;LINKS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp ${sources})
  list(FILTER has_cpp INCLUDE REGEX "\\.cpp$")
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC velloric_options ${ARG_LINKS})
    # Automoc looks for new headers only when it runs again: a changed file list makes it.
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
    list(JOIN sources "\n" source_list)
    if(EXISTS ${list_file})
      file(READ ${list_file} previous_list)
      if(NOT previous_list STREQUAL source_list)
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
      endif()
    endif()
    file(WRITE ${list_file} "${source_list}")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE velloric_options ${ARG_LINKS})
  endif()
endfunction()

# velloric_test(NAME SOURCES files... LINKS libs... [GUI] [KEYRING] [XVFB] [LABELS ...])
# GUI tests get a QApplication, the others a QCoreApplication. Widgets and the browser run
# offscreen; each test makes its own temporary program folder (tests/support). KEYRING tests
# run in a private D-Bus session with a keyring of their own. XVFB tests run on real X
# windows, on a virtual display of their own (labelled XVFB).
function(velloric_test name)
  cmake_parse_arguments(ARG "GUI;KEYRING;XVFB" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main velloric_test_main_gui)
  else()
    set(main velloric_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${main} ${ARG_LINKS})
  add_dependencies(${name} shipped)
  set(command $<TARGET_FILE:${name}>)
  if(ARG_KEYRING)
    set(command sh ${PROJECT_SOURCE_DIR}/tests/support/with-keyring.sh ${command})
  endif()
  set(platform offscreen)
  if(ARG_XVFB)
    set(command xvfb-run -a -s "-screen 0 1280x1024x24" ${command})
    set(platform xcb)
    list(APPEND ARG_LABELS XVFB)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set(env "VELLORIC_PROGRAM_SOURCE=${SHIPPED_DIR}" "QT_QPA_PLATFORM=${platform}" "LC_ALL=C.UTF-8"
          "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 LABELS "${ARG_LABELS}")
endfunction()
