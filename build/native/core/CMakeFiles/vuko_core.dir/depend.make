# Empty dependencies file for vuko_core.
# This may be replaced when dependencies are built.
