/*
 * Feeds arbitrary bytes to the report descriptor parser and discards the result.
 */
#include "device/report_descriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static_cast<void>(bexlan::ParseReportDescriptor({data, size}));
    return 0;
}
