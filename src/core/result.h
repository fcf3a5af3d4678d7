#pragma once

#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace bexlan {

// Failures of our own that no errno names. Errors from the system keep their
// std::generic_category (or std::system_category) codes.
enum class Errc {
    NotAProfile = 1,      // the file has no [Setting] section
    NotAMacroFile,        // wrong signature or short header
    DoesNotFit,           // report 4's records overrun the data area
    NoMouse,              // no interface of the mouse is attached
    NoAccess,             // the mouse is there but its nodes cannot be opened
    Disconnected,         // the mouse went away during a transfer
    DeviceRefused,        // the mouse stalled or answered short
    Malformed,            // outside bytes that do not parse
    LibraryFull,          // the macro library has no free slot
    PartlyWritten,        // some files of a staged save are new, others old
    NotRegularFile,       // a FIFO, device or socket where a file was wanted
    NoButtonMapInterface, // the mouse took report 3 but offers no interface for report 4
    NotCreated,           // a missing file or folder could not be created
    NotSynced,            // the files were written, but their folder could not be synced
    MouseBusy,            // another process is transferring to the mouse
    Declined,             // the user chose to leave things as they were
};

const std::error_category& BexlanCategory();

inline std::error_code make_error_code(Errc errc)
{
    return {static_cast<int>(errc), BexlanCategory()};
}

// Why something failed: the code for callers to branch on, and a one-line message for the
// user that names what failed (a file, a report) and why.
struct Error {
    std::error_code code;
    std::string message;
};

inline Error MakeError(std::error_code code, std::string message)
{
    return Error{code, std::move(message)};
}

inline Error MakeError(Errc errc, std::string message)
{
    return Error{make_error_code(errc), std::move(message)};
}

inline Error MakeError(std::errc errc, std::string message)
{
    return Error{std::make_error_code(errc), std::move(message)};
}

namespace detail {
// Taking the value of an error, or the error of a success, is a fault of the caller. It stops
// the program with a line on stderr that names the error nobody handled; an exception instead
// would end the window all the same (Qt's event loop does not let one through), without a word.
[[noreturn]] void ValueOfError(const Error& error);
[[noreturn]] void ErrorOfSuccess();
} // namespace detail

// The outcome of everything that can fail: a value, or an Error. Result<void> carries no
// value. Callers must look at it: value() and error() require the outcome they name.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return *checkedValue(); }
    const T& value() const& { return *checkedValue(); }
    T&& value() && { return std::move(*checkedValue()); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const
    {
        if (ok()) {
            detail::ErrorOfSuccess();
        }
        return *std::get_if<1>(&m_state);
    }
    std::error_code code() const { return ok() ? std::error_code{} : error().code; }
    const std::string& message() const
    {
        static const std::string none;
        return ok() ? none : error().message;
    }

private:
    T* checkedValue()
    {
        if (!ok()) {
            detail::ValueOfError(error());
        }
        return std::get_if<0>(&m_state);
    }
    const T* checkedValue() const { return const_cast<Result*>(this)->checkedValue(); }

    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }

    // For an outcome that only a fault of this program can make an error (a name from its own
    // tables that a file cannot hold): returns on success and stops as above on an error.
    void value() const
    {
        if (m_error) {
            detail::ValueOfError(*m_error);
        }
    }

    const Error& error() const
    {
        if (!m_error) {
            detail::ErrorOfSuccess();
        }
        return *m_error;
    }
    std::error_code code() const { return ok() ? std::error_code{} : m_error->code; }
    const std::string& message() const
    {
        static const std::string none;
        return ok() ? none : m_error->message;
    }

private:
    std::optional<Error> m_error;
};

using Status = Result<void>;

} // namespace bexlan

template <>
struct std::is_error_code_enum<bexlan::Errc> : std::true_type {
};
