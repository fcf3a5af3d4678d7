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
    const Result<VirtualMouseState> state = ParseVirtualMouseState({data, size});
    if (!state)
        return 0;
    const std::string text = FormatVirtualMouseState(state->memory, state->faults);
    const Result<VirtualMouseState> again =
        ParseVirtualMouseState({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!again || FormatVirtualMouseState(again->memory, again->faults) != text)
        std::abort();
    return 0;
}
