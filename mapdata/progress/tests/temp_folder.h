/*
 * Google Test runs SetUp() before each test body and TearDown() after it, so derived tests can use
 * folder_ only from inside the body.
 */
#pragma once
// A fresh folder per test, removed afterwards, and small file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace qv::testing_progress {

namespace fs = std::filesystem;

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs this writable buffer, and
        // the buffer holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "quorvel-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec, which is ignored, so
        // cleanup does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void Write(const fs::path& path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder_;
};

// Names a parameterised case after its `name` member.
struct NameOf {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace qv::testing_progress
