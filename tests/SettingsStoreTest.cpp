/*
 * Tests a store that keeps int values by string key in a JSON file, loading it on construction and
 * writing it on Flush. The tests use a temporary folder made afresh by the fixture, put bytes
 * there by hand or through a store, and then open a store on them. They judge the result by the
 * store's values, by the bytes and names left in the folder, and by the log lines captured
 * meanwhile. Reopening with a second store shows what really reached the disk. Several tests fork:
 * child processes must leave through _exit, and the parent reaps them before it looks at the
 * folder.
 */
#include "platform/runtime/SettingsStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "platform/runtime/Log.h"

namespace {

namespace fs = std::filesystem;
using Platform::LogLevel;
using Platform::SettingsStore;
using TestSupport::InChildWithoutRights;

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects log lines for the lifetime of the object and keeps them off the console.
class LogCapture {
public:
    // Must be constructed before the store under test, because loading happens in the store's
    // constructor and its warnings would otherwise be missed. The sink belongs to the process-wide
    // log, so it also collects lines from every other store opened while this object lives.
    LogCapture()
    {
        Platform::Log::SetStandardErrorEnabled(false);
        id_ = Platform::Log::AddSink([this](LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }
    // Removes the sink before the members go, since the lambda writes into lines through this.
    // Standard error is switched on outright rather than put back to an earlier state, so an inner
    // capture that ends would turn the console on under an outer one.
    ~LogCapture()
    {
        Platform::Log::RemoveSink(id_);
        Platform::Log::SetStandardErrorEnabled(true);
    }
    // The sink holds the address of this object and id_ can be removed once, so a copy would
    // collect nothing and remove the original's sink when it died.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Joins the captured lines into one text, used as the failure message so that an unexpected
    // count shows what was logged.
    std::string Dump() const
    {
        std::string all;
        for (auto& line : lines) all += std::string(Platform::LogLevelName(line.level)) + ": " + line.text + "\n";
        return all;
    }

    std::vector<LogLine> lines;

private:
    int id_ = 0;
};

// Reads the raw bytes without newline translation. A file that is missing or may not be read gives
// an empty string, the same as an empty file, so tests that care about the difference also ask
// fs::exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Creates the parent folders and replaces what was there. The stream closes on return, so the
// bytes are in the file before a store opens it.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives each test a folder of its own, so that checks on exactly which files are left behind see
// nothing from other tests.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir_ may
        // be taken from it only after the call has succeeded.
        std::string pattern = (fs::path(::testing::TempDir()) / "settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Tests take permissions away; give them back so the folder can go.
        std::error_code ec;
        // The error_code forms are used so that a failure while cleaning up does not throw out of
        // TearDown.
        for (auto& entry : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string PathIn(const std::string& relative) const { return (dir_ / relative).string(); }

    // A file written by the store itself, so damage cases start from the real format.
    std::string SavedFile(const std::map<std::string, int>& values)
    {
        // The file lies in a "source" folder of its own, which tests that list dir_ have to allow
        // for. A second call in the same test would open the earlier file and add to its values.
        std::string path = PathIn("source/settings.json");
        SettingsStore store(path);
        for (auto& [key, value] : values) store.SetInt(key, value);
        EXPECT_TRUE(store.Flush());
        return ReadFile(path);
    }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, RoundTripsAnyKeyAndValueAcrossInstances)
{
    // Covers the int limits, an empty key, characters that JSON must escape, multi-byte UTF-8 and
    // bytes that are not UTF-8 at all. The key with a NUL needs its length given: 3 + 1 + 6 = 10
    // bytes, where a plain literal would stop after "nul".
    const std::map<std::string, int> values = {
        {"volume", 7},
        {"", 1},
        {"with spaces and \"quotes\" and \\backslashes\\", INT_MIN},
        {"line\nbreak\ttab", INT_MAX},
        {"dress \xC3\xA9t\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x91\x97", -1},
        {std::string("nul\0inside", 10), 0},
        {"not utf-8 \xFF\xFE", 42},
        {"lone continuation \x80", 43},
    };
    std::string path = PathIn("settings.json");
    LogCapture log;
    {
        // The inner scope ends this store before the file is reopened, so what is compared below
        // comes from the disk and not from memory.
        SettingsStore store(path);
        for (auto& [key, value] : values) store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.Values(), values);
    for (auto& [key, value] : values) {
        EXPECT_TRUE(reopened.HasKey(key));
        // The default 12345 is none of the stored values, so a lookup that falls back to it cannot
        // pass for a hit.
        EXPECT_EQ(reopened.GetInt(key, 12345), value);
    }
    EXPECT_EQ(reopened.GetInt("missing", 12345), 12345);
    EXPECT_FALSE(reopened.HasKey("missing"));
    EXPECT_FALSE(reopened.IsDirty());
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsStoreTest, MissingFileIsAQuietFirstRunAndWritesNothingUntilChanged)
{
    std::string path = PathIn("settings.json");
    LogCapture log;
    SettingsStore store(path);
    EXPECT_TRUE(store.Values().empty());
    EXPECT_FALSE(store.IsDirty());
    // With nothing to write Flush still reports success, and the empty folder below shows that it
    // made neither a file nor a temporary one.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SettingsStoreTest, OnlyRealChangesMarkTheStoreDirty)
{
    // A change is applied to a store opened on a=5, b=0. The field dirty says whether it must
    // count as a change, and afterReopen what a later store must read.
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> change;
        bool dirty;
        std::map<std::string, int> afterReopen;
    };
    const std::vector<Case> cases = {
        {"setting the stored value", [](SettingsStore& s) { s.SetInt("a", 5); }, false, {{"a", 5}, {"b", 0}}},
        {"setting a new value", [](SettingsStore& s) { s.SetInt("a", 6); }, true, {{"a", 6}, {"b", 0}}},
        // A new key counts even when it equals what GetInt would have defaulted to.
        {"adding a key with value 0", [](SettingsStore& s) { s.SetInt("c", 0); }, true, {{"a", 5}, {"b", 0}, {"c", 0}}},
        {"deleting a missing key", [](SettingsStore& s) { s.DeleteKey("c"); }, false, {{"a", 5}, {"b", 0}}},
        {"deleting a stored key", [](SettingsStore& s) { s.DeleteKey("b"); }, true, {{"a", 5}}},
    };
    // Saved once and copied into a folder per case, so every case starts from the same bytes and
    // none sees another's changes.
    std::string saved = SavedFile({{"a", 5}, {"b", 0}});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string path = PathIn("case" + std::to_string(i) + "/settings.json");
        WriteFile(path, saved);
        {
            SettingsStore store(path);
            c.change(store);
            EXPECT_EQ(store.IsDirty(), c.dirty);
            EXPECT_TRUE(store.Flush());
            EXPECT_FALSE(store.IsDirty());
        }
        // A store that was not dirty must leave the file byte for byte as it was, even though
        // Flush was called.
        if (!c.dirty) {
            EXPECT_EQ(ReadFile(path), saved);
        }
        EXPECT_EQ(SettingsStore(path).Values(), c.afterReopen);
    }
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideWithOneWarningAndReplacedOnNextSave)
{
    // Stops right after "values": so that a case supplies the value and the closing brace itself:
    // head + "[1]}" gives a whole document whose values are an array.
    const std::string head = R"({"format":"dressup-settings","version":1,"values":)";
    std::string randomBytes;
    // The fixed seed gives the same 300 bytes on every run, so the expected reason does not vary.
    std::mt19937 random(20240611);
    for (int i = 0; i < 300; ++i) randomBytes += char(random() & 0xFF);
    const std::string valid = SavedFile({{"volume", 3}, {"outfit", 12}});

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // part of the warning that says what is wrong
    };
    // The integer cases sit one step outside the 32-bit range: 2147483648 is INT_MAX + 1 and
    // -2147483649 is INT_MIN - 1. The 30-digit number still fits a double, so it parses and fails
    // as "integer", while 1e400 is beyond a double (about 1.8e308) and fails as JSON.
    const std::vector<Case> cases = {
        {"empty file", "", "empty"},
        {"truncated saved file", valid.substr(0, valid.size() / 2), "truncated"},
        {"random bytes", randomBytes, "not valid JSON"},
        {"text after the document", valid + "x", "not valid JSON"},
        {"invalid UTF-8 in a key", head + "{\"\xFF\":1}}", "not valid JSON"},
        {"foreign JSON object", R"({"a":1})", "not a settings file"},
        {"JSON array", "[1,2,3]", "not a settings file"},
        {"other format marker", R"({"format":"other","version":1,"values":{}})", "not a settings file"},
        {"newer version", R"({"format":"dressup-settings","version":2,"values":{"a":1}})", "version"},
        {"no values", R"({"format":"dressup-settings","version":1})", "values"},
        {"values not an object", head + "[1]}", "values"},
        {"string value", head + R"({"a":"1"}})", "integer"},
        {"fractional value", head + R"({"a":1.5}})", "integer"},
        {"boolean value", head + R"({"a":true}})", "integer"},
        {"null value", head + R"({"a":null}})", "integer"},
        {"value above int range", head + R"({"a":2147483648}})", "integer"},
        {"value below int range", head + R"({"a":-2147483649}})", "integer"},
        {"value beyond 64-bit integers", head + R"({"a":123456789012345678901234567890}})", "integer"},
        {"number beyond a double's range", head + R"({"music":1e400}})", "not valid JSON (number overflow parsing '1e400')"},
        {"version beyond a double's range", R"({"format":"dressup-settings","version":1e999,"values":{}})", "number overflow"},
        {"object as a value", head + R"({"a":{"b":1}}})", "integer"},
        {"malformed hex key", head + R"({},"hexKeys":{"zz":1}})", "hex"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string path = PathIn("case" + std::to_string(i) + "/settings.json");
        std::string bad = path + ".bad";
        WriteFile(path, c.bytes);
        // An older rescue is already in the way, so the case also shows that it moves on to
        // ".bad.1" instead of being overwritten by the new one.
        WriteFile(bad, "an older damaged file");

        LogCapture log;
        SettingsStore store(path);
        // One line is expected before any call on the store: the constructor reads the file, sets
        // it aside and warns. This is an ASSERT because lines[0] is read next.
        ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        const std::string& message = log.lines[0].text;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(bad), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;

        EXPECT_TRUE(store.Values().empty());
        // The damaged file is moved, not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(ReadFile(bad), c.bytes);
        EXPECT_EQ(ReadFile(bad + ".1"), "an older damaged file");

        store.SetInt("after", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(SettingsStore(path).Values(), (std::map<std::string, int>{{"after", 1}}));
        // Neither the save nor the reopening in the line above may add to the log, which shows
        // that the replacement file is sound.
        EXPECT_EQ(log.lines.size(), 1u) << log.Dump();
        EXPECT_EQ(ReadFile(bad), c.bytes);
    }
}

// Runs two more damaged starts than there are rescue names, so the oldest copies have to drop off
// the end. If kept were 3, files 0 to 4 would be written: ".bad" ends with 4, ".bad.1" with 3,
// ".bad.2" with 2, and 0 and 1 are gone.
TEST_F(SettingsStoreTest, EachDamagedFileIsKeptUntilAFewNewerOnesFollow)
{
    const std::string path = PathIn("settings.json");
    const int kept = SettingsStore::kKeptDamagedFiles;
    // Age 0 is plain ".bad" and age n is ".bad.n", so a higher number means an older copy.
    auto copyName = [&](int age) { return path + ".bad" + (age == 0 ? "" : "." + std::to_string(age)); };
    LogCapture log;
    for (int start = 0; start < kept + 2; ++start) {
        WriteFile(path, "damaged file " + std::to_string(start));
        SettingsStore store(path);
        EXPECT_FALSE(fs::exists(path));
    }
    // One warning per start, and dropping the oldest copy adds none.
    EXPECT_EQ(log.lines.size(), size_t(kept + 2)) << log.Dump();
    // Newest first; the two oldest have gone.
    for (int age = 0; age < kept; ++age) {
        SCOPED_TRACE("copy " + copyName(age));
        EXPECT_EQ(ReadFile(copyName(age)), "damaged file " + std::to_string(kept + 1 - age));
    }
    EXPECT_FALSE(fs::exists(copyName(kept)));
}

// A file cut off at any byte must never load as a silently shorter set of settings.
TEST_F(SettingsStoreTest, EveryCutOffSavedFileIsDetected)
{
    // The second key is not UTF-8, and the format has a separate hexKeys object for such keys.
    // Losing any of these three entries without a warning would show in the comparison below.
    const std::map<std::string, int> values = {{"volume", 100}, {"not utf-8 \xFF", -7}, {"z", 2}};
    const std::string saved = SavedFile(values);
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        std::string path = PathIn("cut/settings.json");
        WriteFile(path, saved.substr(0, length));
        LogCapture log;
        SettingsStore store(path);
        // A quiet load is accepted only if all the values came through; otherwise there must be
        // one warning, no values at all and the cut bytes in ".bad". The path is reused for every
        // length, and earlier rescues shift along so that ".bad" holds the newest.
        if (log.lines.empty()) {
            // Only losing trailing whitespace is harmless.
            EXPECT_EQ(store.Values(), values);
        } else {
            EXPECT_EQ(log.lines.size(), 1u) << log.Dump();
            EXPECT_TRUE(store.Values().empty());
            EXPECT_EQ(ReadFile(path + ".bad"), saved.substr(0, length));
        }
    }
}

// Not being allowed to read a file says nothing about its contents: it is no damaged file.
TEST_F(SettingsStoreTest, UnreadableFileIsLeftAloneAndNeverOverwritten)
{
    std::string path = PathIn("settings.json");
    std::string saved = SavedFile({{"music", 0}, {"outfit", 12}});
    WriteFile(path, saved);
    fs::permissions(path, fs::perms::none);
    // Writable by the child, so that only the store's restraint keeps the file.
    fs::permissions(dir_, fs::perms::all);

    // The checks run in a child process, so they return a text instead of using EXPECT, and the
    // empty string means that all of them held. The parent compares that text after the child has
    // finished.
    std::string report = InChildWithoutRights([&]() -> std::string {
        LogCapture log;
        SettingsStore store(path);
        if (log.lines.size() != 1) return "expected one warning, got:\n" + log.Dump();
        const std::string& line = log.lines[0].text;
        if (log.lines[0].level != LogLevel::Warning || line.find(path) == std::string::npos ||
            line.find(std::strerror(EACCES)) == std::string::npos)
            return "unexpected warning: " + log.Dump();
        if (!store.Values().empty() || store.CanSave()) return "expected empty settings that are not saved";
        // The value alternates between 0 and 1, so each frame brings a real change and Flush has
        // something to save. It has to refuse all five times without logging again.
        for (int frame = 0; frame < 5; ++frame) {
            store.SetInt("music", frame % 2);
            if (store.Flush()) return "a save claimed to succeed";
        }
        if (log.lines.size() != 1) return "saves added to the log:\n" + log.Dump();
        return "";
    });
    EXPECT_EQ(report, "");

    ASSERT_TRUE(fs::exists(path)) << "the file was moved away";
    // Reading is given back first, because ReadFile would return an empty string for a file it may
    // not open and the comparison would fail for the wrong reason.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadFile(path), saved);
    // Besides the file itself there may be just the "source" folder from SavedFile: no ".bad" copy
    // and no temporary file.
    for (auto& entry : fs::directory_iterator(dir_))
        EXPECT_TRUE(entry.path() == path || entry.path().filename() == "source") << entry.path();
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsReportedOnceAndNeverWritten)
{
    std::string path = PathIn("settings.json");
    // The inner folder makes it visible if the store removed or replaced the folder at its path.
    fs::create_directories(path + "/inside");
    LogCapture log;
    SettingsStore store(path);
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find(path), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("folder"), std::string::npos) << log.lines[0].text;
    EXPECT_FALSE(store.CanSave());
    for (int frame = 0; frame < 10; ++frame) {
        store.SetInt("count", frame);
        EXPECT_FALSE(store.Flush());
    }
    // Refused saves do not lose values in memory: the loop last set count to 9.
    EXPECT_EQ(store.GetInt("count", -1), 9) << "the run goes on with what was set";
    EXPECT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary files left";
}

TEST_F(SettingsStoreTest, SaveCreatesMissingFolders)
{
    std::string path = PathIn("a/b/c/settings.json");
    {
        SettingsStore store(path);
        store.SetInt("x", 9);
        ASSERT_TRUE(store.Flush());
    }
    // Read through a new store with a default of 0, so the 9 must come from the file in the newly
    // made folders.
    EXPECT_EQ(SettingsStore(path).GetInt("x", 0), 9);
}

TEST_F(SettingsStoreTest, FailedSaveLogsAnErrorKeepsTheOldFileAndStaysDirty)
{
    struct Case {
        const char* name;
        std::string relativePath;
        bool savedBefore;
        std::function<void(const fs::path&)> breakIt;
        std::function<void(const fs::path&)> repair;
        int error;
    };
    // Here "two/blocked" is written as a plain file, so the settings path leads through something
    // that is no folder and the system answers ENOTDIR. The repair removes that file, after which
    // the save can create the folder.
    const std::vector<Case> cases = {
        {"folder name taken by a file", "two/blocked/settings.json", false,
         [](const fs::path& path) { WriteFile(path.parent_path(), "in the way"); },
         [](const fs::path& path) { fs::remove(path.parent_path()); }, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = PathIn(c.relativePath);
        std::string before;
        if (c.savedBefore) {
            SettingsStore store(path);
            store.SetInt("kept", 1);
            ASSERT_TRUE(store.Flush());
            before = ReadFile(path);
        }
        c.breakIt(path);

        LogCapture log;
        SettingsStore store(path);
        store.SetInt("new", 2);
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(store.IsDirty());
        // The capture began before the store was opened, so this one line covers loading as well:
        // a path below a plain file loads quietly as a first run, and just the failed save is
        // logged.
        ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_NE(log.lines[0].text.find(path), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find(std::strerror(c.error)), std::string::npos) << log.lines[0].text;
        if (c.savedBefore) {
            EXPECT_EQ(ReadFile(path), before);
        }

        c.repair(path);
        // No SetInt comes before this call. The store stayed dirty after the failure, so a plain
        // retry writes the pending value.
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
        EXPECT_EQ(SettingsStore(path).GetInt("new", 0), 2);
        EXPECT_EQ(log.lines.size(), 1u) << log.Dump();
    }
}

// Two copies of the game on one data folder: neither may write into the other's temporary
// file, and leftovers of copies that died go at the next start.
TEST_F(SettingsStoreTest, EverySaveHasATemporaryFileOfItsOwn)
{
    const std::string path = PathIn("settings.json");
    // A process that has certainly ended, and one that certainly runs.
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    // The child leaves by _exit so that it does not run the exit handlers and buffered output it
    // copied from the test process.
    if (ended == 0) ::_exit(0);
    // Until it is waited for, an ended child stays as a zombie and its id still exists. Reaping it
    // makes the id belong to no process.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string running = std::to_string(::getppid());

    struct Leftover {
        std::string name;
        bool isFolder;
        bool staysAfterStart;
    };
    // Temporary names have the form file, ".tmp.", process id, ".", number. What decides is
    // whether the id is that of another running process: such a file stays, while one from an
    // ended process or under our own id goes. Names of a different form stay, except for the plain
    // ".tmp" file.
    const std::vector<Leftover> leftovers = {
        {"settings.json.tmp", false, false},                                    // the old fixed name
        {"settings.json.tmp." + std::to_string(ended) + ".3", false, false},    // a copy that died mid-save
        {"settings.json.tmp." + std::to_string(::getpid()) + ".0", false, false}, // an earlier holder of our id
        {"settings.json.tmp." + running + ".0", false, true},                   // a save under way elsewhere
        {"settings.json.tmp.7x.1", false, true},                                // not a name the store makes
        {"other.json.tmp", false, true},
        {"settings.json.tmp", true, true},                                      // once blocked every save
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.name + (leftover.isFolder ? " (folder)" : ""));
        // The cases share one path, so the folder is emptied to keep a saved file or leftover from
        // reaching the next case.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string leftoverPath = PathIn(leftover.name);
        if (leftover.isFolder)
            fs::create_directories(leftoverPath + "/inside");
        else
            WriteFile(leftoverPath, "half a save");

        LogCapture log;
        SettingsStore store(path);
        // Checked before any save, since clearing leftovers is the constructor's work.
        EXPECT_EQ(fs::exists(leftoverPath), leftover.staysAfterStart);
        store.SetInt("music", 0);
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(log.lines.empty()) << log.Dump();
        EXPECT_EQ(SettingsStore(path).GetInt("music", 1), 0);
        // Asked again after a save and a second start, so a leftover that has to stay must survive
        // those too. Its contents below show that the save did not write through it.
        EXPECT_EQ(fs::exists(leftoverPath), leftover.staysAfterStart);
        if (leftover.staysAfterStart && !leftover.isFolder) {
            EXPECT_EQ(ReadFile(leftoverPath), "half a save");
        }
    }
}

TEST_F(SettingsStoreTest, TwoCopiesSavingAtOnceNeverFail)
{
    const std::string path = PathIn("shared/settings.json");
    constexpr int kSaves = 200;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 2; ++copy) {
        // Both children are started before either is waited for, so that their saves overlap.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Platform::Log::SetStandardErrorEnabled(false);
            SettingsStore store(path);
            for (int i = 0; i < kSaves; ++i) {
                // Each copy sets a key of its own to 1 up to 200. It writes out the values it
                // holds in memory, so the file of one copy may carry an old value of the other, or
                // none.
                store.SetInt("copy" + std::to_string(copy), i + 1);
                // The exit code, 10 or 11, tells the parent which copy failed.
                if (!store.Flush()) ::_exit(10 + copy);
            }
            ::_exit(0);
        }
        copies.push_back(child);
    }
    for (pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy failed to save, status " << status;
    }
    LogCapture log;
    SettingsStore store(path);
    EXPECT_TRUE(log.lines.empty()) << log.Dump();
    // Each copy writes its own values over the other's; the last writer's file is whole.
    EXPECT_TRUE(store.GetInt("copy0", 0) == kSaves || store.GetInt("copy1", 0) == kSaves) << log.Dump();
    EXPECT_EQ(std::distance(fs::directory_iterator(PathIn("shared")), fs::directory_iterator()), 1)
        << "temporary files left behind";
}

// Each frame changes settings and saves; the frame only counts as done once reported.
[[noreturn]] void RunFramesUntilKilled(const std::string& path, int reportFd)
{
    try {
        SettingsStore store(path);
        // Goes on from the last saved frame. With no file yet the default of -1 makes the first
        // frame 0.
        int first = store.GetInt("count", -1) + 1;
        for (int i = first; i < first + 1000000; ++i) {
            // Frame i writes k(i % 50) and count in the same save, so a file holding one without
            // the other betrays a torn save. Frame 123 sets k23 and count to 123.
            store.SetInt("k" + std::to_string(i % 50), i);
            store.SetInt("count", i);
            if (!store.Flush()) ::_exit(3);
            // Reported only after Flush has succeeded, so a number in the pipe promises that the
            // frame is on disk. The exit codes 3, 4 and 5 separate a failed save, a failed report
            // and an exception, which must not escape into the test framework in the child.
            if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
    } catch (...) {
        ::_exit(5);
    }
}

TEST_F(SettingsStoreTest, KillingTheGameAtAnyMomentNeverLosesAFinishedFrameOrDamagesTheFile)
{
    // The seed differs on every run, and the trace below prints it with a failure so that the same
    // choices can be repeated. The exact moment of the kill still depends on scheduling.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string path = PathIn("data/settings.json");
    // The number of the last frame known to be saved, -1 for none. It carries over between rounds,
    // because all 40 work on the same file.
    int lastReported = -1;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            ::close(fds[0]);
            RunFramesUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);

        // Collects one whole int, however the pipe splits it, and retries when a signal interrupts
        // the read. It returns false at the end of the pipe, which comes only once every write end
        // is closed: the parent closes its own above, and the child's closes when it dies.
        auto readReport = [&](int& frame) {
            size_t got = 0;
            char* bytes = reinterpret_cast<char*>(&frame);
            while (got < sizeof frame) {
                ssize_t n = ::read(fds[0], bytes + got, sizeof frame - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                got += size_t(n);
            }
            return true;
        };
        // Waits for 0 to 24 frames. With 0 the kill may come before the child has even opened its
        // store.
        int framesToWait = int(random() % 25);
        for (int f = 0; f < framesToWait; ++f) {
            int frame;
            ASSERT_TRUE(readReport(frame)) << "child stopped early";
            ASSERT_EQ(frame, lastReported + 1);
            lastReported = frame;
        }
        // In about half the rounds the kill is put off by up to 3 ms, so that it falls at
        // different points within a frame.
        if (random() % 2) ::usleep(useconds_t(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died from the signal. An exit of its own would mean a failed save or
        // report, and the status in the message carries its code.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child exited by itself, status " << status;
        // Frames reported after the parent stopped reading count too.
        for (int frame; readReport(frame);) {
            ASSERT_EQ(frame, lastReported + 1);
            lastReported = frame;
        }
        ::close(fds[0]);

        LogCapture log;
        SettingsStore store(path);
        EXPECT_TRUE(log.lines.empty()) << log.Dump();
        ASSERT_FALSE(fs::exists(path + ".bad"));
        int count = store.GetInt("count", -1);
        // The killed frame may have been saved without being reported.
        ASSERT_TRUE(count == lastReported || count == lastReported + 1)
            << "count " << count << ", last reported " << lastReported;
        // The next child starts at count + 1, so an unreported but saved frame has to be counted
        // here or its first report would seem to skip one.
        lastReported = count;
        for (int k = 0; k < 50; ++k) {
            std::string key = "k" + std::to_string(k);
            if (count < k) {
                EXPECT_FALSE(store.HasKey(key)) << key;
            } else {
                // The newest frame not after count that wrote this key. With count 123, k20 holds
                // 20 + 103 / 50 * 50 = 120 and k30 holds 30 + 93 / 50 * 50 = 80. A key whose
                // number is above count has not been written yet.
                EXPECT_EQ(store.GetInt(key, -1), k + (count - k) / 50 * 50) << key;
            }
        }
        // One entry per k key written so far, at most 50, plus count itself: count 9 gives 11
        // entries, 49 or more gives 51, and -1 gives none.
        EXPECT_EQ(store.Values().size(), count < 0 ? 0u : size_t(std::min(count + 1, 50) + 1));
    }
}

// Each kind of damage against what the player keeps: the values that still read, the damaged
// file itself (as ".bad" or where it was), and whether later changes reach the disk.
TEST_F(SettingsStoreTest, EveryDamageKeepsWhatStillReadsAndTheFileItself)
{
    const std::string head = R"({"format":"dressup-settings","version":1,"values":)";
    // Non-empty folders in every rescue name: the damaged file has nowhere to go.
    auto blockRescue = [](const std::string& path) {
        for (int n = 0; n < SettingsStore::kKeptDamagedFiles; ++n)
            fs::create_directories(path + ".bad" + (n ? "." + std::to_string(n) : "") + "/inside");
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(const std::string&)> arrange;
        std::map<std::string, int> kept; // what the store reads
        const char* named;               // in the one warning
        bool keptAside;                  // the file went to ".bad"; else it stays where it was
        bool saves;                      // later changes are written
    };
    // A value or hex key that is wrong costs just itself, while text that does not parse yields
    // nothing. Saving depends on the rescue instead: with every rescue name blocked, the damaged
    // file is the only copy and the store must not write over it, even if some values were read.
    const std::vector<Case> cases = {
        {"one value out of range", head + R"({"musicOn":2147483648,"sound":1,"unlocked.dress":1}})", nullptr,
         {{"sound", 1}, {"unlocked.dress", 1}}, "\"musicOn\" (2147483648 is not a 32-bit integer)", true, true},
        {"values of every wrong kind", head + R"({"a":"1","b":1.5,"c":null,"d":{"e":1},"f":7}})", nullptr, {{"f", 7}},
         "\"a\" (\"1\" is not a 32-bit integer), \"b\" (1.5 is not a 32-bit integer), \"c\"", true, true},
        {"a bad hex key beside good ones", head + R"({"x":3},"hexKeys":{"zz":1,"ff":2}})", nullptr,
         {{"x", 3}, {"\xFF", 2}}, "bad hex key \"zz\"", true, true},
        {"damaged, nowhere to keep it", "{\"format\": \"dressup-sett", blockRescue, {}, "could not keep it", false, false},
        {"one bad value, nowhere to keep it", head + R"({"musicOn":-2147483649,"sound":0}})", blockRescue, {{"sound", 0}},
         "could not keep it", false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::string path = PathIn("table" + std::to_string(i) + "/settings.json");
        WriteFile(path, c.bytes);
        // Runs after the file is written and before the store opens, as the rescue happens in the
        // constructor. A null entry means there is nothing to arrange.
        if (c.arrange) c.arrange(path);

        LogCapture log;
        {
            SettingsStore store(path);
            EXPECT_EQ(store.Values(), c.kept);
            ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
            EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
            EXPECT_NE(log.lines[0].text.find(c.named), std::string::npos) << log.lines[0].text;
            EXPECT_EQ(ReadFile(c.keptAside ? path + ".bad" : path), c.bytes) << "the damaged file is kept whole";
            EXPECT_EQ(store.CanSave(), c.saves);
            // What still read is written again by the first frame, without waiting for a change.
            EXPECT_EQ(store.IsDirty(), c.saves && !c.kept.empty());
            store.SetInt("later", 5);
            EXPECT_EQ(store.Flush(), c.saves);
        }
        std::map<std::string, int> after = c.kept;
        if (c.saves) {
            after["later"] = 5;
            // Reopened only where saving worked. The rewritten file holds the good values and the
            // new one, so it loads without a second warning, as the count below confirms.
            EXPECT_EQ(SettingsStore(path).Values(), after);
        } else {
            EXPECT_EQ(ReadFile(path), c.bytes) << "nothing was written over the only copy";
        }
        EXPECT_EQ(log.lines.size(), 1u) << log.Dump();
    }
}

// A full disk: the save fails with one error, the file keeps the last good contents, and the
// change is written once there is room again.
TEST_F(SettingsStoreTest, AFullDiskKeepsTheLastGoodFileAndTheChangeIsWrittenOnceThereIsRoom)
{
    TestSupport::FullableDisk disk;
    // Says why when the helper has no real disk to fill, so that the test output shows which kind
    // of run it was.
    if (!disk.IsRealDisk()) std::cout << disk.Why() << "\n";
    const std::string path = disk.Path() + "/settings.json";
    {
        SettingsStore store(path);
        store.SetInt("music", 1);
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = ReadFile(path);
    LogCapture log;
    // Opened while there is still room, so the store starts from the good file and the trouble
    // begins with its saves.
    SettingsStore store(path);
    disk.Fill();
    for (int frame = 0; frame < 5; ++frame) {
        store.SetInt("outfit", frame);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(ReadFile(path), before);
    // Five saves failed but one error is logged: the store does not repeat itself on every frame
    // while the disk stays full.
    ASSERT_EQ(log.lines.size(), 1u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(std::strerror(ENOSPC)), std::string::npos) << log.lines[0].text;
    disk.MakeRoom();
    // Retried without another SetInt. The pending outfit is 4, the last value of the loop, and
    // music comes from the file that was loaded before the disk filled.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SettingsStore(path).Values(), (std::map<std::string, int>{{"music", 1}, {"outfit", 4}}));
    std::vector<std::string> left;
    for (auto& entry : fs::directory_iterator(disk.Path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"}) << "no temporary file stays behind";
}

} // namespace
