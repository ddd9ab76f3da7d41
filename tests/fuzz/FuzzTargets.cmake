# The fuzz targets' sources, shared by the libFuzzer executables
# (-DGEMFALL_FUZZ=ON) and the corpus replay of the ordinary tests.
set(FUZZ_TARGET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvFuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopOptionsFuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileFuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageFuzz.cpp
)
set(FUZZ_TARGET_NAMES
  csv_reader table_load profile_record profile_import desktop_options stage_loader
  config_loaders)
