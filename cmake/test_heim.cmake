# The home every ctest test is started with (tests/CMakeLists.txt): an empty folder made
# before the first test and looked at after the last. Each test program makes a home of
# its own at its start (tests/gemeinsam/eigenes_heim.cpp); whatever a test leaves in the
# home it was started with came past that, and would have landed in the user's own.
#   cmake -D HEIM=… -D SCHRITT=leeren -P test_heim.cmake    empties it (or makes it)
#   cmake -D HEIM=… -D SCHRITT=pruefen -P test_heim.cmake   fails and names what is in it
if(NOT HEIM)
  message(FATAL_ERROR "HEIM is not set")
endif()

if(SCHRITT STREQUAL "leeren")
  file(REMOVE_RECURSE "${HEIM}")
  file(MAKE_DIRECTORY "${HEIM}")
elseif(SCHRITT STREQUAL "pruefen")
  if(NOT IS_DIRECTORY "${HEIM}")
    message(FATAL_ERROR "The tests' home ${HEIM} is gone: a test removed the home it was started with.")
  endif()
  # Hidden files too ("*" matches ".config"); folders named as well as their files.
  file(GLOB_RECURSE drin LIST_DIRECTORIES true RELATIVE "${HEIM}" "${HEIM}/*")
  if(drin)
    list(SORT drin)
    list(LENGTH drin anzahl)
    list(JOIN drin "\n  " liste)
    message(FATAL_ERROR "The tests left ${anzahl} entries in the home they were started with (${HEIM}); "
                        "in the user's home they would be among their productions and settings:\n  ${liste}")
  endif()
  message(STATUS "The home the tests were started with is as it was: empty (${HEIM}).")
else()
  message(FATAL_ERROR "SCHRITT must be leeren or pruefen, not \"${SCHRITT}\"")
endif()
