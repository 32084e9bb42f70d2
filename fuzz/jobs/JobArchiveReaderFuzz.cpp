// The job archive reader over arbitrary bytes: the container opens or is
// refused with its own error, and every value of every directory reads or is
// refused, in every wanted type, without a crash, an overflow, an endless
// chain or an allocation beyond what the file holds; the file identification
// asks whether the bytes open as a job archive; and an import restores what
// it can only inside this server's folders, leaving nothing when it fails.
#include "core/HalvionPrefs.h"
#include "core/StdRIPData.h"
#include "core/StdRIPType.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "jobs/CJobArchive.h"
#include "jobs/CJobArchiveSyntax.h"
#include "jobs/Job.h"
#include "jobs/JobArchiveProbe.h"
#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SeedData : public StdRIPData {
public:
    using StdRIPData::StdRIPData;
    bool HasFixedSettings() override { return false; }
    void ApplyToJob(Job&) override {}
};

// The input type that the seeds' job records name.
class SeedType : public StdRIPType {
public:
    SeedType() : StdRIPType(L"PostScript", L"PostScript") {}
    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    RIPTypeMatch identify(const uint8_t*, int32_t, const std::wstring&) override { return {}; }
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<SeedData>(this, 4), false);
    }
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo>,
                                       InterfacePtr<IHvRIPData>) override {
        return {};
    }
};

// A program folder and registry of the target's own, with the preferences on
// them, so that an import has folders to restore into.
struct Server {
    Server() : scratch("job-archive-fuzz") {
        fs::create_directories(scratch.file("program"));
        setenv("VARONYX_HOME", scratch.file("program").c_str(), 1);
        setenv("VARONYX_REGISTRY", scratch.file("registry.db").c_str(), 1);
        prefs.initialize(nullptr);
        folders = {prefs.get_saved_jobs_folder(), prefs.get_riped_pages_folder(),
                   prefs.get_temp_files_folder()};
    }
    // Every restored file lies directly in one of the folders.
    bool holds(const std::wstring& path) const {
        return std::any_of(folders.begin(), folders.end(), [&](const std::wstring& folder) {
            return path.starts_with(folder) &&
                   path.find_first_of(L"/\\", folder.size()) == std::wstring::npos;
        });
    }
    size_t restored_count() const {
        size_t count = 0;
        for (const std::wstring& folder : folders)
            for ([[maybe_unused]] const auto& entry :
                 fs::directory_iterator(platform::to_utf8(folder)))
                ++count;
        return count;
    }
    void empty_folders() const {
        for (const std::wstring& folder : folders)
            for (const auto& entry : fs::directory_iterator(platform::to_utf8(folder)))
                fs::remove_all(entry.path());
    }

    fuzz_support::ScratchFolder scratch;
    HalvionPrefs prefs;
    SeedType type;
    std::vector<std::wstring> folders;
};

constexpr uint16_t wanted_types[] = {archive_byte, archive_char, archive_u16,
                                     archive_u32,  archive_u64,  archive_double};

void read_every_value(CJobArchiveSyntax& archive, size_t file_size) {
    for (CJobArchiveSyntax::CDirectory* directory = archive.first_directory(); directory != nullptr;
         directory = directory->next()) {
        for (uint32_t tag = 0xA000; tag <= 0xA00C; ++tag) {
            const uint32_t count = directory->get_count(uint16_t(tag));
            // Room for what the file can hold; a larger count must be refused.
            const uint32_t room = uint32_t(std::min<uint64_t>(count, file_size + 8));
            std::vector<uint64_t> values(room + 1);
            for (const uint16_t wanted : wanted_types) {
                try {
                    directory->get_value(uint16_t(tag), values.data(), room, wanted);
                } catch (const CJobArchiveSyntaxException&) {
                }
            }
            try {
                directory->get_string(uint16_t(tag));
            } catch (const CJobArchiveSyntaxException&) {
            }
        }
    }
}

void import(const Server& server, const std::wstring& path) {
    bool imported = false;
    {
        CJobArchive archive(path);
        imported = archive.extract_job_files(nullptr);
        if (imported) {
            const std::unique_ptr<Job> job = archive.get_job();
            if (!job->spool_path.empty() && !server.holds(job->spool_path))
                __builtin_trap();
            for (const JobFileEntry& file : job->files)
                if (!server.holds(file.name))
                    __builtin_trap();
        }
    }
    // A failed import takes back what it restored.
    if (!imported && server.restored_count() != 0)
        __builtin_trap();
    server.empty_folders();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    const std::string file = server.scratch.file("input.hva");
    fuzz_support::write_scratch(file, data, size);
    const std::wstring path = platform::from_utf8(file);
    {
        CJobArchiveSyntax archive;
        try {
            archive.open(path, true);
            read_every_value(archive, size);
        } catch (const CJobArchiveSyntaxException&) {
        }
    }
    if (opens_as_job_archive(path))
        import(server, path);
    return 0;
}
