
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/core/app.cpp" "core/CMakeFiles/vuko_core.dir/app.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/app.cpp.o.d"
  "/work/main/core/files.cpp" "core/CMakeFiles/vuko_core.dir/files.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/files.cpp.o.d"
  "/work/main/core/json.cpp" "core/CMakeFiles/vuko_core.dir/json.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/json.cpp.o.d"
  "/work/main/core/json_bind.cpp" "core/CMakeFiles/vuko_core.dir/json_bind.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/json_bind.cpp.o.d"
  "/work/main/core/startup.cpp" "core/CMakeFiles/vuko_core.dir/startup.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/startup.cpp.o.d"
  "/work/main/core/storage.cpp" "core/CMakeFiles/vuko_core.dir/storage.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/storage.cpp.o.d"
  "/work/main/core/switches.cpp" "core/CMakeFiles/vuko_core.dir/switches.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/switches.cpp.o.d"
  "/work/main/core/text.cpp" "core/CMakeFiles/vuko_core.dir/text.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/text.cpp.o.d"
  "/work/main/core/zoned_time.cpp" "core/CMakeFiles/vuko_core.dir/zoned_time.cpp.o" "gcc" "core/CMakeFiles/vuko_core.dir/zoned_time.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
