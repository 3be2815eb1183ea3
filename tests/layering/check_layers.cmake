# Fails when a source file breaks the layering of src/. Run with -DSOURCE_DIR=<the src folder>.
#
# The layers, top down: the mains (main.cpp, and web_main.cpp for the browser); quiz/ and app/;
# bank/ ui/ sound/ print/; console/; host/. A file may include its own layer and those below,
# and besides:
# - src/host/ itself holds only the interfaces the core is written against: headers that include
#   no folder of host/.
# - Outside host/ and the mains, nothing includes a folder of host/ (a backend), but for the PC
#   keyboard's names below.
# - Only the mains and the host backends include a platform's headers (ncurses, SDL, X11,
#   emscripten, POSIX); the plain folders (text_mode, text, keyboard, kit) include none.
# - A backend includes the interfaces and the shared folders (posix, text, keyboard, kit,
#   text_mode), never another backend, but through the allow-list below.
set(rank_main 5)
set(rank_quiz 4)
set(rank_app 4)
set(rank_bank 3)
set(rank_ui 3)
set(rank_sound 3)
set(rank_print 3)
set(rank_console 2)
set(rank_host 1)
set(platform_headers "^(n?curses|ncursesw/|term\\.h|SDL|X11/|emscripten|unistd\\.h|fcntl\\.h|poll\\.h|signal\\.h|spawn\\.h|dlfcn\\.h|pwd\\.h|grp\\.h|termios\\.h|langinfo\\.h|netdb\\.h|pthread\\.h|dirent\\.h|sys/|netinet/|arpa/)")
set(plain_folders "^(text_mode|text|keyboard|kit)$")
set(shared_folders "^(posix|text|keyboard|kit|text_mode)$")
# What the core may take from host's folders: the names that its key traps compare.
set(core_may_include "^host/keyboard/pc_keys\\.h$")
# Includes from one backend into another, each "folder|included header" with why.
set(backend_allowed
    # The one square wave: every speaker that makes samples makes them alike.
    "[^/]+|host/audio/square_wave\\.h"
    # The play-out on the clock, for speakers whose sound has no queue to ask.
    "[^/]+|host/audio/playout_timer\\.h"
    # The loader hands out what the module makes; the module's table names no SDL type.
    "sdl_loader|host/sdl/sdl_module\\.h"
    # Silence with the pauses kept, where the module has no sound card.
    "sdl_loader|host/audio/silent_speaker\\.h")

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no source folder '${SOURCE_DIR}'")
endif()

function(backend_include_allowed folder included result)
  set(${result} FALSE PARENT_SCOPE)
  foreach(entry IN LISTS backend_allowed)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 from)
    list(GET parts 1 header)
    if(folder MATCHES "^${from}$" AND included MATCHES "^${header}$")
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(web_)?main\\.cpp$")
    set(layer main)
  else()
    string(REGEX MATCH "^[^/]+" layer "${source}")
  endif()
  if(NOT DEFINED rank_${layer})
    list(APPEND faults "${source} is in no known layer")
    continue()
  endif()
  # The folder of host/ that the file is in; empty for the interfaces and outside host/.
  set(folder "")
  if(source MATCHES "^host/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  elseif(source MATCHES "^host/[^/]+$" AND NOT source MATCHES "\\.h$")
    list(APPEND faults "${source} is not an interface, the only kind of file src/host/ holds")
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    if(included MATCHES "${platform_headers}")
      if(NOT (layer STREQUAL "main" OR (NOT folder STREQUAL "" AND NOT folder MATCHES
                                                                      "${plain_folders}")))
        list(APPEND faults "${source} includes ${included}, a platform header")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+/" first "${included}")
    string(REGEX REPLACE "/$" "" target "${first}")
    if(target STREQUAL "" OR NOT DEFINED rank_${target})
      continue()  # the standard library, a system header, or a file beside it
    endif()
    if(rank_${target} GREATER rank_${layer})
      list(APPEND faults "${source} includes ${included}, a layer above it")
      continue()
    endif()
    if(NOT included MATCHES "^host/([^/]+)/")
      continue()  # an interface, or a layer above host/
    endif()
    set(included_folder "${CMAKE_MATCH_1}")
    if(layer STREQUAL "main" OR included_folder STREQUAL folder)
      continue()
    endif()
    if(NOT layer STREQUAL "host")
      if(NOT included MATCHES "${core_may_include}")
        list(APPEND faults "${source} includes ${included}, a host backend")
      endif()
    elseif(folder STREQUAL "")
      list(APPEND faults "${source} includes ${included}: an interface includes no backend")
    elseif(NOT included_folder MATCHES "${shared_folders}")
      backend_include_allowed("${folder}" "${included}" allowed)
      if(NOT allowed)
        list(APPEND faults "${source} includes ${included}, another backend")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering faults:\n  ${text}")
endif()
message(STATUS "Layering holds for ${SOURCE_DIR}")
