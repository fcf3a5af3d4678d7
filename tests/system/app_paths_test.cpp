/*
 * Checks how AppPaths::Resolve places the program's data, the user's files, state, configuration
 * and runtime folders, working from the executable's folder, PathOverrides and an environment
 * lookup. Each test builds its own environment with the helper below, so the variables of whoever
 * runs the tests never take part. Inside a ScratchDir, each test creates on disk only the skins
 * folder, marker or blocking file that its case needs. Resolve is then read through its accessors;
 * ensureWritableDirectories is the one call shown to create folders, and Detect is checked against
 * the running test binary.
 */
#include "system/app_paths.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <map>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Gives Resolve a fixed environment: a name missing from the map looks up as nullopt, while a name
// mapped to "" yields an empty string, so the tests can tell unset from empty.
EnvironmentLookup environment(std::map<std::string, std::string> values)
{
    // The map is moved into the lambda, so the lookup owns its values and outlives the caller's
    // argument.
    return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(std::string(name));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

// Only a copy that says it is portable keeps the user's files beside the program; skins
// there (a build tree, an unpacked archive) say where the data is and nothing more.
TEST(AppPaths, OnlyAMarkedCopyIsPortable)
{
    const auto env = environment({{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/state"}});
    // Each row lists the folder contents and the expected mode; dataBeside means the factory
    // profile and skins sit beside the program, and userBeside means profiles, download, state and
    // config do too.
    const struct {
        const char* name;
        bool skins;
        bool marker;
        PathMode mode;
        bool dataBeside;
        bool userBeside;
    } cases[] = {
        {"marked, with skins", true, true, PathMode::Portable, true, true},
        {"marked, skins elsewhere", false, true, PathMode::Portable, true, true},
        {"skins only: a build tree", true, false, PathMode::DataBesideProgram, true, false},
        {"neither", false, false, PathMode::Installed, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so a marker or skins folder left by one row cannot change
        // the next.
        ScratchDir dir;
        const fs::path bin = dir.path() / "bin";
        fs::create_directories(bin);
        if (c.skins)
            fs::create_directory(bin / "skins");
        // Opening and dropping the stream creates an empty marker file; only its presence is
        // needed.
        if (c.marker)
            std::ofstream(bin / kPortableMarker);
        const AppPaths paths = AppPaths::Resolve(bin, {}, env);
        EXPECT_EQ(paths.mode(), c.mode);
        // When the data is not beside the program, it comes from the share folder beside the
        // program folder's parent: for dir/bin that is dir/share/bexlan.
        EXPECT_EQ(paths.factoryProfile(), c.dataBeside
                                              ? bin / "DefSet.ini"
                                              : dir.path() / "share" / "bexlan" / "DefSet.ini");
        // Skins and the factory profile share a folder in every mode.
        EXPECT_EQ(paths.skinsDirectory().parent_path(), paths.factoryProfile().parent_path());
        if (c.userBeside) {
            EXPECT_EQ(paths.profile(3), bin / "Setting3.ini");
            EXPECT_EQ(paths.downloadFile(), bin / "download.bin");
            EXPECT_EQ(paths.virtualMouseStateFile(), bin / "virtual-mouse.state");
            EXPECT_EQ(paths.configFile(), bin / "bexlan.conf");
        } else {
            // HOME is /home/u and XDG_DATA_HOME is unset, so profiles take the .local/share
            // default; state comes from XDG_STATE_HOME and config from the .config default.
            EXPECT_EQ(paths.profile(3), fs::path("/home/u/.local/share/bexlan/Setting3.ini"));
            EXPECT_EQ(paths.downloadFile(), fs::path("/state/bexlan/download.bin"));
            EXPECT_EQ(paths.virtualMouseStateFile(), fs::path("/state/bexlan/virtual-mouse.state"));
            EXPECT_EQ(paths.configFile(), fs::path("/home/u/.config/bexlan/bexlan.conf"));
        }
    }
}

TEST(AppPaths, InstalledUsesThePrefixAndTheXdgFolders)
{
    ScratchDir dir;
    // The program lies in dir/usr/bin, so the prefix is dir/usr and the factory profile lands
    // under dir/usr/share/bexlan.
    const fs::path bin = dir.path() / "usr" / "bin";
    fs::create_directories(bin);
    const AppPaths paths =
        AppPaths::Resolve(bin, {}, environment({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}}));
    EXPECT_EQ(paths.mode(), PathMode::Installed);
    EXPECT_EQ(paths.factoryProfile(), dir.path() / "usr" / "share" / "bexlan" / "DefSet.ini");
    EXPECT_EQ(paths.profile(1), fs::path("/data/bexlan/Setting1.ini"));
    // XDG_STATE_HOME unset: the XDG default below the home folder.
    EXPECT_EQ(paths.downloadFile(), fs::path("/home/u/.local/state/bexlan/download.bin"));
    EXPECT_EQ(paths.configFile(), fs::path("/home/u/.config/bexlan/bexlan.conf"));
    // A second resolve with only XDG_CONFIG_HOME set shows that this variable alone moves the
    // config folder.
    const AppPaths configured = AppPaths::Resolve(
        bin, {}, environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/conf"}}));
    EXPECT_EQ(configured.configDirectory(), fs::path("/conf/bexlan"));
}

TEST(AppPaths, EmptyOrRelativeXdgVariablesAreIgnored)
{
    ScratchDir dir;
    // An empty XDG_DATA_HOME and a relative XDG_STATE_HOME are each treated as unset, so both
    // folders fall back to the defaults below HOME.
    const AppPaths paths = AppPaths::Resolve(
        dir.path(), {},
        environment({{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", "rel"}}));
    EXPECT_EQ(paths.profile(1), fs::path("/home/u/.local/share/bexlan/Setting1.ini"));
    EXPECT_EQ(paths.stateDirectory(), fs::path("/home/u/.local/state/bexlan"));
}

TEST(AppPaths, OverridesReplaceTheFoldersAndKeepStateInTheUserFolder)
{
    ScratchDir dir;
    fs::create_directory(dir.path() / "skins");
    PathOverrides overrides;
    overrides.dataDir = "/opt/data";
    overrides.userDir = dir.path() / "user";
    // The first folder holds skins and the second does not even exist; both give the same paths,
    // so the overrides decide whatever lies beside the program.
    for (const fs::path& exe : {dir.path(), dir.path() / "elsewhere"}) {
        const AppPaths paths = AppPaths::Resolve(exe, overrides, environment({}));
        EXPECT_EQ(paths.skinsDirectory(), fs::path("/opt/data/skins"));
        EXPECT_EQ(paths.profile(5), dir.path() / "user" / "Setting5.ini");
        EXPECT_EQ(paths.virtualMouseStateFile(), dir.path() / "user" / "virtual-mouse.state");
        EXPECT_EQ(paths.pointerSettingsFile(), dir.path() / "user" / "pointer.ini");
        EXPECT_EQ(paths.configDirectory(), dir.path() / "user");
    }
}

TEST(AppPaths, EnsureWritableDirectoriesCreatesUserAndStateOnly)
{
    ScratchDir dir;
    // No HOME is given; both XDG folders point into the scratch folder, so creating them touches
    // nothing else.
    const AppPaths paths =
        AppPaths::Resolve(dir.path() / "bin", {},
                          environment({{"XDG_DATA_HOME", (dir.path() / "d").string()},
                                       {"XDG_STATE_HOME", (dir.path() / "s").string()}}));
    ASSERT_TRUE(paths.ensureWritableDirectories());
    EXPECT_TRUE(fs::is_directory(dir.path() / "d" / "bexlan"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "s" / "bexlan"));
    // The factory profile's folder belongs to the program's data and is not created.
    EXPECT_FALSE(fs::exists(paths.factoryProfile().parent_path()));

    // A file where the state folder's parent should be: the folder is named with the reason.
    std::ofstream(dir.path() / "blocked");
    // blocked is a file, so creating blocked/bexlan fails with not_a_directory, and the message
    // quotes the folder it could not make.
    const AppPaths blocked =
        AppPaths::Resolve(dir.path() / "bin", {},
                          environment({{"XDG_DATA_HOME", (dir.path() / "d").string()},
                                       {"XDG_STATE_HOME", (dir.path() / "blocked").string()}}));
    const Status refused = blocked.ensureWritableDirectories();
    EXPECT_EQ(refused.code(), std::errc::not_a_directory);
    EXPECT_EQ(refused.message(), "cannot create '" + (dir.path() / "blocked" / "bexlan").string() +
                                     "': Not a directory");

    // A line break in the folder's name stays on the message's one line.
    std::ofstream(dir.path() / "new\nline");
    const AppPaths broken =
        AppPaths::Resolve(dir.path() / "bin", {},
                          environment({{"XDG_DATA_HOME", (dir.path() / "new\nline").string()}}));
    // The newline in the path appears in the message as a backslash and n, so the message keeps to
    // one line.
    EXPECT_EQ(broken.ensureWritableDirectories().message(),
              "cannot create '" + dir.path().string() + "/new\\nline/bexlan': Not a directory");
}

// Locks and sockets go where every process of the session meets, whatever user folder it
// was given; without a runtime folder, into the state folder.
TEST(AppPaths, RuntimeFolderIsTheSessionsOrElseTheStateFolder)
{
    PathOverrides overrides;
    overrides.userDir = "/work/user";
    // Each row gives XDG_RUNTIME_DIR (nullopt leaves it unset), the overrides to use (nullptr for
    // none) and the runtime folder expected.
    const struct {
        std::optional<std::string> runtime;
        const PathOverrides* overrides;
        fs::path expected;
    } cases[] = {
        {"/run/user/1000", nullptr, "/run/user/1000/bexlan"},
        {"/run/user/1000", &overrides, "/run/user/1000/bexlan"},
        {std::nullopt, nullptr, "/state/bexlan"},
        {"relative", nullptr, "/state/bexlan"},
        {std::nullopt, &overrides, "/work/user"},
    };
    // An absolute runtime folder wins even over a user folder override; unset or relative without
    // overrides gives the state folder, and unset with overrides gives the user folder.
    for (const auto& c : cases) {
        std::map<std::string, std::string> values{{"HOME", "/home/u"},
                                                  {"XDG_STATE_HOME", "/state"}};
        if (c.runtime)
            values["XDG_RUNTIME_DIR"] = *c.runtime;
        const AppPaths paths = AppPaths::Resolve(
            "/usr/bin", c.overrides ? *c.overrides : PathOverrides{}, environment(values));
        // The runtime value is streamed on failure, with "(unset)" for a missing one, to name the
        // failing row.
        EXPECT_EQ(paths.runtimeDirectory(), c.expected) << c.runtime.value_or("(unset)");
    }
}

TEST(AppPaths, DetectFindsThisTestProgram)
{
    // Detect finds the running executable's folder; the check holds only while this test binary is
    // named app_paths_test.
    const AppPaths paths = AppPaths::Detect({});
    EXPECT_TRUE(fs::exists(paths.exeDirectory() / "app_paths_test"));
}

} // namespace
} // namespace bexlan
