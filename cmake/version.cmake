# The program's version has one source, project(... VERSION) at the top; the
# version block of resources/vuko.rc builds its numbers and texts from these.
add_compile_definitions(
  VUKO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  VUKO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  VUKO_VERSION_PATCH=${PROJECT_VERSION_PATCH})
