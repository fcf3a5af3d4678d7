/*
 * Gives Errc its own error category with a message for each value, and provides the two routines
 * Result calls when a caller takes the value of an error or the error of a success. BexlanCategory
 * hands out a single Category object. Every error_code made from Errc therefore refers to the same
 * category, which names itself "bexlan". The two detail routines write a line to stderr and stop
 * the program.
 */
#include "core/result.h"

#include <cstdio>
#include <cstdlib>

namespace bexlan {

namespace {

class Category : public std::error_category {
public:
    const char* name() const noexcept override { return "bexlan"; }

    std::string message(int value) const override
    {
        switch (static_cast<Errc>(value)) {
        case Errc::NotAProfile:
            return "not a profile";
        case Errc::NotAMacroFile:
            return "not a macro file";
        case Errc::DoesNotFit:
            return "the macros do not fit into the mouse's memory";
        case Errc::NoMouse:
            return "no mouse found";
        case Errc::NoAccess:
            return "the mouse cannot be opened";
        case Errc::Disconnected:
            return "the mouse was disconnected";
        case Errc::DeviceRefused:
            return "the mouse refused the report";
        case Errc::Malformed:
            return "malformed data";
        case Errc::LibraryFull:
            return "the macro library is full";
        case Errc::PartlyWritten:
            return "only some of the files were written";
        case Errc::NotRegularFile:
            return "not a regular file";
        case Errc::NoButtonMapInterface:
            return "the mouse offers no interface for report 4";
        case Errc::NotCreated:
            return "could not be created";
        case Errc::NotSynced:
            return "written, but perhaps not on disk yet";
        case Errc::MouseBusy:
            return "the mouse is busy with another transfer";
        case Errc::Declined:
            return "left as it was at the user's choice";
        }
        // An int that matches no enumerator, for example a value cast from elsewhere, falls out of
        // the switch and gets this text.
        return "unknown error";
    }
};

} // namespace

const std::error_category& BexlanCategory()
{
    // A function-local static is built once, on the first call, and C++11 makes that thread-safe.
    // error_category compares by address, so all codes must share this one object.
    static const Category category;
    return category;
}

namespace detail {

void ValueOfError(const Error& error)
{
    std::fprintf(stderr,
                 "bexlan: the value of an unhandled error was taken: %s (%s error %d: %s)\n",
                 error.message.c_str(), error.code.category().name(), error.code.value(),
                 error.code.message().c_str());
    // abort() does not flush stdio streams, so the flush comes first to make sure the line is
    // written out.
    std::fflush(stderr);
    std::abort();
}

void ErrorOfSuccess()
{
    std::fputs("bexlan: the error of a success was taken\n", stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace detail

} // namespace bexlan
