// Backup checking: a backup that passes holds a report 3 the settings build back byte for
// byte, and a report 4 the read-back decodes.
#include <cstdlib>
#include <memory>

#include "device/backup_store.h"
#include "formats/report_check.h"
#include "formats/report_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace bexlan;
    const auto backup = ParseBackup({data, size});
    if (!backup || !CheckDeviceReports(backup->report3, backup->report4))
        return 0;
    static auto library = std::make_unique<MacroLibrary>();
    SettingsRecord settings;
    ResetToDefaults(settings);
    DecodeReports(backup->report3, backup->report4, settings, *library);
    if (BuildSettingsReport(settings) != backup->report3)
        std::abort();
    return 0;
}
