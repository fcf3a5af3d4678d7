// Save journals: whatever is taken as a journal writes back to one that reads the same.
#include <cstdlib>

#include "formats/save_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto journal = bexlan::ParseJournal({data, size})) {
        const auto again = bexlan::ParseJournal(bexlan::SerializeJournal(*journal));
        if (!again || *again != *journal)
            std::abort();
    }
    return 0;
}
