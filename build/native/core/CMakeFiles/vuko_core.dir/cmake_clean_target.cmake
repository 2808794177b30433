file(REMOVE_RECURSE
  "libvuko_core.a"
)
