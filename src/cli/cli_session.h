#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/bexlanctl.h"
#include "device/hid_backend.h"
#include "device/transfer_lock.h"
#include "launch/common_options.h"
#include "system/app_paths.h"
#include "system/clock.h"
#include "system/pointer_settings.h"
#include "text/app_texts.h"
#include "text/language_tables.h"

namespace bexlan {

// What a command works with: its streams, the paths, and the mouse, clock and pointer
// settings, each made on first use.
class CliSession {
public:
    CliSession(CommonOptions options, const CliEnvironment& environment, std::ostream& out,
               std::ostream& err);
    ~CliSession();

    std::ostream& out() { return m_out; }
    // Prints "bexlanctl: <message>" on the error stream and returns `code`.
    int fail(int code, std::string_view message);
    // fail() for a mouse that is not available (backend()): a state file or folder that could
    // not be created fails the run (ExitDeviceFailure), a state file that cannot be read or
    // parsed is bad input (ExitBadInput).
    int failBackend(const Error& error);
    // Prints "bexlanctl: warning: <message>" on the error stream; the command goes on.
    void warn(std::string_view message);
    // A usage error of `command`: the message and where to find help.
    int usage(std::string_view command, std::string_view message);

    const CommonOptions& options() const { return m_options; }
    const AppPaths& paths();
    // The mouse, made on first use; the error says why it is not available.
    Result<HidBackend*> backend();
    Clock& clock();
    PointerSettings& pointer();
    // The lock every transfer holds (TransferLockFile), made on first use; it waits for
    // another holder with the session's clock when one was given, else with the system's.
    TransferLock& transferLock();

    // Messages of the mouse's tables come in the --lang language, English with "auto".
    Language messageLanguage() const;
    // Profiles are written in the --lang language, Turkish (the program's start language)
    // with "auto".
    Language profileWriteLanguage() const;
    std::string text(const UserMessage& message) const;

private:
    CommonOptions m_options;
    CliEnvironment m_environment;
    std::ostream& m_out;
    std::ostream& m_err;
    std::optional<AppPaths> m_paths;
    std::unique_ptr<HidBackend> m_ownBackend;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<PointerSettings> m_ownPointer;
    std::unique_ptr<Clock> m_lockClock;
    std::unique_ptr<TransferLock> m_transferLock;
};

} // namespace bexlan
