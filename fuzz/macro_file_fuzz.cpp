// Macro file and name file readers: any bytes load without leaving the library's bounds,
// and a library that loaded saves to a file that loads back the same.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "formats/macro_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace bexlan;
    static auto library = std::make_unique<MacroLibrary>();
    static auto again = std::make_unique<MacroLibrary>();
    const std::span<const uint8_t> bytes(data, size);
    // Each input costs in proportion to its size: the round trip runs only for a file that
    // holds every record its count claims (a 64-byte file may claim 300 of 2824 bytes each).
    library->MacroCount = 0;
    if (ReadMacroFileBytes(bytes, *library).ok()) {
        const std::size_t held = (size - kMacroHeadSize) / kMacroRecordSize;
        if (library->MacroCount > held) {
            library->MacroCount = 0;
        } else if (!ReadMacroFileBytes(BuildMacroFile(*library), *again).ok() ||
                   again->MacroSlots != library->MacroSlots ||
                   again->MacroCount != library->MacroCount) {
            std::abort();
        }
    }
    ReadMacroNames(IniFile::Parse(bytes, static_cast<CodePage>(size % 3)), *library);
    (void)BuildMacroNameFile(*library).Serialize();
    return 0;
}
