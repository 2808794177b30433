/*
 * Checks the decision whether this process is the only instance, made from two facts: whether a
 * mutex handle was obtained and the last error code.
 */
#include "core/single_instance.hpp"

#include <gtest/gtest.h>

namespace vuko {
namespace {

TEST(SingleInstance, OnlyAHandleWithoutTheMutexExistingMakesTheOnlyInstance) {
    // An existing mutex still yields a handle, so the handle alone proves nothing; without one,
    // the answer is no.
    const struct {
        const char* name;
        bool gotHandle;
        uint32_t lastError;
        bool only;
    } cases[] = {
        {"created", true, 0, true},
        {"already exists", true, kErrorAlreadyExists, false},
        {"access denied: made elevated or by another account", false, kErrorAccessDenied, false},
        {"other failure: the name taken by another kind of object", false, 6, false},  // ERROR_INVALID_HANDLE
        {"other failure without a code", false, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(onlyInstance(c.gotHandle, c.lastError), c.only) << c.name;
}

}  // namespace
}  // namespace vuko
