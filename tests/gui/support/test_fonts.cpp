/*
 * Writes a fontconfig file that admits only a fixed list of font files and points FONTCONFIG_FILE
 * at it. UseTestFontsFromEnvironment reads kTestFontsVariable, and FontSetNamed turns that name
 * into a FontSet. UseTestFonts gets the set's files and fallback order from contentsOf and fails
 * before writing anything when a file is missing. It then writes configuration()'s text into a
 * per-set subfolder of one static ScratchFolder, which is made on the first call and removed at
 * normal exit; a later call for the same set rewrites the same file.
 */
#include "support/test_fonts.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bexlan {

namespace {

namespace fs = std::filesystem;

// An absolute font path and the package named in the error when it is missing.
struct FontFile {
    const char* path;
    const char* package;
};

// Where the packages scripts/install-deps installs put them.
const FontFile kLiberationSans[] = {
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "fonts-liberation2"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "fonts-liberation2"},
    // Only the first Liberation release has the narrow face.
    {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf", "fonts-liberation"},
    {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf", "fonts-liberation"},
};
const FontFile kDejaVuSans[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
};
const FontFile kUming[] = {
    {"/usr/share/fonts/truetype/arphic/uming.ttc", "fonts-arphic-uming"},
};
const FontFile kNotoSansCjk[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "fonts-noto-cjk"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "fonts-noto-cjk"},
};

struct SetContents {
    std::vector<FontFile> files;
    // The generic sans-serif family, in order: what every unknown family falls back to and
    // where Qt looks for glyphs its fonts lack.
    std::vector<const char*> sansSerif;
};

// Takes the array by reference so N comes from its type and the whole table is appended.
template <size_t N>
void add(std::vector<FontFile>& files, const FontFile (&more)[N])
{
    files.insert(files.end(), more, more + N);
}

// Standard gives Liberation, DejaVu and UMing with fallback DejaVu Sans then AR PL UMing TW;
// NotoCjk adds Noto Sans CJK between those two; DejaVu drops Liberation; NotoCjkOnly has Noto but
// no UMing.
SetContents contentsOf(FontSet set)
{
    SetContents contents;
    if (set != FontSet::DejaVu)
        add(contents.files, kLiberationSans);
    add(contents.files, kDejaVuSans);
    contents.sansSerif.push_back("DejaVu Sans");
    if (set == FontSet::NotoCjk || set == FontSet::NotoCjkOnly) {
        add(contents.files, kNotoSansCjk);
        contents.sansSerif.push_back("Noto Sans CJK TC");
    }
    if (set != FontSet::NotoCjkOnly) {
        add(contents.files, kUming);
        contents.sansSerif.push_back("AR PL UMing TW");
    }
    return contents;
}

// The elements of the file, each on its own line.
class ConfigurationText {
public:
    // Appends the part exactly as given; each caller writes its own newlines.
    ConfigurationText& operator<<(std::string_view part)
    {
        m_text.append(part);
        return *this;
    }
    std::string text() const { return m_text; }

private:
    std::string m_text;
};

std::string configuration(const SetContents& contents, const fs::path& cache)
{
    ConfigurationText out;
    out << "<?xml version=\"1.0\"?>\n"
        << "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        << "<fontconfig>\n";
    // A std::set keeps each parent folder once, sorted: the two liberation2 files give a single
    // dir line.
    std::set<std::string> folders;
    for (const FontFile& file : contents.files)
        folders.insert(fs::path(file.path).parent_path().string());
    for (const std::string& folder : folders)
        out << "  <dir>" << folder << "</dir>\n";
    // A cache of our own first, where fontconfig writes; the system's, when it is current,
    // saves scanning the folders again.
    out << "  <cachedir>" << cache.string() << "</cachedir>\n"
        << "  <cachedir>/var/cache/fontconfig</cachedir>\n";
    // Of the folders, only the files named.
    out << "  <selectfont>\n    <acceptfont>\n";
    for (const FontFile& file : contents.files)
        out << "      <glob>" << file.path << "</glob>\n";
    // The reject glob matches every path, so of the scanned folders only the files accepted above
    // are used.
    out << "    </acceptfont>\n    <rejectfont><glob>/*</glob></rejectfont>\n  </selectfont>\n";
    // Debian's rendering defaults.
    out << "  <match target=\"font\">\n"
        << "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
        << "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        << "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
        << "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
        << "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>\n"
        << "  </match>\n";
    // A family not found falls back to sans-serif, as Debian's configuration has it.
    out << "  <match target=\"pattern\">\n";
    // With qual all and not_eq a test holds only when no requested family is that generic name,
    // and all three must hold, so a request for Arial gets sans-serif appended last while one for
    // monospace is left alone.
    for (const char* generic : {"sans-serif", "serif", "monospace"})
        out << "    <test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>" << generic
            << "</string></test>\n";
    out << "    <edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit>\n"
        << "  </match>\n";
    out << "  <alias>\n    <family>sans-serif</family>\n    <prefer>";
    // The prefer list follows contentsOf's order, so an earlier family is tried before a later
    // one.
    for (const char* family : contents.sansSerif)
        out << "<family>" << family << "</family>";
    out << "</prefer>\n  </alias>\n</fontconfig>\n";
    return out.text();
}

// The scratch folder, removed when the process ends.
class ScratchFolder {
public:
    // The instance is a function-local static, so this runs at normal process exit; removal errors
    // are ignored.
    ~ScratchFolder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }

    // Made on first use; empty when it cannot be.
    const fs::path& path()
    {
        if (m_path.empty()) {
            std::error_code error;
            std::string pattern = (fs::temp_directory_path(error) / "bexlan-fonts-XXXXXX").string();
            // mkdtemp replaces the X's inside the buffer; on failure m_path stays empty, so the
            // next call tries again.
            if (!error && mkdtemp(pattern.data()) != nullptr) {
                m_path = pattern;
                // Readable by a test's programs that run as another user.
                chmod(m_path.c_str(), 0755);
            }
        }
        return m_path;
    }

private:
    fs::path m_path;
};

} // namespace

// Exact, case-sensitive matches only; any other text gives nullopt.
std::optional<FontSet> FontSetNamed(std::string_view name)
{
    if (name == "standard")
        return FontSet::Standard;
    if (name == "noto-cjk")
        return FontSet::NotoCjk;
    if (name == "dejavu")
        return FontSet::DejaVu;
    if (name == "noto-cjk-only")
        return FontSet::NotoCjkOnly;
    return std::nullopt;
}

Status UseTestFonts(FontSet set)
{
    // Every file is checked before anything is written, so a missing font leaves FONTCONFIG_FILE
    // unchanged.
    const SetContents contents = contentsOf(set);
    for (const FontFile& file : contents.files) {
        std::error_code ignored;
        if (!fs::exists(file.path, ignored))
            return MakeError(std::errc::no_such_file_or_directory,
                             std::string(file.path) + " is not installed (" + file.package +
                                 "; scripts/install-deps installs it)");
    }
    static ScratchFolder scratch;
    if (scratch.path().empty())
        return MakeError(std::errc::io_error, "cannot make a scratch folder for fonts.conf");
    // One subfolder per set, named by the enum's value: NotoCjk, the second enumerator, writes
    // set-1/fonts.conf.
    const fs::path folder = scratch.path() / ("set-" + std::to_string(static_cast<int>(set)));
    std::error_code error;
    fs::create_directories(folder / "cache", error);
    const fs::path file = folder / "fonts.conf";
    std::ofstream out(file);
    out << configuration(contents, folder / "cache");
    out.close();
    // An error from create_directories is reported here along with a failed write.
    if (error || !out)
        return MakeError(std::errc::io_error, "cannot write " + file.string());
    chmod(folder.c_str(), 0755);
    // The third argument overwrites any earlier value, so the last call wins for this process and
    // the programs it starts afterwards.
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    return {};
}

Status UseTestFontsFromEnvironment()
{
    const char* name = std::getenv(kTestFontsVariable);
    // Unset and empty both mean Standard; an unknown name fails with invalid_argument naming it.
    if (name == nullptr || *name == '\0')
        return UseTestFonts(FontSet::Standard);
    const std::optional<FontSet> set = FontSetNamed(name);
    if (!set) {
        std::string message = kTestFontsVariable;
        message.append(" names no font set: ").append(name);
        return MakeError(std::errc::invalid_argument, std::move(message));
    }
    return UseTestFonts(*set);
}

} // namespace bexlan
