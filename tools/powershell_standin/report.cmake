# The stand-in's portable half: report JSON, PowerShell's number texts, the
# audit's lists and the command parsing. Included by the stand-in and by its
# native tests.
add_library(vuko_standin_report STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audit_lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powershell_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_json.cpp)
target_link_libraries(vuko_standin_report PUBLIC vuko_core)
