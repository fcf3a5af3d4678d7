// Virtual mouse state files: any bytes parse without leaving bounds, and a file that parses
// (memory and fault lines) is written back to text that parses to the same.
#include "device/virtual_mouse_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace bexlan;
    VirtualMouseMemory memory;
    VirtualMouseFaults faults;
    if (!ParseVirtualMouseState({data, size}, memory, &faults).ok())
        return 0;
    const std::string text = FormatVirtualMouseState(memory, faults);
    VirtualMouseMemory again;
    VirtualMouseFaults againFaults;
    if (!ParseVirtualMouseState({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, again,
                                &againFaults)
             .ok() ||
        FormatVirtualMouseState(again, againFaults) != text)
        std::abort();
    return 0;
}
