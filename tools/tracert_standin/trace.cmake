# The stand-in's portable half: argument parsing and output lines. Included
# by the stand-in and by its native tests.
add_library(vuko_tracert_text STATIC ${CMAKE_CURRENT_LIST_DIR}/trace_text.cpp)
target_link_libraries(vuko_tracert_text PUBLIC vuko_core)
