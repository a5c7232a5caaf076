/*
 * Exercises the preference store against real files in a scratch folder made afresh for each
 * fixture test, and the choice of user data folder against temporarily changed environment
 * variables. Most tests set values, save, and then build a second store on the same path, so the
 * values checked have been through the file and not just through memory. Failures are provoked by
 * a write fault hook, broken contents, or folders and links standing in the way. They are judged
 * by return values, the files left behind and the captured log. The process-wide store outlives
 * the fixture, so the test that opens it has to unbind it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/prefs.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A recognisable string value: tests search captured log lines for it to show that stored values
// stay out of the log.
constexpr const char* Token = "0123456789abcdef0123456789abcdef";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "quorvel-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Reads bytes unchanged. A file that cannot be opened reads as an empty string, so a test that
    // cares whether it exists must check that separately.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the text has reached the
    // file before a store is built on it. Parent folders are not created.
    static void Write(const fs::path& path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PrefsTest, ValuesKeepTheirKindThroughSaveAndReload) {
    {
        Prefs prefs(file_);
        prefs.SetInt("Effect", 1);
        prefs.SetInt("Negative", -7);
        prefs.SetFloat("Music", 0.75f);
        prefs.SetFloat("Sound", 1.0f);
        // 0.1 has no exact binary form, so this value shows whether the saved text carries enough
        // digits to give back the same float.
        prefs.SetFloat("Odd", 0.1f);
        prefs.SetString("UserToken", Token);
        prefs.SetString("ConfirmedPatchNote", "1.2.3");
        prefs.SetString("Empty", "");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs(file_);
    // The default differs from the stored value, so a lookup that wrongly fell back would fail the
    // check.
    EXPECT_EQ(prefs.GetInt("Effect", 9), 1);
    EXPECT_EQ(prefs.GetInt("Negative"), -7);
    EXPECT_EQ(prefs.GetFloat("Music"), 0.75f);
    EXPECT_EQ(prefs.GetFloat("Odd"), 0.1f);  // bit-exact after the text round trip
    EXPECT_EQ(prefs.GetString("UserToken"), Token);
    EXPECT_EQ(prefs.GetString("ConfirmedPatchNote", "0.0.0"), "1.2.3");
    EXPECT_TRUE(prefs.HasKey("Empty"));
    // An empty string is a stored value, not a missing key, so the fallback must not appear.
    EXPECT_EQ(prefs.GetString("Empty", "fallback"), "");

    // A whole-valued float stays a float; an int reads as a float.
    EXPECT_EQ(prefs.GetFloat("Sound"), 1.0f);
    // If 1.0f were saved as a plain 1 it would come back as an int and this would give 1 instead
    // of the default.
    EXPECT_EQ(prefs.GetInt("Sound", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Effect"), 1.0f);
    // Other mismatches and missing keys give the default.
    EXPECT_EQ(prefs.GetInt("UserToken", -1), -1);
    EXPECT_EQ(prefs.GetFloat("UserToken", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("Effect", "d"), "d");
    EXPECT_FALSE(prefs.HasKey("Missing"));
    EXPECT_EQ(prefs.GetInt("Missing", 42), 42);
    EXPECT_EQ(prefs.GetString("Missing", "0.0.0"), "0.0.0");
    // Neither loading nor any of the reads above counts as a change.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PrefsTest, DeletionsAndOverwritesPersistOnlyAfterSave) {
    {
        Prefs prefs(file_);
        prefs.SetInt("Effect", 1);
        prefs.SetString("UserToken", Token);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("Effect", 0);
        prefs.DeleteKey("UserToken");
        EXPECT_FALSE(prefs.HasKey("UserToken"));
        EXPECT_TRUE(prefs.HasUnsavedChanges());
    }  // destroyed unsaved
    {
        Prefs prefs(file_);
        EXPECT_EQ(prefs.GetInt("Effect"), 1);
        EXPECT_EQ(prefs.GetString("UserToken"), Token);
        // Setting a key replaces its kind as well as its value: the int stored under this key
        // becomes a string.
        prefs.SetString("Effect", "now a string");
        prefs.DeleteKey("UserToken");
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(file_);
        EXPECT_EQ(prefs.GetInt("Effect", -1), -1);
        EXPECT_EQ(prefs.GetString("Effect"), "now a string");
        EXPECT_FALSE(prefs.HasKey("UserToken"));
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_FALSE(Prefs(file_).HasKey("Effect"));
}

TEST_F(PrefsTest, SaveCreatesMissingFoldersAndKeepsTheFilePrivate) {
    const fs::path deep = folder_ / "a" / "b" / "prefs.json";
    Prefs prefs(deep);
    EXPECT_FALSE(fs::exists(deep.parent_path()));  // nothing written before Save
    prefs.SetInt("Effect", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(deep).GetInt("Effect"), 1);
    struct stat info {};
    ASSERT_EQ(::stat(deep.c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 is read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(info.st_mode & 0777u, 0600u);
}

TEST_F(PrefsTest, FailedSaveKeepsThePreviousFileAndLeavesNoTempFile) {
    // Each round fails the save at one stage, compares the file byte for byte with the last good
    // one, then lifts the fault and saves again.
    for (AtomicWriteStage stage : {AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Sync,
                                   AtomicWriteStage::Rename}) {
        SCOPED_TRACE(static_cast<int>(stage));
        fs::remove(file_);
        Prefs prefs(file_);
        prefs.SetString("UserToken", "old-token-value-old-token-value!");
        ASSERT_TRUE(prefs.Save());
        const std::string before = Read(file_);

        prefs.SetString("UserToken", Token);
        // Returning true makes that stage fail; the other stages run as usual.
        prefs.SetWriteFault([stage](AtomicWriteStage s) { return s == stage; });
        LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(Read(file_), before);
        EXPECT_TRUE(AtomicTempFiles(file_).empty());
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_TRUE(log.Contains("Prefs: cannot save"));
        for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(Token), std::string::npos);

        // An empty function lifts the fault. The value is not set again, so the next save succeeds
        // only in writing the change left pending by the failed one.
        prefs.SetWriteFault({});
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(file_).GetString("UserToken"), Token);
        EXPECT_TRUE(AtomicTempFiles(file_).empty());
    }
}

TEST_F(PrefsTest, SaveIntoAnUnusableFolderFailsAndLogs) {
    // A plain file where a parent folder is needed blocks the save even for a user whom permission
    // bits would not stop.
    Write(folder_ / "plain-file", "x");
    Prefs prefs(folder_ / "plain-file" / "sub" / "prefs.json");
    prefs.SetInt("Effect", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("cannot create folder"));
    EXPECT_EQ(prefs.GetInt("Effect"), 1);  // still held in memory
}

TEST_F(PrefsTest, BrokenFileIsSetAsideLoggedAndReadAsEmpty) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: a folder stands where the file should be
    };
    // The numbers probe separate limits: 1e400 is beyond a double (about 1.8e308), 1e300 fits a
    // double but not a float (about 3.4e38), and 4294967296 is 2 to the 32nd, beyond a 32-bit int.
    // The garbage case passes its length because its first byte is zero and would otherwise end
    // the string. The last case is valid JSON and is refused for its size alone.
    const Case cases[] = {
        {"truncated", std::string("{\"Effect\": 1, \"UserToken\": \"") + Token},
        {"not an object", "[1, 2, 3]"},
        {"empty", ""},
        {"garbage", std::string("\x00\xff\xfe", 3)},
        {"folder", std::nullopt},
        {"number beyond double", R"({"Music": 1e400})"},
        {"negative number beyond double", R"({"Effect": 1, "Sound": -2e308})"},
        {"float beyond float", R"({"Effect": 1, "Huge": 1e300})"},
        {"integer beyond int", R"({"Effect": 1, "Big": 4294967296})"},
        {"integer beyond float", R"({"Effect": 1, "Big": 10000000000000000000000000000000000000000})"},
        {"bool", R"({"Effect": true})"},
        {"list", R"({"Effect": 1, "List": [1]})"},
        {"nested object", R"({"Effect": 1, "More": {"Music": 0.5}})"},
        {"null", R"({"Effect": null})"},
        {"invalid UTF-8 in a string", "{\"UserToken\": \"\xff\xfe\"}"},
        {"top-level number", "1e400"},
        {"larger than a preference file", "{\"UserToken\": \"" + std::string(Prefs::MaxFileBytes, 'a') + "\"}"},
    };
    const fs::path bad = folder_ / "prefs.json.bad";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous round left, so that a set-aside file found below must come from
        // this case.
        fs::remove_all(file_);
        fs::remove_all(bad);
        if (c.text) {
            Write(file_, *c.text);
        } else {
            fs::create_directory(file_);
        }

        // Capture has to start before the store is built, because the constructor does the loading
        // and logging.
        LogCapture log;
        Prefs prefs(file_);
        EXPECT_FALSE(prefs.HasKey("Effect"));
        EXPECT_FALSE(fs::exists(file_));
        ASSERT_TRUE(fs::exists(bad));
        if (c.text) {
            EXPECT_EQ(Read(bad), *c.text);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("kept as"));
        EXPECT_EQ(log.Lines()[0].text.find(Token), std::string::npos);

        // The store works normally afterwards and does not touch the kept file.
        prefs.SetInt("Effect", 0);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(file_).GetInt("Effect", 1), 0);
        EXPECT_TRUE(fs::exists(bad));
    }
}

// Saving through a fixed temporary name would follow a link planted there and overwrite its
// target; the victim file shows whether that happened.
TEST_F(PrefsTest, APlantedLinkAtTheOldTemporaryNameIsNeitherFollowedNorReplaced) {
    const fs::path victim = folder_ / "victim.txt";
    Write(victim, "keep me");
    fs::create_symlink(victim, folder_ / "prefs.json.tmp");
    Prefs prefs(file_);  // removes the stale link, never its target
    EXPECT_EQ(Read(victim), "keep me");
    fs::create_symlink(victim, folder_ / "prefs.json.tmp");  // planted again after load
    prefs.SetString("UserToken", Token);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Read(victim), "keep me");
    // symlink_status looks at the link itself, so this would notice a link that had been renamed
    // into place.
    EXPECT_EQ(fs::symlink_status(file_).type(), fs::file_type::regular);
    EXPECT_EQ(Prefs(file_).GetString("UserToken"), Token);
}

TEST_F(PrefsTest, ASaveThatStartsInsideAnotherDoesNotShareItsTemporaryFile) {
    const std::string outer = "{\"who\": \"outer\"}\n";
    // Longer than the outer text, so if both writes shared one temporary file, the tail of this
    // text could remain after the outer one.
    const std::string inner = "{\"who\": \"inner, a longer text than the outer one\"}\n";
    // An empty string means success, so this starting text makes the check below fail if the hook
    // is not reached at the Write stage.
    std::string innerError = "not run";
    // The inner write runs after the outer one has created its temporary file
    // and before it writes to it, as a second game instance could.
    const std::string outerError = WriteFileAtomically(file_, outer, [&](AtomicWriteStage stage) {
        if (stage == AtomicWriteStage::Write) innerError = WriteFileAtomically(file_, inner);
        return false;
    });
    EXPECT_EQ(innerError, "");
    EXPECT_EQ(outerError, "");
    EXPECT_EQ(Read(file_), outer);  // whole, the last rename wins
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
}

TEST_F(PrefsTest, UnfinishedTemporaryFilesAreRemovedOnLoadAndNothingElse) {
    const fs::path victim = folder_ / "victim.txt";
    Write(victim, "keep me");
    Write(folder_ / "prefs.json.tmp-1234-0badc0de", "{\"Effect\": 0");
    Write(folder_ / "prefs.json.tmp", "{");
    fs::create_symlink(victim, folder_ / "prefs.json.tmp-99-00000001");
    // Names close to the temporary pattern that must survive: the set-aside file, another file's
    // temporary, and two with the wrong ending.
    const char* kept[] = {"prefs.json.bad", "other.json.tmp-1-00000000", "prefs.json.tmp-notes.txt",
                          "prefs.json.tmpx"};
    for (const char* name : kept) Write(folder_ / name, "x");
    Write(file_, R"({"Effect": 1})");
    // Two plain leftovers and one link. They are counted before the store is built, since loading
    // removes them.
    EXPECT_EQ(AtomicTempFiles(file_).size(), 3u);

    LogCapture log;
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("Effect"), 1);
    EXPECT_TRUE(AtomicTempFiles(file_).empty());
    EXPECT_TRUE(log.Contains("removed 3 unfinished temporary file(s)"));
    EXPECT_EQ(Read(victim), "keep me");
    for (const char* name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
    Prefs prefs(file_);
    prefs.SetFloat("Music", 0.5f);
    LogCapture log;
    prefs.SetFloat("Music", std::numeric_limits<float>::infinity());
    prefs.SetFloat("Sound", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
    EXPECT_FALSE(prefs.HasKey("Sound"));
    // One line for each refused value; a refusal leaves the key as it was, whether set before or
    // missing.
    EXPECT_EQ(log.Count("non-finite"), 2u);
}

TEST_F(PrefsTest, DefaultStoreIsMemoryOnlyUntilOpened) {
    Prefs& shared = Prefs::Default();
    // Assigning over the shared object resets it in place, so nothing from an earlier test
    // remains.
    shared = Prefs();
    shared.SetString("UserToken", Token);
    {
        LogCapture log;
        EXPECT_FALSE(shared.Save());
        EXPECT_FALSE(shared.Save());
        // Two failed saves, one line: the warning is not repeated for the same store.
        EXPECT_EQ(log.Count("not bound to a file"), 1u);
    }
    EXPECT_EQ(shared.GetString("UserToken"), Token);

    Prefs& opened = Prefs::Open(folder_ / "data");
    EXPECT_EQ(&opened, &shared);
    EXPECT_EQ(shared.File(), folder_ / "data" / "prefs.json");
    EXPECT_FALSE(shared.HasKey("UserToken"));  // re-opening discards unsaved values
    shared.SetInt("Effect", 0);
    ASSERT_TRUE(shared.Save());
    EXPECT_EQ(Prefs(folder_ / "data" / "prefs.json").GetInt("Effect", 1), 0);
    // Unbinds the shared store, so later code cannot save into the folder that TearDown deletes.
    shared = Prefs();
}

// Sets (or clears, for nullptr) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because the pointer from getenv may no longer hold the old value after
        // the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty when the variable was not set, which is restored differently from one set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(UserDataFolder, FollowsTheDesktopConventions) {
    // A null pointer means the variable is unset, while "" means set but empty; the cases expect
    // both to be passed over.
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The program's own variable wins and is used as it is. The XDG folder comes next, with the
    // program's name added, provided it is an absolute path; otherwise the folder under HOME is
    // used.
    const Case cases[] = {
        {"/games/qv", "/xdg", "/home/p", "/games/qv"},
        {"", "/xdg", "/home/p", "/xdg/quorvel"},
        {nullptr, "/xdg", "/home/p", "/xdg/quorvel"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/quorvel"},
        {nullptr, "", "/home/p", "/home/p/.local/share/quorvel"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/quorvel"},
    };
    for (const Case& c : cases) {
        ScopedEnv own("QUORVEL_DATA_DIR", c.own);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), fs::path(c.expected)) << c.expected;
    }
}

}  // namespace
}  // namespace qv
