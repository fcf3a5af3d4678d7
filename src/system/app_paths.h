#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/result.h"

namespace bexlan {

// Where the program's files live:
// - Portable: a copy that says so with a `bexlan.portable` file beside the executable (made by
//   whoever packed the copy, or by its user) keeps everything beside it, as on Windows: skins,
//   DefSet.ini, profiles, download.bin, the virtual mouse, the configuration.
// - DataBesideProgram: a `skins` folder beside the executable (a build tree, an unpacked copy)
//   only says where the read-only data is; the user's files go to the XDG folders, so that
//   they outlive the folder.
// - Installed: read-only data in <prefix>/share/bexlan.
// Unless portable, the user's files are in $XDG_DATA_HOME/bexlan, state (download.bin,
// backups, the virtual mouse) in $XDG_STATE_HOME/bexlan and the configuration (the last
// language, what the toolkit keeps of its file dialogs) in $XDG_CONFIG_HOME/bexlan.
enum class PathMode { Portable, DataBesideProgram, Installed };

// The file that marks a portable copy.
inline constexpr std::string_view kPortableMarker = "bexlan.portable";

// --data-dir and --user-dir. A user folder given here also holds the state and the
// configuration, so nothing outside it is touched.
struct PathOverrides {
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> userDir;
};

// Reads one environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

class AppPaths {
public:
    // The folders of this process: the executable's folder comes from /proc/self/exe.
    static AppPaths Detect(const PathOverrides& overrides = {});
    // The same rules for a given executable folder and environment.
    static AppPaths Resolve(const std::filesystem::path& exeDirectory,
                            const PathOverrides& overrides, const EnvironmentLookup& environment);

    PathMode mode() const { return m_mode; }
    const std::filesystem::path& exeDirectory() const { return m_exe; }
    const std::filesystem::path& stateDirectory() const { return m_state; }

    // Skins, the factory profile and, in a portable copy or build tree, the icons.
    const std::filesystem::path& dataDirectory() const { return m_data; }
    std::filesystem::path skinsDirectory() const { return m_data / "skins"; }
    std::filesystem::path factoryProfile() const { return m_data / "DefSet.ini"; }
    // "Setting<slot>.ini", slot 1..5.
    std::filesystem::path profile(int slot) const;
    std::filesystem::path downloadFile() const { return m_state / "download.bin"; }
    std::filesystem::path pointerSettingsFile() const { return m_user / "pointer.ini"; }
    std::filesystem::path virtualMouseStateFile() const { return m_state / "virtual-mouse.state"; }

    // Where the locks and sockets that every process of this user meets at live:
    // $XDG_RUNTIME_DIR/bexlan, or the state folder where the desktop has no runtime folder.
    // Made by what puts something there.
    const std::filesystem::path& runtimeDirectory() const { return m_runtime; }

    // The program's own configuration between runs; its folder is made by what writes there.
    const std::filesystem::path& configDirectory() const { return m_config; }
    std::filesystem::path configFile() const { return m_config / "bexlan.conf"; }

    // Creates the user and state folders when missing (never the read-only data folder); the
    // error names the folder that could not be created and why.
    Status ensureWritableDirectories() const;

private:
    PathMode m_mode = PathMode::Portable;
    std::filesystem::path m_exe;
    std::filesystem::path m_data;
    std::filesystem::path m_user;
    std::filesystem::path m_state;
    std::filesystem::path m_config;
    std::filesystem::path m_runtime;
};

// The environment of this process.
std::optional<std::string> ProcessEnvironment(std::string_view name);

} // namespace bexlan
