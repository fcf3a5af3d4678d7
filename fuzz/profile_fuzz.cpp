// Profile loader: any file content loads into a record without reading or writing out of
// bounds, and what came from the file (the macro file's name) is written back. Writing the
// whole record would cost the same ~30 KB for every input, so the profile writer is left to
// the unit tests.
#include <memory>

#include "formats/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace bexlan;
    const auto language = static_cast<Language>(size % 3);
    const IniFile file =
        IniFile::Parse(std::span<const uint8_t>(data, size), CodePageForLanguage(language));
    static auto library = std::make_unique<MacroLibrary>();
    static const SettingsRecord factory = BuiltInFactoryRecord();
    SettingsRecord record;
    (void)ApplyProfile(file, DetectProfileLanguage(file, language), static_cast<int>(size % 4),
                       factory, record, *library);
    IniFile written(TextEncoding::Utf16Le);
    written.SetString(kProfileSection, "Macros Files", record.MacroFilePath).value();
    (void)written.Serialize();
    return 0;
}
