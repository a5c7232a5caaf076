// Starting a program on its own: arguments reach it exactly as given (no
// shell reads them), and a program that is not there is an error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/detached_process.h"

namespace qv::test {
namespace {

TEST(DetachedProcess, ArgumentsReachTheProgramUntouched) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quorvel_detached";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "out.txt";
    const auto marker = dir / "injected";
    // The argument would run `touch` if a shell read it.
    const std::string argument = "https://example.org/?a=1;touch " + marker.string() + "&b=$(id)";
    std::string error;
    ASSERT_TRUE(StartDetached({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", argument, out.string()}, error))
        << error;
    std::string got;
    for (int i = 0; i < 200 && got != argument; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(got, argument);
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::filesystem::remove_all(dir);
}

TEST(DetachedProcess, AMissingProgramIsAnError) {
    std::string error;
    EXPECT_FALSE(StartDetached({"quorvel-no-such-program-xyz", "https://example.org"}, error));
    EXPECT_NE(error.find("quorvel-no-such-program-xyz"), std::string::npos) << error;
    EXPECT_FALSE(StartDetached({}, error));
    EXPECT_EQ(error, "no program given");
}

}  // namespace
}  // namespace qv::test
