# Writes one CTest test per GoogleTest suite of a test program (KULISSO_TEST_JE_SUITE in
# tests/CMakeLists.txt): lists the program's cases and adds "Suite" running
# --gtest_filter=Suite.* for each suite. Run after every build of the program.
#   cmake -D PROGRAMM=… -D AUSGABE=… -D ORDNER=… -D FRIST=… [-D SPERRE=…] [-D UMGEBUNG=…]
#         [-D UMGEBUNG_AENDERN=…] [-D JACK_SUITEN=A|B…] -P gtest_suiten.cmake
# SPERRE is a resource every suite of the program holds; the suites named in JACK_SUITEN
# also hold "jackd".
execute_process(COMMAND "${PROGRAMM}" --gtest_list_tests
                WORKING_DIRECTORY "${ORDNER}" TIMEOUT 60
                OUTPUT_VARIABLE liste ERROR_VARIABLE fehler RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${AUSGABE}")
  message(FATAL_ERROR "${PROGRAMM} --gtest_list_tests failed (${rc}):\n${liste}\n${fehler}")
endif()

# A suite's line starts in the first column and ends with a dot, or with a dot and a
# comment naming the type of a typed suite; the cases follow indented.
string(REPLACE ";" "," liste "${liste}")
string(REPLACE "\n" ";" zeilen "${liste}")
get_filename_component(programmname "${PROGRAMM}" NAME)
set(text "")
foreach(zeile IN LISTS zeilen)
  if(NOT zeile MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  # Programs of different folders have suites of the same name; the program tells apart.
  # No space in the name: ctest keeps the durations it orders by in lines split at spaces.
  set(test "${suite}[${programmname}]")
  string(APPEND text "add_test([==[${test}]==] [==[${PROGRAMM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                     "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ORDNER}]==]"
                     " TIMEOUT ${FRIST} ENVIRONMENT [==[${UMGEBUNG}]==]"
                     " ENVIRONMENT_MODIFICATION [==[${UMGEBUNG_AENDERN}]==]")
  set(sperren ${SPERRE})
  if(JACK_SUITEN AND suite MATCHES "^(${JACK_SUITEN})$")
    list(APPEND sperren jackd)
  endif()
  if(sperren)
    string(APPEND text " RESOURCE_LOCK [==[${sperren}]==]")
  endif()
  string(APPEND text ")\n")
endforeach()
file(WRITE "${AUSGABE}" "${text}")
