// Patch notes over real loopback HTTP against a real database file.
#include <gtest/gtest.h>

#include "server/tests/api_server.h"
#include "server/notes/patch_notes.h"

namespace qv::server::notes {
namespace {

using nlohmann::json;
using test::ApiServer;

TEST(PatchNoteVersions, ReadsDottedNumbersOnly) {
    using V = std::vector<long long>;
    EXPECT_EQ(ParseVersion("1.4"), V({1, 4}));
    EXPECT_EQ(ParseVersion("1.4.0.0"), V({1, 4}));
    EXPECT_EQ(ParseVersion("1.10.2"), V({1, 10, 2}));
    for (const char* bad : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "v1.2", "1.2-beta", "1.-2"}) {
        EXPECT_EQ(ParseVersion(bad), std::nullopt) << bad;
    }
    EXPECT_GT(*ParseVersion("1.10"), *ParseVersion("1.9.9"));
}

TEST(PatchNotes, NewestNotYetPassedVersionInTheLanguageElseEnglish) {
    ApiServer api([](ActionTable& t, storage::DatabasePool& p) { AddPatchNotesActions(t, p); });
    {
        auto db = api.Pool().Acquire();
        SetPatchNotes(*db, "1.3.0", "English", "old");
        SetPatchNotes(*db, "1.4.0", "English", "new in English");
        SetPatchNotes(*db, "1.4.0", "Korean", "new in Korean");
        SetPatchNotes(*db, "1.3.0", "Korean", "old in Korean");
        SetPatchNotes(*db, "1.5.0", "English", "not out yet");
        SetPatchNotes(*db, "1.5.0", "English", "next");  // replaced
    }
    const auto ask = [&api](const char* version, const char* language) {
        return api.Call("GetPatchNotes", {{"version", version}, {"language", language}});
    };
    const auto notes = [](const char* content, const char* version) {
        return json{{"status", 0}, {"content", content}, {"version", version}};
    };
    EXPECT_EQ(ask("1.4.0", "Korean"), notes("new in Korean", "1.4.0"));
    EXPECT_EQ(ask("1.4.1", "korean"), notes("new in Korean", "1.4.0"));
    EXPECT_EQ(ask("1.4", "French"), notes("new in English", "1.4.0"));
    EXPECT_EQ(ask("1.3.9", "Korean"), notes("old in Korean", "1.3.0"));
    EXPECT_EQ(ask("2.0", "Korean"), notes("next", "1.5.0"));
    EXPECT_EQ(ask("not a version", "English"), notes("next", "1.5.0"));
    EXPECT_EQ(ask("1.2.0", "English"), ApiServer::Refused("GameDataNotFound"));
}

TEST(PatchNotes, TheOperatorCannotStoreNotesTheClientCannotUse) {
    ApiServer api([](ActionTable&, storage::DatabasePool&) {});
    auto db = api.Pool().Acquire();
    EXPECT_THROW(SetPatchNotes(*db, "1.4-beta", "English", "x"), std::invalid_argument);
    EXPECT_THROW(SetPatchNotes(*db, "1.4.0", "", "x"), std::invalid_argument);
    EXPECT_THROW(SetPatchNotes(*db, "1.4.0", "English", ""), std::invalid_argument);
    EXPECT_THROW(SetPatchNotes(*db, "1.4.0", "English", std::string(MaxContentBytes + 1, 'x')),
                 std::invalid_argument);
    EXPECT_THROW(SetPatchNotes(*db, "1.4.0", "English", "\xff\xfe"), std::invalid_argument);
}

}  // namespace
}  // namespace qv::server::notes
