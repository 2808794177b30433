# Reproducible release builds (scripts/release.sh sets VUKO_RELEASE=ON): the
# same commit built in any folder gives the same executable, byte for byte.
# The normal build and the tests are left as they are.
option(VUKO_RELEASE "build the executable for a reproducible release" OFF)

if(VUKO_RELEASE)
  # No build folder in __FILE__ texts or anywhere else in the objects.
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>")
  if(WIN32)
    # A PE header without the link time.
    add_link_options(-Wl,--no-insert-timestamp)
  endif()
endif()
