# Fails when the engine (src/platform) includes a header of the game's layers,
# or when a game header includes a third-party header other than glm and
# nlohmann/json. Run by CTest: cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake
set(game_layers core shell data profile match fighter ai controls ui online commerce audio content devtools app)
list(JOIN game_layers "|" game_pattern)

set(failures "")
file(GLOB_RECURSE engine_files "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
foreach(file IN LISTS engine_files)
  file(STRINGS "${file}" lines REGEX "^#include \"(${game_pattern})/")
  foreach(line IN LISTS lines)
    string(APPEND failures "${file}: ${line}\n")
  endforeach()
endforeach()

set(game_headers "")
foreach(layer IN LISTS game_layers)
  file(GLOB_RECURSE layer_headers "${SOURCE_DIR}/${layer}/*.h")
  list(APPEND game_headers ${layer_headers})
endforeach()
foreach(file IN LISTS game_headers)
  file(STRINGS "${file}" lines REGEX "^#include <")
  foreach(line IN LISTS lines)
    # Standard headers have no extension or a slash-free name; glm and
    # nlohmann are allowed.
    if(line MATCHES "^#include <(glm|nlohmann)/")
      continue()
    endif()
    if(line MATCHES "^#include <[a-z_0-9]+>")
      continue()
    endif()
    string(APPEND failures "${file}: ${line}\n")
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Layering broken:\n${failures}")
endif()
message(STATUS "Layering holds: ${CMAKE_CURRENT_LIST_FILE}")
