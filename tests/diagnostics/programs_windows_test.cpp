// ping.exe and tracert.exe through the hidden runner, against loopback.
#include <gtest/gtest.h>

#include <string>

#include "core/files.hpp"
#include "core/text.hpp"
#include "diagnostics/diag.hpp"

namespace vuko {
namespace {

// The runner finds programs in the folders of PATH only.
bool onSearchPath(const std::string& program) {
    const std::string path = environmentVariable("PATH");
    size_t start = 0;
    // With <=, the part after the last ';' is visited too. For "C:\a;C:\b" (size 9) the parts are
    // 0-4 and 5-9, then start becomes 10 and the loop ends. An unset or empty PATH gives one empty
    // part and the answer false.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(';', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && pathExists(joinPath(folder, program))) return true;
        start = end + 1;
    }
    return false;
}

TEST(Programs, PingOfLoopbackAnswers) {
    const DiagResult r = diagRun(NetworkTestKind::ping, "127.0.0.1", 443, *systemDiagnosticTools());
    ASSERT_FALSE(r.error.has_value()) << r.error->text;
    // Only the address is looked for, because ping's wording changes with the display language of
    // Windows.
    EXPECT_NE(r.result.find("127.0.0.1"), std::string::npos) << r.result;
    EXPECT_EQ(r.result, trimSpace(r.result));  // the runner trims
}

TEST(Programs, TraceOfLoopback) {
    // Without tracert.exe the test is skipped, not failed.
    if (!onSearchPath("tracert.exe")) GTEST_SKIP() << "tracert.exe is not on PATH";
    const DiagResult r = diagRun(NetworkTestKind::trace, "127.0.0.1", 443, *systemDiagnosticTools());
    ASSERT_FALSE(r.error.has_value()) << r.error->text;
    EXPECT_NE(r.result.find("127.0.0.1"), std::string::npos) << r.result;
}

}  // namespace
}  // namespace vuko
