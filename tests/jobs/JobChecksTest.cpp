// What a job's settings and files allow: the device link, the proof mark and
// its profiles, the colour chain through a tweak, stapling, and printing
// again as the files on disk say.
#include "JobFixture.h"
#include "PrinterTypeStub.h"

#include "colour/ColorTweak.h"
#include "colour/RIPProfiles.h"
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccSignature.h"
#include "foundation/TextCatalogue.h"
#include "jobs/ProofMarkRefusal.h"

#include <gtest/gtest.h>

#include <array>

namespace job_test {
namespace {

// Puts real profiles and tweaks on disk under the fixture's own program folder, because the checks
// look them up by name. The helpers use ASSERT, which leaves only the helper when it fails; the
// calling test goes on without the file.
class JobChecksTest : public JobFixture {
protected:
    // A destination profile without tags whose header names the given CMM.
    void make_profile(const std::wstring& name, const char (&cmm)[5]) {
        iccHeader header(std::time_t(1700000000));
        // The 128 bytes of header plus the 4 of the tag count, the same length as the array below.
        header.size = 132;
        header.cmm_type = icc_signature(cmm);
        header.set_device_class(icc_signature("prtr"));
        header.set_color_space(icc_signature("CMYK"));
        header.set_pcs(icc_signature("Lab "));
        std::array<uint8_t, 132> bytes{}; // the header, then a tag count of 0
        // The buffer spans the header alone, so the last four bytes keep the zeros they were
        // initialised with and read as a tag count of 0.
        iccEioBuffer buffer(bytes.data(), 128);
        ASSERT_TRUE(header.write(&buffer));
        // Source profiles of these tests go to the destination folder as well; "Engine Source"
        // differs from "Engine Paper" in name only.
        const std::filesystem::path folder = platform::to_utf8(RIPProfiles().destination_folder());
        std::filesystem::create_directories(folder);
        test_support::write_file(folder / platform::to_utf8(name),
                                 std::string(bytes.begin(), bytes.end()));
    }
    // A tweak of the tweak folder made for a paper profile.
    static void make_tweak(const std::wstring& name, const std::wstring& profile) {
        std::wstring folder;
        get_color_tweak_folder(folder);
        std::filesystem::create_directories(platform::to_utf8(folder));
        ColorTweak tweak;
        tweak.reset();
        // The type and the profile name belong together: through them a colour chain can end in
        // the paper's profile where the job names the tweak.
        tweak.type = ColorTweak::tied_to_paper_profile;
        tweak.profile_name = profile;
        ASSERT_TRUE(tweak.save(name));
    }
};

TEST_F(JobChecksTest, OnlyAdvancedColourOnColourDataNeedsADeviceLink) {
    // Colour mode 3 is the advanced one and 2 the basic one; data kinds 1, 2 and 4 are grey, RGB
    // and CMYK, as the cases of the next test name them. Both conditions must hold: mode 3 with
    // kind 1 fails on the data, mode 2 with kind 4 on the mode.
    const struct {
        int32_t colour_mode, rip_kind;
        bool needed;
    } cases[] = {{3, 4, true}, {3, 2, true}, {3, 1, false}, {2, 4, false}, {1, 4, false}};
    for (const auto& c : cases) {
        Job job = new_job();
        job.settings.colour_mode = c.colour_mode;
        job.rip_kind = c.rip_kind;
        EXPECT_EQ(job.needs_device_link(), c.needed) << c.colour_mode << " " << c.rip_kind;
    }
}

TEST_F(JobChecksTest, ProofMarkNeedsItsMediaKindAndTheEnginesProfiles) {
    // The CMM in the header is what tells the engine's profiles from foreign ones here. The tweak
    // is tied to an engine profile on purpose, so that a refusal in the tweak cases comes from the
    // tweak itself and not from its paper.
    make_profile(L"Engine Paper", "QZRT");
    make_profile(L"Engine Source", "QZRT");
    make_profile(L"Foreign Paper", "lcms");
    make_tweak(L"Warm.twk", L"Engine Paper");
    // The defaults describe a basic CMYK job that fulfils every condition, and a case names just
    // what departs from them. The result defaults to false, so a case whose mark prints has to say
    // so. Designated initialisers must follow the order of the members, which a new member has to
    // respect.
    struct Case {
        const char* name;
        bool proof_mark = true;
        std::wstring media = L"Commercial";
        int32_t kind = 4, mode = 2;
        std::wstring cmyk_link = L"Engine Paper", link = L"", source_link = L"", cmyk_source = L"",
                     destination = L"";
        bool clear_cmyk_source = false;
        bool applies = false;
    };
    // Which profiles count depends on mode and data. Basic mode looks at one link, the CMYK link
    // for kind 4 and the RGB link for kind 2; "RGB without a link" shows that an engine CMYK link
    // does not stand in. Advanced mode looks at the sources and the destination. With RGB data a
    // foreign CMYK source refuses the mark while it is kept and no longer matters once it is
    // cleared, which the last two RGB cases show with otherwise equal settings.
    const Case cases[] = {
        {.name = "basic, CMYK link of the engine", .applies = true},
        {.name = "switched off", .proof_mark = false},
        {.name = "media without a proof mark", .media = L"Transparency"},
        {.name = "grey data", .kind = 1},
        {.name = "basic, foreign CMYK link", .cmyk_link = L"Foreign Paper"},
        {.name = "basic, a tweak in place of the link", .cmyk_link = L"Warm.twk"},
        {.name = "basic, RGB takes the RGB link",
         .kind = 2,
         .link = L"Engine Paper",
         .applies = true},
        {.name = "basic, RGB without a link", .kind = 2, .cmyk_link = L"Engine Paper"},
        {.name = "advanced, every profile of the engine",
         .mode = 3,
         .cmyk_source = L"Engine Source",
         .destination = L"Engine Paper",
         .applies = true},
        {.name = "advanced, foreign paper",
         .mode = 3,
         .cmyk_source = L"Engine Source",
         .destination = L"Foreign Paper"},
        {.name = "advanced, a tweak as paper",
         .mode = 3,
         .cmyk_source = L"Engine Source",
         .destination = L"Warm.twk"},
        {.name = "advanced RGB, CMYK source cleared",
         .kind = 2,
         .mode = 3,
         .source_link = L"Engine Source",
         .cmyk_source = L"Foreign Paper",
         .destination = L"Engine Paper",
         .clear_cmyk_source = true,
         .applies = true},
        {.name = "advanced RGB, CMYK source kept",
         .kind = 2,
         .mode = 3,
         .source_link = L"Engine Source",
         .cmyk_source = L"Foreign Paper",
         .destination = L"Engine Paper"},
        {.name = "another colour mode", .mode = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job for each case keeps settings from leaking into the next one.
        Job job = new_job();
        JobSettings& s = job.settings;
        s.proof_mark = c.proof_mark;
        s.media_type = c.media;
        job.rip_kind = c.kind;
        s.colour_mode = c.mode;
        s.cmyk_link = c.cmyk_link;
        s.link_profile = c.link;
        s.source_link_profile = c.source_link;
        s.cmyk_source = c.cmyk_source;
        s.destination_profile = c.destination;
        s.clear_cmyk_source = c.clear_cmyk_source;
        EXPECT_EQ(job.proof_mark_applies(), c.applies);
    }
}

// A proof mark asked for that will not print says why, from the settings
// alone, as the Colour and Summary pages show it (the media by its stored
// name here, where no press names it).
TEST_F(JobChecksTest, AProofMarkThatWillNotPrintSaysWhy) {
    make_profile(L"Engine Paper", "QZRT");
    make_profile(L"Foreign Paper", "lcms");
    // An empty refusal stands both for a mark that prints and for one nobody asked for. The second
    // case has the wrong media and a foreign link as well, so it proves that the switch alone
    // silences both reasons. The colour mode keeps its default, under which the CMYK link decides.
    struct Case {
        const char* name;
        bool proof_mark;
        std::wstring media, cmyk_link, refusal;
    } cases[] = {
        {"prints", true, L"Commercial", L"Engine Paper", L""},
        {"not asked for", false, L"NormalBond", L"Foreign Paper", L""},
        {"plain paper", true, L"NormalBond", L"Engine Paper",
         L"Not printed on NormalBond: the proof mark is printed on proofing media only."},
        {"foreign link", true, L"Commercial", L"Foreign Paper",
         L"Not printed: the proof mark is printed only through an approved color path, a device "
         L"link or profiles "
         L"of the server's color engine."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job();
        job.settings.proof_mark = c.proof_mark;
        job.settings.media_type = c.media;
        job.settings.cmyk_link = c.cmyk_link;
        EXPECT_EQ(proof_mark_refusal(job.settings), c.refusal);
    }
}

TEST_F(JobChecksTest, ColourChainEndsInThePaperATweakWasMadeFor) {
    // No profile file is made for "Glossy Paper": the chain consists of names, and the tweak file
    // alone has to exist to be resolved.
    make_tweak(L"Warm.twk", L"Glossy Paper");
    Job job = new_job();
    JobSettings& s = job.settings;
    s.colour_mode = 3;
    s.rendering_intent = 2;
    s.source_link_profile = L"sRGB";
    s.cmyk_source = L"Coated";
    s.destination_profile = L"Warm.twk";
    job.rip_kind = 2;
    std::vector<std::wstring> chain;
    // Starts at a value that is not the expected 2, so the check below shows that the call wrote
    // it.
    int32_t intent = -1;
    std::wstring tweak;
    job.get_colour_chain(chain, intent, tweak);
    // RGB data in advanced mode passes through three profiles: its source link, the CMYK source
    // and the paper. The destination setting holds "Warm.twk", and the chain carries the tweak's
    // paper instead, while the tweak is handed back separately with its full path.
    EXPECT_EQ(chain, (std::vector<std::wstring>{L"sRGB", L"Coated", L"Glossy Paper"}));
    EXPECT_EQ(intent, 2);
    std::wstring folder;
    get_color_tweak_folder(folder);
    EXPECT_EQ(tweak, folder + L"/Warm.twk");

    // Emptied so that what the next checks find comes from the next call, above all the empty
    // tweak for a plain paper.
    chain.clear();
    tweak.clear();
    // Clearing the CMYK source shortens the chain for RGB data to source link and paper. The flag
    // stays set for the CMYK call further down, where "Coated" is expected all the same and the
    // RGB source link drops out.
    s.clear_cmyk_source = true;
    s.destination_profile = L"Plain Paper";
    job.get_colour_chain(chain, intent, tweak);
    EXPECT_EQ(chain, (std::vector<std::wstring>{L"sRGB", L"Plain Paper"}));
    EXPECT_EQ(tweak, L"");
    job.rip_kind = 4;
    chain.clear();
    job.get_colour_chain(chain, intent, tweak);
    EXPECT_EQ(chain, (std::vector<std::wstring>{L"Coated", L"Plain Paper"}))
        << "CMYK data keeps its source";

    // Basic mode with CMYK data and advanced mode with grey data have no chain, the same two pairs
    // that need no device link.
    for (auto [mode, kind] : {std::pair{2, 4}, std::pair{3, 1}}) {
        chain.clear();
        s.colour_mode = mode;
        job.rip_kind = kind;
        job.get_colour_chain(chain, intent, tweak);
        EXPECT_TRUE(chain.empty()) << mode << " " << kind;
    }
}

TEST_F(JobChecksTest, StaplingThePrinterDoesNotAllowIsResetWithANote) {
    // The stub stands for the press the settings name below; its lists of texts decide what is
    // allowed and how the notes word it.
    ScopedPrinterType printer;
    printer.type.media_texts = {{L"Transparency", L"Transparency film"},
                                {L"Plain", L"Plain paper"}};
    printer.type.page_size_texts = {{L"A3", L"A3 (297 x 420 mm)"}};
    Job job = new_job();
    // Emptied so that the list holds the notes of the stapling check alone.
    job.notes.clear();
    JobSettings& s = job.settings;
    s.printer_type_name = L"Test Press";
    s.page_size = L"A3";
    s.stapling = 1;
    // The texts are read from the settings themselves, with stapling on and then off, so the
    // allowed list and the expected notes use the exact wording the check compares.
    const std::wstring one_staple = s.get_stapling_text();
    s.stapling = 0;
    const std::wstring none = s.get_stapling_text();

    s.stapling = 1;
    printer.type.staple_texts = {one_staple};
    s.media_type = L"Plain";
    job.check_stapling();
    EXPECT_EQ(s.stapling, 1) << "allowed";
    EXPECT_TRUE(job.notes.empty());

    // With no stapling text on the list, one staple is refused for this page size: the setting
    // falls back to 0 and the note names the size, the refused stapling and what replaced it.
    printer.type.staple_texts.clear();
    job.check_stapling();
    EXPECT_EQ(s.stapling, 0);
    EXPECT_EQ(job.notes,
              std::vector<std::wstring>{format_text3(268, L"A3 (297 x 420 mm)", one_staple, none)});

    // Switched on again because the check above reset it. The allowed list is still empty, yet the
    // expected note is the one about the media, so the media's reason goes before the page size's.
    s.stapling = 1;
    s.media_type = L"Transparency";
    job.check_stapling();
    EXPECT_EQ(s.stapling, 0);
    // The note from the previous check was not cleared by the test; the new one is expected at the
    // front.
    EXPECT_EQ(job.notes.front(), format_text2(269, L"Transparency film", none));
}

TEST_F(JobChecksTest, PrintingAgainNeedsTheFilesItWillPrintFrom) {
    const std::wstring page = make_file("page.hvf");
    const std::wstring spool = make_file("input.hvf");
    // An input type for files that are raster data already, whose jobs print from the spool file
    // and not from kept pages.
    TestInputType raster(L"HVF", "mm", 4, true);
    struct Case {
        const char* name;
        JobState state;
        bool keep_ripped, with_page, page_present, raster_input, spool_present;
        bool result;
        uint32_t reason;
    };
    // For ordinary jobs the pages must have been kept, be listed and be on disk. Text 273 covers
    // the first two conditions, even when an unkept page is still there, and 274 a listed page
    // that is gone. A raster job passes with nothing kept as long as its spool file exists, else
    // the reason is 272. The last case has everything in place but the state, which gives 271.
    const Case cases[] = {
        {"kept pages all there", job_state::sent_to_printer, true, true, true, false, false, true,
         0},
        {"a kept page gone", job_state::printer_printing, true, true, false, false, false, false,
         274},
        {"pages not kept", job_state::done, false, true, true, false, false, false, 273},
        {"no pages", job_state::done, true, false, false, false, false, false, 273},
        {"a raster file still there", job_state::sent_to_printer, false, false, false, true, true,
         true, 0},
        {"a raster file gone", job_state::sent_to_printer, false, false, false, true, false, false,
         272},
        {"another state", job_state::printable_again, true, true, true, false, false, false, 271},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = new_job(c.state);
        job.settings.keep_ripped = c.keep_ripped;
        if (c.with_page)
            job.add_file(c.page_present ? page : page + L".gone", {});
        // Replaces the PostScript data that new_job gave the job; this is what turns it into a
        // raster job.
        if (c.raster_input) {
            job.set_rip_data(raster.create_rip_data());
            job.spool_path = c.spool_present ? spool : spool + L".gone";
        }
        // A job that can be printed again must leave the caller's text alone, which this value
        // makes visible.
        std::wstring reason = L"unchanged";
        EXPECT_EQ(job.can_reprint(&reason), c.result);
        EXPECT_EQ(reason, c.result ? L"unchanged" : get_text(c.reason));
        EXPECT_EQ(job.reprintable, c.result);
        if (!c.result) {
            // A refusal holds for good, whatever the files do later.
            job.set_state(job_state::sent_to_printer);
            // The state is now one that is accepted, and in the "another state" case the page is
            // kept and present too, so nothing but the recorded refusal is left to say no. The
            // answer is 270 in place of the first reason.
            EXPECT_FALSE(job.can_reprint(&reason));
            EXPECT_EQ(reason, get_text(270));
        }
    }
}

TEST_F(JobChecksTest, SpoolPresenceIsRefreshedUntilItIsGone) {
    const std::wstring spool = make_file("input.ps");
    Job job = new_job();
    job.spool_path = spool;
    EXPECT_TRUE(job.refresh_spool_present());
    EXPECT_TRUE(job.needs_check());
    std::filesystem::remove(platform::to_utf8(spool));
    EXPECT_FALSE(job.refresh_spool_present());
    // The file is back under the same path, and the job still has to report it as gone.
    test_support::write_file(platform::to_utf8(spool));
    EXPECT_FALSE(job.refresh_spool_present()) << "once gone, not looked for again";
    // While the spool file was there the job needed checking; with the file gone and reprinting
    // ruled out nothing can change any more, so the check falls away.
    job.reprintable = false;
    EXPECT_FALSE(job.needs_check());

    TestInputType raster(L"HVF", "mm", 4, true);
    Job fixed = new_job();
    fixed.spool_path = spool;
    fixed.set_rip_data(raster.create_rip_data());
    // The spool file was written again above and does exist, so the answer comes from the raster
    // type and not from the disk.
    EXPECT_FALSE(fixed.refresh_spool_present()) << "a raster file's job is never re-spooled";
    EXPECT_FALSE(fixed.spool_present);
}

} // namespace
} // namespace job_test
