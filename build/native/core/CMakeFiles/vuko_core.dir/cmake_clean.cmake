file(REMOVE_RECURSE
  "CMakeFiles/vuko_core.dir/app.cpp.o"
  "CMakeFiles/vuko_core.dir/app.cpp.o.d"
  "CMakeFiles/vuko_core.dir/files.cpp.o"
  "CMakeFiles/vuko_core.dir/files.cpp.o.d"
  "CMakeFiles/vuko_core.dir/json.cpp.o"
  "CMakeFiles/vuko_core.dir/json.cpp.o.d"
  "CMakeFiles/vuko_core.dir/json_bind.cpp.o"
  "CMakeFiles/vuko_core.dir/json_bind.cpp.o.d"
  "CMakeFiles/vuko_core.dir/startup.cpp.o"
  "CMakeFiles/vuko_core.dir/startup.cpp.o.d"
  "CMakeFiles/vuko_core.dir/storage.cpp.o"
  "CMakeFiles/vuko_core.dir/storage.cpp.o.d"
  "CMakeFiles/vuko_core.dir/switches.cpp.o"
  "CMakeFiles/vuko_core.dir/switches.cpp.o.d"
  "CMakeFiles/vuko_core.dir/text.cpp.o"
  "CMakeFiles/vuko_core.dir/text.cpp.o.d"
  "CMakeFiles/vuko_core.dir/zoned_time.cpp.o"
  "CMakeFiles/vuko_core.dir/zoned_time.cpp.o.d"
  "libvuko_core.a"
  "libvuko_core.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/vuko_core.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
