/*
 * Carries out a command's session: the options and the injected environment stay for the session's
 * life, and fail(), warn() and usage() print prefixed lines on the error stream. The paths, mouse
 * backend, clock, pointer settings and transfer lock are made on first call and kept for later
 * calls. For each of the backend, clock and pointer, an object the environment supplies wins over
 * one the session makes, and the session never owns it. The transfer lock is always made by the
 * session. Owned objects live in unique_ptr members until the session is destroyed. Defaults for
 * "auto" differ: messages fall back to English, while profile writing falls back to Turkish.
 */
#include "cli/cli_session.h"

#include <utility>

#include "launch/mouse_connection.h"

namespace bexlan {

CliSession::CliSession(CommonOptions options, const CliEnvironment& environment, std::ostream& out,
                       std::ostream& err)
    : m_options(std::move(options)), m_environment(environment), m_out(out), m_err(err)
{
}

CliSession::~CliSession() = default;

int CliSession::fail(int code, std::string_view message)
{
    m_err << "bexlanctl: " << message << '\n';
    return code;
}

int CliSession::failBackend(const Error& error)
{
    // Only Errc::NotCreated counts as a device failure; every other backend error, such as an
    // unreadable or unparsable state file, exits as bad input.
    return fail(error.code == Errc::NotCreated ? ExitDeviceFailure : ExitBadInput, error.message);
}

void CliSession::warn(std::string_view message)
{
    m_err << "bexlanctl: warning: " << message << '\n';
}

int CliSession::usage(std::string_view command, std::string_view message)
{
    // For command "apply" and message "needs exactly one PROFILE.ini" this prints "bexlanctl:
    // apply: needs exactly one PROFILE.ini (see 'bexlanctl apply --help')"; an empty command drops
    // both the "apply: " and the "apply " parts.
    m_err << "bexlanctl: " << (command.empty() ? "" : std::string(command) + ": ") << message
          << " (see 'bexlanctl " << (command.empty() ? "" : std::string(command) + " ")
          << "--help')\n";
    return ExitUsage;
}

const AppPaths& CliSession::paths()
{
    // Resolved once and cached. An environment map in the injected environment selects Resolve
    // with the executable's folder; otherwise the paths are detected from the options alone.
    if (!m_paths) {
        if (m_environment.environment) {
            m_paths = AppPaths::Resolve(m_environment.exeDirectory, m_options.paths,
                                        m_environment.environment);
        } else {
            m_paths = AppPaths::Detect(m_options.paths);
        }
    }
    return *m_paths;
}

Result<HidBackend*> CliSession::backend()
{
    // An injected backend is handed out as is. An owned one is opened once and reused; a failed
    // open stores nothing, so the next call tries again.
    if (m_environment.backend) {
        return m_environment.backend;
    }
    if (!m_ownBackend) {
        // Without a state file named, the virtual mouse remembers between commands.
        Result<std::unique_ptr<HidBackend>> opened = OpenMouseBackend(m_options, paths());
        if (!opened) {
            return opened.error();
        }
        m_ownBackend = std::move(*opened);
    }
    return m_ownBackend.get();
}

Clock& CliSession::clock()
{
    if (m_environment.clock) {
        return *m_environment.clock;
    }
    if (!m_ownClock) {
        // The own clock is built from the mouse options, so its timing follows them.
        m_ownClock = TransferClock(m_options.mouse);
    }
    return *m_ownClock;
}

PointerSettings& CliSession::pointer()
{
    if (m_environment.pointer) {
        return *m_environment.pointer;
    }
    if (!m_ownPointer) {
        // The stored backend creates its folder itself; a set that cannot says why.
        m_ownPointer = OpenPointerSettings(paths().pointerSettingsFile());
    }
    return *m_ownPointer;
}

TransferLock& CliSession::transferLock()
{
    // This clock is separate from clock(): without an injected clock the lock always waits on a
    // SystemClock, never on the options-based clock the transfers use.
    if (!m_transferLock) {
        // Another program's transfer takes real time even when the virtual mouse answers at
        // once.
        Clock* waits = m_environment.clock;
        if (waits == nullptr) {
            m_lockClock = std::make_unique<SystemClock>();
            waits = m_lockClock.get();
        }
        m_transferLock =
            std::make_unique<TransferLock>(TransferLockFile(m_options, paths()), *waits);
    }
    return *m_transferLock;
}

Language CliSession::messageLanguage() const
{
    return m_options.language.value_or(Language::English);
}

Language CliSession::profileWriteLanguage() const
{
    return m_options.language.value_or(Language::Turkish);
}

std::string CliSession::text(const UserMessage& message) const
{
    return MessageText(message, messageLanguage());
}

} // namespace bexlan
