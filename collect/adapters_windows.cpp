/*
 * Supplies hiddenOutput as the runner; decoding and errors stay with the shared overload.
 */
#include "collect/adapters.hpp"

namespace vuko {

Result<AdapterReading> readNetAdapters(Deadline deadline) {
    return readNetAdapters(deadline, hiddenOutput);
}

}  // namespace vuko
