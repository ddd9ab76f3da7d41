# Checks who may include whom, in every header and source under src/: each
# folder (each engine area under platform/) includes its own files and those
# of the folders its rule below names, nothing else. The engine includes
# nothing of the game, and only its sources name the system's and the
# backends' headers (SDL, GL, Bullet, SQLite, curl, iconv, POSIX); the game
# names the standard library, glm and nlohmann/json, and app also CLI11.
#
#   cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake              check the tree
#   cmake -DSOURCE_DIR=<src> -DSELF_TEST=ON -P CheckLayering.cmake
#       plant a wrong include in one file of each folder and fail unless
#       every one of them is caught
#
# Keep the rules in step with the README's source layout.

cmake_minimum_required(VERSION 3.20)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(engine_areas core input window render ui audio physics store ads purchase services net media)
foreach(area IN LISTS engine_areas)
  list(APPEND engine_folders "platform/${area}")
endforeach()

# The engine: its core holds the engine object, which owns every service.
set(rule_platform/core ${engine_folders})
set(rule_platform/input platform/core)
set(rule_platform/window platform/core platform/input platform/render)
set(rule_platform/render platform/core platform/physics platform/ui platform/window)
set(rule_platform/ui platform/core platform/input platform/render)
set(rule_platform/audio platform/core)
set(rule_platform/physics platform/core)
set(rule_platform/store platform/core)
# The advertising stand-in draws its advertisement with the toolkit.
set(rule_platform/ads platform/core platform/input platform/render platform/ui)
# The purchase stand-in draws its confirmation sheet with the toolkit.
set(rule_platform/purchase platform/core platform/input platform/render platform/ui)
set(rule_platform/services platform/core)
set(rule_platform/net platform/core)
set(rule_platform/media platform/core platform/render)

# The game, from the bottom up. The match's four folders (the match, the
# fighters, the brains, the controls) work as one and include each other.
# The match reaches the HUD and the game's flow; the fighters reach the match
# through their seam (FighterMatch) and of the interface only the bar over a
# fighter; the brains and the controls reach neither.
set(match_folders match fighter ai controls)
set(rule_core ${engine_folders})
set(rule_data core ${engine_folders})
set(rule_profile core data ${engine_folders})
set(rule_audio core data ${engine_folders})
set(rule_online core data profile ${engine_folders})
set(rule_match core data profile audio ui shell ${match_folders} ${engine_folders})
set(rule_fighter core data profile audio ui ${match_folders} ${engine_folders})
set(rule_ai core data profile audio ${match_folders} ${engine_folders})
set(rule_controls core data profile audio ${match_folders} ${engine_folders})
# Advertising sits beside the interface: the pop-ups ask it for
# advertisements, and it shows the loading overlay.
set(rule_commerce core data profile audio match ui ${engine_folders})
set(rule_ui core data profile audio online commerce shell ${match_folders} ${engine_folders})
set(rule_shell core data profile audio online commerce ui ${match_folders} ${engine_folders})
set(rule_content core data profile audio online commerce ui ${match_folders} ${engine_folders})
set(rule_devtools core data profile audio online commerce ui shell content ${match_folders} ${engine_folders})
set(rule_app core data profile audio online commerce ui shell content devtools ${match_folders} ${engine_folders})

set(game_folders core data profile audio online commerce ${match_folders} ui shell content devtools app)
set(all_folders ${engine_folders} ${game_folders})

# The folder a path below src/ belongs to ("platform/render", "ui", ...).
function(folder_of path out)
  string(REGEX MATCH "^platform/[^/]+" engine "${path}")
  if(engine)
    set(${out} "${engine}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

# Appends to `failures` what is wrong with `line`, an include of `file`.
function(check_include file line)
  folder_of("${file}" folder)
  if(line MATCHES "^#include \"([^\"]+)\"")
    folder_of("${CMAKE_MATCH_1}" target)
    if(NOT target STREQUAL folder AND NOT target IN_LIST rule_${folder})
      set(failures "${failures}${file}: ${line} (${folder} may not include ${target})\n"
        PARENT_SCOPE)
    endif()
    return()
  endif()
  if(NOT line MATCHES "^#include <([^>]+)>")
    return()
  endif()
  set(header "${CMAKE_MATCH_1}")
  # The standard library's headers have a slash-free name without extension.
  if(header MATCHES "^[a-z_0-9]+$" OR header MATCHES "^glm/")
    return()
  endif()
  if(folder MATCHES "^platform/")
    if(file MATCHES "\\.cpp$")
      return()
    endif()
    set(why "an engine header names only the standard library and glm")
  else()
    if(header MATCHES "^nlohmann/" OR (folder STREQUAL "app" AND header MATCHES "^CLI/"))
      return()
    endif()
    set(why "the game reaches the system and the backends only through the engine")
  endif()
  set(failures "${failures}${file}: ${line} (${why})\n" PARENT_SCOPE)
endfunction()

# Every include of every file, as "path|line" below src/.
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(includes "")
set(unknown "")
foreach(file IN LISTS files)
  folder_of("${file}" folder)
  if(NOT folder IN_LIST all_folders)
    string(APPEND unknown "${file}: the folder ${folder} has no rule\n")
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^#include ")
  foreach(line IN LISTS lines)
    list(APPEND includes "${file}|${line}")
  endforeach()
endforeach()

function(check_all out)
  set(failures "")
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} file)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${entry}" ${start} -1 line)
    check_include("${file}" "${line}")
  endforeach()
  set(${out} "${failures}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  # For each folder, one of its files gains an include it may not have: of a
  # folder its rule leaves out, or (where it may include every folder) a
  # backend's header.
  set(missed "")
  foreach(folder IN LISTS all_folders)
    set(victim "")
    foreach(file IN LISTS files)
      folder_of("${file}" owner)
      if(owner STREQUAL folder AND file MATCHES "\\.h$")
        set(victim "${file}")
        break()
      endif()
    endforeach()
    if(NOT victim)
      string(APPEND missed "${folder}: no header to plant an include in\n")
      continue()
    endif()
    set(planted "#include <SDL.h>")
    foreach(other IN LISTS all_folders)
      if(NOT other STREQUAL folder AND NOT other IN_LIST rule_${folder})
        set(planted "#include \"${other}/Planted.h\"")
        break()
      endif()
    endforeach()
    check_all(found "${victim}|${planted}")
    if(NOT found)
      string(APPEND missed "${victim}: ${planted} was not caught\n")
    endif()
  endforeach()
  if(missed)
    message(FATAL_ERROR "The layering check misses wrong includes:\n${missed}")
  endif()
  message(STATUS "A wrong include in each folder is caught")
  return()
endif()

check_all(failures ${includes})
if(failures OR unknown)
  message(FATAL_ERROR "Layering broken:\n${unknown}${failures}")
endif()
message(STATUS "Layering holds: ${CMAKE_CURRENT_LIST_FILE}")
