# Writes one CTest test per GoogleTest suite of a test program (KULISSO_TEST_JE_SUITE in
# tests/CMakeLists.txt): lists the program's cases and adds "Suite" running
# --gtest_filter=Suite.* for each suite. Run after every build of the program.
#   cmake -D PROGRAMM=… -D AUSGABE=… -D ORDNER=… -D FRIST=… [-D SPERRE=…] [-D UMGEBUNG=…]
#         [-D UMGEBUNG_AENDERN=…] [-D JACK_SUITEN=A|B…] [-D LAUFZEITEN=…] [-D TESTLISTE=…]
#         -P gtest_suiten.cmake
# TESTLISTE names a variable the written file sets to the names of the tests it adds, as
# gtest_discover_tests does (tests/CMakeLists.txt sets their home from it).
# SPERRE is a resource every suite of the program holds; the suites named in JACK_SUITEN
# also hold "jackd".
# LAUFZEITEN is a table of seconds per test as measured on two busy cores ("12.5
# Suite[program]" a line). ctest starts the costliest tests first, but a fresh build
# folder has no durations of its own: the table's stand in (COST). A suite measured
# longer than kTeilSekunden runs in parts of whole cases, each its own test
# ("Suite[program]#1" and so on), so that one long suite does not finish alone at the end
# of the run on a machine with few cores.
set(kTeilSekunden 25)
set(kosten_tabelle "")
if(LAUFZEITEN AND EXISTS "${LAUFZEITEN}")
  file(STRINGS "${LAUFZEITEN}" kosten_tabelle REGEX "^[0-9.]+ [^ ]+$")
endif()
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

# The suites in the order listed, and the cases of each (a case's line is indented; a
# comment after it names the parameter of a parameterised case).
set(suiten "")
foreach(zeile IN LISTS zeilen)
  if(zeile MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suiten "${suite}")
    set("faelle_${suite}" "")
  elseif(suiten AND zeile MATCHES "^  ([^ #]+)")
    list(APPEND "faelle_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Adds the test `test` running the cases `filter` with the properties every test of the
# program has, and COST `kosten` where the table knows the suite.
function(test_schreiben test filter kosten sperren)
  set(namen ${namen} "${test}" PARENT_SCOPE)
  string(APPEND text "add_test([==[${test}]==] [==[${PROGRAMM}]==] [==[--gtest_filter=${filter}]==])\n"
                     "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ORDNER}]==]"
                     " TIMEOUT ${FRIST} ENVIRONMENT [==[${UMGEBUNG}]==]"
                     " ENVIRONMENT_MODIFICATION [==[${UMGEBUNG_AENDERN}]==]")
  if(sperren)
    string(APPEND text " RESOURCE_LOCK [==[${sperren}]==]")
  endif()
  if(NOT kosten STREQUAL "")
    string(APPEND text " COST ${kosten}")
  endif()
  string(APPEND text ")\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

set(text "")
set(namen "")
foreach(suite IN LISTS suiten)
  # Programs of different folders have suites of the same name; the program tells apart.
  # No space in the name: ctest keeps the durations it orders by in lines split at spaces.
  set(test "${suite}[${programmname}]")
  set(sperren ${SPERRE})
  if(JACK_SUITEN AND suite MATCHES "^(${JACK_SUITEN})$")
    list(APPEND sperren jackd)
  endif()
  set(kosten "")
  foreach(eintrag IN LISTS kosten_tabelle)
    if(eintrag MATCHES "^([0-9.]+) (.+)$" AND CMAKE_MATCH_2 STREQUAL test)
      set(kosten "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
  list(LENGTH "faelle_${suite}" n_faelle)
  set(teile 1)
  if(NOT kosten STREQUAL "" AND n_faelle GREATER 1)
    # Whole seconds are enough to choose the number of parts.
    string(REGEX REPLACE "\\..*" "" sekunden "${kosten}")
    math(EXPR teile "(${sekunden} + ${kTeilSekunden} - 1) / ${kTeilSekunden}")
    if(teile GREATER n_faelle)
      set(teile ${n_faelle})
    endif()
  endif()
  if(teile LESS_EQUAL 1)
    test_schreiben("${test}" "${suite}.*" "${kosten}" "${sperren}")
    continue()
  endif()
  # The cases dealt out in turn, so that neighbours, which often cost alike, part.
  math(EXPR letzter "${teile} - 1")
  foreach(t RANGE ${letzter})
    set("filter_${t}" "")
  endforeach()
  set(t 0)
  foreach(fall IN LISTS "faelle_${suite}")
    if(filter_${t} STREQUAL "")
      set("filter_${t}" "${suite}.${fall}")
    else()
      string(APPEND "filter_${t}" ":${suite}.${fall}")
    endif()
    math(EXPR t "(${t} + 1) % ${teile}")
  endforeach()
  math(EXPR teil_kosten "${sekunden} / ${teile} + 1")
  foreach(t RANGE ${letzter})
    math(EXPR nummer "${t} + 1")
    test_schreiben("${test}#${nummer}" "${filter_${t}}" "${teil_kosten}" "${sperren}")
  endforeach()
endforeach()
if(TESTLISTE)
  list(JOIN namen "]==] [==[" namen)
  string(APPEND text "set([==[${TESTLISTE}]==] [==[${namen}]==])\n")
endif()
file(WRITE "${AUSGABE}" "${text}")
