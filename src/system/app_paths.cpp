/*
 * Works out where the program reads its data and keeps user files, state, configuration and
 * runtime files. Detect finds the running executable's folder and passes it, with the process
 * environment, to Resolve. Resolve picks a PathMode from what lies beside the program and fills
 * each folder from that mode and the XDG variables. It then lets overrides replace them. Callers
 * then build profile paths and create the writable folders through ensureWritableDirectories.
 */
#include "system/app_paths.h"

#include "formats/atomic_file.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace bexlan {

namespace {

std::filesystem::path homeDirectory(const EnvironmentLookup& environment)
{
    // An empty HOME counts as unset.
    if (const auto home = environment("HOME"); home && !home->empty())
        return *home;
    // No HOME (started by a service manager, say): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The reentrant lookup writes into the local buffer; an error, or no entry for the user, falls
    // back to the current folder.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return std::filesystem::current_path();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are invalid
// by the XDG rules and ignored), else the given folder below the home folder.
std::filesystem::path xdgDirectory(const EnvironmentLookup& environment, std::string_view name,
                                   const std::filesystem::path& fallbackBelowHome)
{
    if (const auto value = environment(name); value && !value->empty()) {
        const std::filesystem::path path(*value);
        if (path.is_absolute())
            return path;
    }
    return homeDirectory(environment) / fallbackBelowHome;
}

} // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name)
{
    // Copied into a std::string because a string_view need not end in a null character.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

AppPaths AppPaths::Detect(const PathOverrides& overrides)
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where /proc/self/exe cannot be read, the current folder stands in for the program's folder.
    const std::filesystem::path exeDirectory =
        error ? std::filesystem::current_path() : exe.parent_path();
    return Resolve(exeDirectory, overrides, ProcessEnvironment);
}

AppPaths AppPaths::Resolve(const std::filesystem::path& exeDirectory,
                           const PathOverrides& overrides, const EnvironmentLookup& environment)
{
    AppPaths paths;
    paths.m_exe = exeDirectory;
    std::error_code error;
    // A portable marker outranks a skins folder, and an error while checking counts as not found.
    if (std::filesystem::exists(exeDirectory / kPortableMarker, error)) {
        paths.m_mode = PathMode::Portable;
    } else if (std::filesystem::is_directory(exeDirectory / "skins", error)) {
        paths.m_mode = PathMode::DataBesideProgram;
    } else {
        paths.m_mode = PathMode::Installed;
    }
    if (paths.m_mode == PathMode::Portable) {
        paths.m_data = exeDirectory;
        paths.m_user = exeDirectory;
        paths.m_state = exeDirectory;
        paths.m_config = exeDirectory;
    } else {
        // <prefix>/bin/bexlan reads <prefix>/share/bexlan, wherever the prefix is.
        paths.m_data = paths.m_mode == PathMode::DataBesideProgram
                           ? exeDirectory
                           : exeDirectory.parent_path() / "share" / "bexlan";
        // A user folder override replaces all three folders below, so the XDG lookups are skipped.
        if (!overrides.userDir) {
            paths.m_user = xdgDirectory(environment, "XDG_DATA_HOME", ".local/share") / "bexlan";
            paths.m_state = xdgDirectory(environment, "XDG_STATE_HOME", ".local/state") / "bexlan";
            paths.m_config = xdgDirectory(environment, "XDG_CONFIG_HOME", ".config") / "bexlan";
        }
    }
    // Overrides apply in every mode, portable included.
    if (overrides.dataDir)
        paths.m_data = *overrides.dataDir;
    if (overrides.userDir) {
        paths.m_user = *overrides.userDir;
        paths.m_state = *overrides.userDir;
        paths.m_config = *overrides.userDir;
    }
    // The runtime folder is the session's, whatever user folder a run is given: the mouse
    // is the same for all of them.
    const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
    // A missing or relative XDG_RUNTIME_DIR puts runtime files in the state folder.
    if (runtime && std::filesystem::path(*runtime).is_absolute())
        paths.m_runtime = std::filesystem::path(*runtime) / "bexlan";
    else
        paths.m_runtime = paths.m_state;
    return paths;
}

std::filesystem::path AppPaths::profile(int slot) const
{
    // Slot 3 gives Setting3.ini in the user folder.
    return m_user / ("Setting" + std::to_string(slot) + ".ini");
}

Status AppPaths::ensureWritableDirectories() const
{
    // Only the user and state folders are created, and the first failure stops the loop.
    for (const auto* dir : {&m_user, &m_state}) {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        if (ec)
            return MakeError(ec, "cannot create " + QuotePath(*dir) + ": " + ec.message());
    }
    return {};
}

} // namespace bexlan
