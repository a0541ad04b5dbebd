# talmiron.h is the one list of TALMIRON's exports. This writes talmiron_exports.h into `folder`:
# TALMIRON_EXPORTS(X) with X(name) for every export declared there, from which the program makes
# its table of functions and binds them by name.
function(talmiron_export_names header folder)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} declarations REGEX "^AWE_EXPORT ")
  set(lines "")
  foreach(declaration IN LISTS declarations)
    if(declaration MATCHES "([A-Z][A-Z0-9]*)\\(")
      string(APPEND lines " \\\n    X(${CMAKE_MATCH_1})")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${folder}/talmiron_exports.h
       CONTENT "#pragma once\n/* Made by the build from the declarations of talmiron.h: X(name) for every export. */\n#define TALMIRON_EXPORTS(X)@lines@\n"
       @ONLY)
endfunction()
