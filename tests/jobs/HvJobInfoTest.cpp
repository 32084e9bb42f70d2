/*
 * Checks the job info object through which a plug-in reads a job: its answers come from the job
 * itself, the job's settings, its ripped files and the printer type named in the settings. The
 * fixture fills all these sources, and each test creates an info object for that job and compares
 * what comes back. Because the object reads the job at the time of a call, the tests can change
 * the job after creating it, and the job has to outlive it. Further tests cover the limits of text
 * buffers, a printer type that cannot be found and the interfaces on offer.
 */
#include "jobs/HvJobInfo.h"

#include "JobFixture.h"
#include "PrinterTypeStub.h"

#include "foundation/HvObject.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using job_test::JobFixture;

class HvJobInfoTest : public JobFixture {
protected:
    // Neighbouring fields get different values, such as 11 and 12 for the slug or 600 and 1200 for
    // the resolution, so that a getter answering from the wrong one of a pair is noticed.
    HvJobInfoTest() {
        job.set_name(L"Brochure");
        job.source_name = L"brochure.ps";
        job.spool_path = L"/spool/17.ps";
        job.submitted_path = L"/in/brochure.ps";
        job.document_path = L"/docs/brochure.ps";
        job.effective_scale = 0.75;
        job.rotated = 1;
        job.page_count = 12;
        job.remove_on_checkin = true;
        // The four values come back as two pairs, (-3, 4) from GetAlignment12 and (5, -6) from
        // GetAlignment34; the mixed signs would reveal a swap.
        job.set_alignment(-3, 4, 5, -6);
        job.rip_kind = 2;
        job.converter_flag = true;
        job.output_index = 9;
        // The only ripped file, so index 0 has five bytes, while indexes 1 and -1 must both report
        // a size of 0.
        job.add_file(L"/ripped/p1.hvf", {1, 2, 3, 4, 5});

        JobSettings& s = job.settings;
        // Must be the name under which the fixture's printer type is found; with another name the
        // media and page size answers turn empty.
        s.printer_type_name = L"Test Press";
        s.page_range = true;
        s.input_slot = L"ManualFeed";
        s.first_page = 2;
        s.last_page = 5;
        s.pdf_password = L"open sesame";
        s.resolution_x = 600.0;
        s.resolution_y = 1200.0;
        s.media_type = L"Glossy";
        s.copies = 3;
        s.job_slug_value_1 = 11;
        s.job_slug_value_2 = 12;
        s.k_control_scale = L"K Scale";
        s.control_scale = L"CMYK Scale";
        s.proof_mark_value_1 = 21;
        s.proof_mark_value_2 = 22;
        s.job_slug = true;
        s.duplexing = 2;
        s.collate = true;
        s.reverse_order = false;
        s.hold_for_preview = true;
        s.output_bin = L"Top";
        s.colour_mode = 3;
        // One setting feeds two operations: GetColorAdjustmentFile gives the whole path,
        // GetColorAdjustmentName only its last part, Warm.twk.
        s.gray_adjustment = L"/tweaks/Warm.twk";
        s.cmyk_link = L"Link CMYK";
        s.rgb_source = L"Adobe RGB";
        s.cmyk_source = L"Coated";
        s.destination_profile = L"Paper";
        s.rendering_intent = 1;
        s.page_size = L"A4";
        s.recombine_separations = false;
        s.scale_to_fit = true;
        s.scale = 1.5;
        s.rotation = 2;
        s.anti_aliasing = 3;
        s.sharpness = 4;
        s.no_input_slot = true;
        s.stapling = 1;
        s.rip_only = true;

        // The keys repeat the job's own media type and page size. A plug-in passes only "Bleed" or
        // "Finish", and the other half of the key has to come from the settings.
        FakePrinter& t = printer.type;
        t.media_classes[L"Glossy"] = L"Photo";
        t.media_weights[L"Glossy"] = 170.0;
        t.page_size_info[{L"A4", L"Bleed"}] = L"3mm";
        t.media_info[{L"Glossy", L"Finish"}] = L"High";
    }
    using FakePrinter = job_test::FakePrinterType;

    // A text operation's answer through a roomy buffer.
    static std::wstring text(const std::function<void(wchar_t*, int32_t)>& get) {
        // The buffer starts full of '#', so an empty result can come only from a zero that the
        // getter wrote itself.
        std::vector<wchar_t> buffer(256, L'#');
        get(buffer.data(), int32_t(buffer.size()));
        return buffer.data();
    }

    job_test::ScopedPrinterType printer;
    Job job = new_job(job_state::computing_link);
};

TEST_F(HvJobInfoTest, EveryOperationAnswersItsFieldInContractOrder) {
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    IHvJobInfo& i = *info.get();
    // Every answer is turned into text so that one table can hold all types. Floating-point values
    // therefore show six decimals: 0.75 becomes "0.750000".
    auto str = [](auto v) { return std::to_wstring(v); };
    auto flag = [](bool v) { return std::wstring(v ? L"true" : L"false"); };
    auto pair = [](HvIntPair p) {
        return std::to_wstring(p.first) + L"," + std::to_wstring(p.second);
    };
    // These operations answer through pointers, so they are called ahead of the table, which then
    // only formats their results.
    double x = 0, y = 0;
    i.GetResolution(&x, &y);
    uint8_t bytes[8] = {};
    // Asks for 8 bytes of a 5-byte file: the count returned is 5 and the last byte read, bytes[4],
    // is 5, hence "5:5" in the table.
    const int32_t read = i.ReadFileData(0, bytes, 8);

    // The order of the rows matters, since a row's position is reported as the number of its
    // operation. A new row in the middle would shift the numbers of those after it.
    const std::vector<std::pair<std::wstring, std::wstring>> answers = {
        {str(i.GetJobId()), L"17"},
        {text([&](wchar_t* b, int32_t n) { i.GetDocumentPath(b, n); }), L"/docs/brochure.ps"},
        {text([&](wchar_t* b, int32_t n) { i.GetJobName(b, n); }), L"Brochure"},
        {text([&](wchar_t* b, int32_t n) { i.GetSpoolFilePath(b, n); }), L"/spool/17.ps"},
        {flag(i.GetPageRangeFlag()), L"true"},
        {flag(i.IsManualFeed()), L"true"},
        {str(i.GetFirstPage()), L"2"},
        {str(i.GetLastPage()), L"5"},
        {text([&](wchar_t* b, int32_t n) { i.GetPDFPassword(b, n); }), L"open sesame"},
        {str(x) + L"," + str(y), L"600.000000,1200.000000"},
        {text([&](wchar_t* b, int32_t n) { i.GetMedia(b, n); }), L"Glossy"},
        {str(i.GetCopies()), L"3"},
        {text([&](wchar_t* b, int32_t n) { i.GetPrinterTypeName(b, n); }), L"Test Press"},
        {str(i.GetEffectiveScale()), L"0.750000"},
        {str(i.GetRotated()), L"1"},
        {str(i.GetSlugSetting1()), L"11"},
        {str(i.GetSlugSetting2()), L"12"},
        {text([&](wchar_t* b, int32_t n) { i.GetGrayControlScale(b, n); }), L"K Scale"},
        {text([&](wchar_t* b, int32_t n) { i.GetCMYKControlScale(b, n); }), L"CMYK Scale"},
        {str(i.GetProofMarkSetting1()), L"21"},
        {str(i.GetProofMarkSetting2()), L"22"},
        {flag(i.GetJobSlug()), L"true"},
        {flag(i.GetProofMarkApplies()), L"false"}, // "Glossy" carries no proof mark
        {text([&](wchar_t* b, int32_t n) { i.GetSubmittedPath(b, n); }), L"/in/brochure.ps"},
        {str(i.GetDuplexing()), L"2"},
        {flag(i.GetCollate()), L"true"},
        {flag(i.GetReverseOrder()), L"false"},
        {str(i.GetPageCount()), L"12"},
        {flag(i.GetHoldForPreview()), L"true"},
        {text([&](wchar_t* b, int32_t n) { i.GetMediaClass(b, n); }), L"Photo"},
        {str(i.GetMediaWeight()), L"170.000000"},
        {str(i.GetFileDataSize(0)) + L"," + str(i.GetFileDataSize(1)) + L"," +
             str(i.GetFileDataSize(-1)),
         L"5,0,0"},
        {str(read) + L":" + str(int(bytes[4])) + L"," + str(i.ReadFileData(1, bytes, 8)), L"5:5,0"},
        {text([&](wchar_t* b, int32_t n) { i.GetPageSizeInfo(L"Bleed", b, n); }), L"3mm"},
        {text([&](wchar_t* b, int32_t n) { i.GetMediaInfo(L"Finish", b, n); }), L"High"},
        {text([&](wchar_t* b, int32_t n) { i.GetOutputBin(b, n); }), L"Top"},
        {flag(i.GetRemoveOnCheckIn()), L"true"},
        {flag(i.GetAlignmentSet()), L"true"},
        {pair(i.GetAlignment34()), L"5,-6"},
        {pair(i.GetAlignment12()), L"-3,4"},
        {str(i.GetColorMode()), L"3"},
        {str(i.GetRIPKind()), L"2"},
        {text([&](wchar_t* b, int32_t n) { i.GetColorAdjustmentFile(b, n); }), L"/tweaks/Warm.twk"},
        {text([&](wchar_t* b, int32_t n) { i.GetCMYKLink(b, n); }), L"Link CMYK"},
        {text([&](wchar_t* b, int32_t n) { i.GetColorAdjustmentName(b, n); }), L"Warm.twk"},
        {text([&](wchar_t* b, int32_t n) { i.GetColorPathText(b, n); }),
         job.settings.get_colour_target_text()},
        {i.GetRGBSource(), L"Adobe RGB"},
        {text([&](wchar_t* b, int32_t n) { i.GetCMYKSource(b, n); }), L"Coated"},
        {text([&](wchar_t* b, int32_t n) { i.GetDestinationProfile(b, n); }), L"Paper"},
        {str(i.GetRenderingIntent()), L"1"},
        {flag(i.GetPPDInfo() == printer.type.ppd_pointer()), L"true"},
        {i.GetInputSlot(), L"ManualFeed"},
        {i.GetPageSize(), L"A4"},
        {flag(i.GetRecombineSeparations()), L"false"},
        {flag(i.GetConverterFlag()), L"true"},
        {flag(i.GetScaleToFit()), L"true"},
        {str(i.GetScale()), L"1.500000"},
        {str(i.GetRotation()), L"2"},
        {str(i.GetAntiAliasing()), L"3"},
        {str(i.GetSharpness()), L"4"},
        {str(i.GetOutputIndex()), L"9"},
        {str(i.GetResolutionX()), L"600.000000"},
        {str(i.GetResolutionY()), L"1200.000000"},
        {flag(i.GetNoInputSlot()), L"true"},
        {str(i.GetStapling()), L"1"},
        {flag(i.GetRIPOnly()), L"true"},
    };
    // Uses EXPECT so that one wrong answer does not hide the others; row 0 is reported as
    // operation 1.
    for (size_t n = 0; n < answers.size(); ++n)
        EXPECT_EQ(answers[n].first, answers[n].second) << "operation " << n + 1;
    // The table compares the colour path text with this same function, so two empty texts would
    // match there and prove nothing.
    EXPECT_FALSE(job.settings.get_colour_target_text().empty());
    // The job's PPD is the printer type's own: no reference was left with the caller.
    EXPECT_EQ(static_cast<HvObject<job_test::PageSizePPD>*>(printer.type.ppd_pointer())
                  ->reference_count(),
              1);
}

TEST_F(HvJobInfoTest, TextsAreCutToTheBufferAndAlwaysEndInZero) {
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    job.set_name(L"0123456789");
    struct Case {
        int32_t length;
        std::wstring arrives;
    };
    // The length includes the closing zero: 10 leaves room for nine of the ten characters, 11 fits
    // them all, and 1 holds just the zero.
    for (const Case& c :
         {Case{1, L""}, Case{2, L"0"}, Case{10, L"012345678"}, Case{11, L"0123456789"}}) {
        // Two cells more than the getter is told about; the first of them must still be '#'
        // afterwards, which shows that the write stopped at the given length.
        std::vector<wchar_t> buffer(size_t(c.length) + 2, L'#');
        info->GetJobName(buffer.data(), c.length);
        EXPECT_EQ(std::wstring(buffer.data()), c.arrives) << "length " << c.length;
        // The whole buffer is written, the rest with zeros; nothing beyond it.
        for (int32_t k = int32_t(c.arrives.size()); k < c.length; ++k)
            EXPECT_EQ(buffer[size_t(k)], L'\0') << "length " << c.length << " at " << k;
        EXPECT_EQ(buffer[size_t(c.length)], L'#');
    }
    // A buffer the plug-in did not give is left alone.
    info->GetJobName(nullptr, 10);
    // A length of 0 leaves no room even for the closing zero, so the cell must stay as it is.
    wchar_t untouched = L'#';
    info->GetJobName(&untouched, 0);
    EXPECT_EQ(untouched, L'#');
}

TEST_F(HvJobInfoTest, ValuesAreReadAtEachCall) {
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    // Changed after the info object was made, so the new answer proves that no copy of the name
    // was kept.
    job.set_name(L"");
    // Without a name of its own the job goes by the source name.
    EXPECT_EQ(text([&](wchar_t* b, int32_t n) { info->GetJobName(b, n); }), L"brochure.ps");
    // A slot name that merely contains "manual" does not count as manual feed.
    job.settings.input_slot = L"manual tray";
    EXPECT_FALSE(info->IsManualFeed());
    job.settings.rgb_source.clear();
    // This operation returns a pointer instead of filling a buffer; for an empty setting it must
    // point to an empty text and not be null.
    ASSERT_NE(info->GetRGBSource(), nullptr);
    EXPECT_EQ(std::wstring(info->GetRGBSource()), L"");
    uint8_t bytes[5] = {};
    // The requested count limits the read: of the bytes 1 to 5 only 1, 2 and 3 arrive, and
    // bytes[3] keeps its 0.
    EXPECT_EQ(info->ReadFileData(0, bytes, 3), 3);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 0);
}

TEST_F(HvJobInfoTest, UnknownPrinterTypeAnswersEmptyValues) {
    // No printer type has this name, so whatever depends on one must fall back to an empty text,
    // 0.0 or a null PPD. A null key for GetMediaInfo has to be tolerated here too.
    job.settings.printer_type_name = L"Gone Press";
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    EXPECT_EQ(text([&](wchar_t* b, int32_t n) { info->GetMediaClass(b, n); }), L"");
    EXPECT_EQ(info->GetMediaWeight(), 0.0);
    EXPECT_EQ(text([&](wchar_t* b, int32_t n) { info->GetPageSizeInfo(L"Bleed", b, n); }), L"");
    EXPECT_EQ(text([&](wchar_t* b, int32_t n) { info->GetMediaInfo(nullptr, b, n); }), L"");
    EXPECT_EQ(info->GetPPDInfo(), nullptr);
}

TEST_F(HvJobInfoTest, AnswersOnlyItsOwnInterfaces) {
    InterfacePtr<IHvJobInfo> info = HvJobInfo::create(job);
    void* face = info->QueryInterface(IHvJobInfo::interface_name);
    ASSERT_EQ(face, static_cast<void*>(info.get()));
    // Gives back the reference that the successful query added; the info pointer still holds its
    // own, so the object lives on.
    info->Release();
    // Held in an array of its own, so its address differs from that of any name constant in the
    // program; the query must answer null.
    const char other_unknown[] = "IHvUnknown";
    EXPECT_EQ(info->QueryInterface(other_unknown), nullptr);
    EXPECT_EQ(info->QueryInterface("IHvRIPData"), nullptr);
}

} // namespace
