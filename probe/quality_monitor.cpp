/*
 * Fixes the name of the stored quality file inside the data folder.
 */
#include "probe/quality_monitor.hpp"

#include "core/files.hpp"

namespace vuko {

std::string qualityPath(const std::string& dataFolder) { return joinPath(dataFolder, "internet-quality.json"); }

}  // namespace vuko
