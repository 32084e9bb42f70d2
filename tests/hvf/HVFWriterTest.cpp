// The page file writer: HVF pages and separation files byte for byte, strip
// sizes for each mode, pages read back line for line, the private tags, and
// the pages it refuses or leaves no file of.
#include "hvf/HVFWriter.h"

#include "foundation/EventGroup.h"
#include "foundation/JobSlugLocationMessage.h"
#include "foundation/NewPageMessage.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HVFFileReader.h"
#include "hvf/HvfFixture.h"
#include "hvf/NewHVFPageMessage.h"
#include "hvf/PackBits.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "hvf/TIFFUtil.h"
#include "hvf/TiffBytes.h"
#include "support/ByteDiff.h"
#include "support/FakeJobInfo.h"

#include <array>
#include <filesystem>
#include <map>

namespace {

using namespace hvf_test;
using test_support::first_difference;
namespace fs = std::filesystem;

// A printer type's own strip coding: lines stored raw, a fixed data block.
class RawCompression : public IHvCompression {
public:
    // The line count is what the compression will ask for per strip, whatever the page.
    explicit RawCompression(int32_t lines_per_strip) : lines_(lines_per_strip) {}
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    void Reserved1(int32_t) override {}
    int32_t GetLinesPerStrip(int32_t, int32_t) override { return lines_; }
    // Raw lines never grow, so the upper bound is also the exact size: 2 pixels of 4 bytes on 1
    // line need 8.
    int32_t GetMaxSize(int32_t width, int32_t bpp, int32_t lines) override {
        return width * bpp * lines;
    }
    bool Prepare(int32_t, int32_t bpp, int32_t) override {
        bpp_ = bpp;
        return true;
    }
    // Rows arrive with the four inks of a pixel side by side, so a row has four bytes a pixel.
    // Grey rows below have one.
    int32_t CompressCMYK(int32_t width, int32_t lines, uint8_t** rows, uint8_t* out,
                         int32_t* length) override {
        return copy(width * 4, lines, rows, out, length);
    }
    int32_t CompressGray(int32_t width, int32_t lines, uint8_t** rows, uint8_t* out,
                         int32_t* length) override {
        return copy(width, lines, rows, out, length);
    }
    void Reserved2(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    // Must agree with the number of bytes GetData writes, since the buffer is the caller's.
    int32_t GetDataSize() override { return 3; }
    void GetData(uint8_t* buffer) override { std::memcpy(buffer, "\x09\x08\x07", 3); }

protected:
    // Protected, so code outside cannot make a plain local instance or delete one through this
    // type. The tests create it wrapped in HvObject.
    virtual ~RawCompression() = default;

private:
    // Puts the rows end to end without padding, row i at i * bytes, and gives the total both
    // through length and as the result.
    static int32_t copy(int32_t bytes, int32_t lines, uint8_t** rows, uint8_t* out,
                        int32_t* length) {
        for (int32_t i = 0; i < lines; ++i)
            std::memcpy(out + i * bytes, rows[i], size_t(bytes));
        *length = bytes * lines;
        return *length;
    }
    int32_t lines_;
    int32_t bpp_ = 0;
};

class HVFWriterTest : public HvfFixture {
protected:
    HVFWriterTest() {
        // The job number becomes the start of each file name, eight digits wide: job 17, page 2 is
        // "00000017 002.hvf". The printer type name is what tag 32774 holds when a printer
        // compression is in use.
        job->job_id = 17;
        job->printer_type_name = L"Proof Press 1";
    }

    // A writer set up for this job and the test's folder. With frames it takes whole image frames
    // in place of single lines; with printer_compression the test still has to hand over the
    // coding through set_printer_compression before the run.
    InterfacePtr<HVFWriter> make_writer(bool frames = false, bool printer_compression = false) {
        InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
        writer->set_id(5);
        writer->init(job.get(), test_support::wide(folder.path()), frames, printer_compression);
        return writer;
    }

    // The job's framing around the page messages, run through a new writer.
    StageRun& run(HVFWriter& writer, const std::vector<Message*>& page_messages) {
        // Everything is queued first and handled in the one call of run. What the writer passed
        // on, reported or failed with is then read from stage. Since stage is a member, tests that
        // need several runs make a StageRun of their own for each.
        stage.feed(new JobBeginMessage(1, 17, L"job"));
        for (Message* m : page_messages)
            stage.feed(m);
        stage.feed(new JobEndMessage(1, true));
        stage.run(writer);
        return stage;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives entries in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The writer is given a plain pointer to this object, so the fixture holds it for the whole
    // test.
    InterfacePtr<HvObject<test_support::FakeJobInfo>> job{new HvObject<test_support::FakeJobInfo>(),
                                                          false};
    StageRun stage;
};

// Every tag of IFD n, in the order the layout table gives them.
std::string separation_ifd(TiffBytes& b, uint32_t strip, uint32_t strip_bytes, uint32_t x,
                           uint32_t y, uint32_t ink_units, const std::string& ink_field,
                           uint32_t next) {
    // One plate of the 4 x 2 page. x and y are the offsets of its resolution fractions. ink_units
    // counts 16-bit units with the closing zero, so "Black" has 6, and ink_field is the offset of
    // the name where it does not fit into the entry. The IFD takes 2 + 12 * 12 + 4 = 150 bytes,
    // the step between the IFD offsets of the expected file.
    b.count(12)
        .long_entry(256, 4, 1, 4)
        .long_entry(257, 4, 1, 2)
        .short_entry(262, 0)
        .long_entry(273, 4, 1, strip)
        .long_entry(278, 4, 1, 2)
        .long_entry(279, 4, 1, strip_bytes)
        .long_entry(282, 5, 1, x)
        .long_entry(283, 5, 1, y)
        .short_entry(296, 2)
        .short_entry(332, 2)
        .entry(333, 0x7FFF, ink_units, ink_field)
        .short_entry(334, 1)
        .next(next);
    return b.str();
}

TEST_F(HVFWriterTest, ACmykPageIsOneIFDOfPackBitsRows) {
    auto writer = make_writer();
    // Page 2, 3 pixels by 2 lines at 300 dpi in mode 4. The lines come with their inks interleaved
    // and are coded ink by ink, so three equal C values form a run although they are not
    // neighbours in the message.
    run(*writer.get(), {page_begin(3, 2, 300.0, 2, 4), cmyk_line(Bytes(12, 0)),
                        cmyk_line({7, 1, 0, 9, 7, 2, 0, 9, 7, 3, 0, 8}), new PageEndMessage(1)});
    EXPECT_EQ(stage.failure(), L"");

    TiffBytes b;
    // The strip starts at 24 and has 8 + 14 = 22 bytes, so the IFD comes at 46, behind the data it
    // describes.
    b.header("ii", 66, 46);
    // Resolutions are stored as fractions over 10000: 300.0 becomes 3000000 / 10000.
    b.u32(3000000).u32(10000).u32(3000000).u32(10000); // 8, 16: X and Y resolution
    // 24: one strip; line 0 all zero, line 1 C 7 7 7, M 1 2 3, Y 0 0 0, K 9 9 8.
    b.raw(std::string("\xFE\0\xFE\0\xFE\0\xFE\0", 8));
    // A run is FE (three times) and its value: FE 07 for C. M 1 2 3 becomes two literals, 00 01
    // and 01 02 03, and K 9 9 8 likewise 00 09 and 01 09 08.
    b.raw(std::string("\xFE\x07\0\x01\x01\x02\x03\xFE\0\0\x09\x01\x09\x08", 14));
    b.count(11) // 46
        .long_entry(256, 4, 1, 3)
        .long_entry(257, 4, 1, 2)
        .short_entry(262, 5)
        .long_entry(273, 4, 1, 24)
        .short_entry(277, 4)
        .long_entry(278, 4, 1, 2)
        .long_entry(279, 4, 1, 22)
        .long_entry(282, 5, 1, 8)
        .long_entry(283, 5, 1, 16)
        .short_entry(296, 2)
        .short_entry(332, 1)
        .next(0);
    EXPECT_EQ(first_difference(b.str(), read("00000017 002.hvf")), "");

    const std::wstring file = path("00000017 002.hvf");
    const auto pages = stage.passed_of<PageBeginMessage>();
    ASSERT_EQ(pages.size(), 1u);
    // The page message travels on with the full path of the file filled in, so later stages can
    // find it.
    EXPECT_EQ(pages[0]->get_file_name(), file);
    EXPECT_EQ(stage.passed.size(), 4u)
        << "job begin, page begin, page end, job end; lines are consumed";
    const auto news = stage.reports_of<NewHVFPageMessage>();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]->get_path(), file);
    // No printer compression is in use, so the announcement carries no data block.
    EXPECT_EQ(news[0]->get_data_size(), 0);
    const auto sizes = stage.reports_of<NewPageMessage>();
    ASSERT_EQ(sizes.size(), 1u);
    // The pair is the page's width and its number of lines.
    EXPECT_EQ(sizes[0]->get_first(), 3);
    EXPECT_EQ(sizes[0]->get_second(), 2);
}

TEST_F(HVFWriterTest, ASeparatedPageIsOneIFDAPlateWithBlankProcessPlates) {
    auto writer = make_writer();
    // Page 3 in mode 8 with two plates, one process ink and one spot ink. Cyan, Magenta and Yellow
    // are not sent, yet the file must still hold an IFD for each of them, ahead of Black and Gold.
    run(*writer.get(),
        {page_begin(4, 2, 200.0, 3, 8), new SeparationBeginMessage(1, 0, L"Black"),
         plate_line({5, 5, 5, 5}), plate_line({0, 0, 0, 0}), new SeparationEndMessage(1),
         new SeparationBeginMessage(1, 1, L"Gold"), plate_line({1, 2, 3, 4}),
         plate_line({9, 9, 9, 8}), new SeparationEndMessage(1), new PageEndMessage(1)});
    EXPECT_EQ(stage.failure(), L"");

    TiffBytes b;
    // The first IFD is the last thing in the file: 724 = 124 + 4 * 150.
    b.header("ii", 66, 724);
    b.u32(2000000).u32(10000).u32(2000000).u32(10000);                  // 8, 16: Black's resolution
    // Names are stored as 16-bit characters with a closing zero: 6 * 2 bytes from 24 put the strip
    // at 36.
    b.u16('B').u16('l').u16('a').u16('c').u16('k').u16(0);              // 24: its name
    // Each line is one run of four, FD and the value, so the strip has 4 bytes and Gold's
    // resolution follows at 40.
    b.raw(std::string("\xFD\x05\xFD\x00", 4));                          // 36: its strip
    b.u32(2000000).u32(10000).u32(2000000).u32(10000);                  // 40, 48: Gold's resolution
    b.u16('G').u16('o').u16('l').u16('d').u16(0);                       // 56
    // 1 2 3 4 takes 6 bytes as two literals, and 9 9 9 8 takes 4 as a run and a literal. The strip
    // of 10 bytes ends at 76.
    b.raw(std::string("\x01\x01\x02\x01\x03\x04\xFE\x09\x00\x08", 10)); // 66
    for (int blank = 0; blank < 3; ++blank) // 76 to 124: Cyan, Magenta, Yellow
        b.u32(2000000).u32(10000).u32(2000000).u32(10000);
    // The IFDs lie in the file from the last plate to the first, so each can name a next one whose
    // offset is already known: 724, 574, 424, 274, 124, then 0 as the end.
    separation_ifd(b, 66, 10, 40, 48, 5, b.n32(56), 0); // 124: IFD 4, Gold
    separation_ifd(b, 36, 4, 8, 16, 6, b.n32(24), 124); // 274: IFD 3, Black
    separation_ifd(b, 0, 0, 108, 116, 1, "", 274);      // 424: IFD 2
    // A blank plate has strip offset 0 and byte count 0: it takes up a place in the chain but has
    // no pixels stored.
    separation_ifd(b, 0, 0, 92, 100, 1, "", 424);       // 574: IFD 1
    separation_ifd(b, 0, 0, 76, 84, 1, "", 574);        // 724: IFD 0
    EXPECT_EQ(first_difference(b.str(), read("00000017 003.sep")), "");

    EXPECT_TRUE(stage.reports_of<NewHVFPageMessage>().empty())
        << "only composite pages are announced as HVF pages";
    EXPECT_EQ(stage.reports_of<NewPageMessage>().size(), 1u);
    // Job begin, page begin, page end and job end; the messages of the separations stop here along
    // with their lines.
    EXPECT_EQ(stage.passed.size(), 4u);
}

// A page size with the expected value of tag 278 (rows) and the expected length of the strip
// tables (strips). A printer_lines other than 0 switches the printer compression on and is the
// line count it asks for.
struct StripCase {
    const char* name;
    int32_t mode;
    int32_t width;
    int32_t lines;
    int32_t printer_lines; // 0: the server's own coding
    uint32_t rows;
    uint32_t strips;
};

TEST_F(HVFWriterTest, StripsHoldAtMostOneMiBOfPixelsOrWhatTheCompressionAsks) {
    // One MiB is 1048576 bytes. CMYK lines of 1000 pixels have 4000, so 262 fit, and 600 lines
    // need 3 strips. A line of 1200000 bytes still gets a strip of its own. Separations count with
    // four bytes a pixel too, hence 262 and not 1048. The printer's 10 is taken as it is, giving 3
    // strips for 25 lines, but 100000 is cut down to 1048576 / 2000 = 524.
    const std::vector<StripCase> cases = {
        {"CMYK 1000 wide", 4, 1000, 600, 0, 262, 3},
        {"a CMYK line longer than 1 MiB", 4, 300000, 2, 0, 1, 2},
        {"grey, fewer lines than a strip holds", 1, 1000, 100, 0, 100, 1},
        {"separations 1000 wide", 8, 1000, 300, 0, 262, 2},
        {"the printer type's compression asks for fewer", 4, 100, 25, 10, 10, 3},
        {"the printer type's compression asks for more", 1, 2000, 600, 100000, 524, 2},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run and a fresh writer for each case, so nothing carries over from the one
        // before.
        StageRun one;
        auto writer = make_writer(true, c.printer_lines != 0);
        if (c.printer_lines != 0)
            writer->set_printer_compression(
                InterfacePtr<IHvCompression>(new HvObject<RawCompression>(c.printer_lines), false));
        const int32_t bpp = c.mode == 4 ? 4 : 1;
        // The frame message is built from a pointer into this buffer, so it must stay in place
        // until one.run has returned.
        std::vector<uint8_t> frame(size_t(c.width) * size_t(bpp) * size_t(c.lines), 0);
        // The braces give width, bytes per line, lines, components and whether the inks are
        // interleaved. Without a producer there is nobody to tell when the frame is done with.
        const auto frame_message = [&] {
            return new ImageFrameMessage(
                1, {c.width, c.width * bpp, c.lines, c.mode == 4 ? 4 : 1, c.mode == 4}, nullptr, 0,
                {frame.data(), nullptr, nullptr, nullptr});
        };
        one.feed(new JobBeginMessage(1, 17, L"job"));
        one.feed(page_begin(c.width, c.lines, 300.0, 1, c.mode));
        // In mode 8 the frame is one plate and has to stand between a separation's begin and end.
        if (c.mode == 8) {
            one.feed(new SeparationBeginMessage(1, 0, L"Cyan"));
            one.feed(frame_message());
            one.feed(new SeparationEndMessage(1));
        } else {
            one.feed(frame_message());
        }
        one.feed(new PageEndMessage(1));
        one.feed(new JobEndMessage(1, true));
        one.run(*writer.get());
        ASSERT_EQ(one.failure(), L"");

        TIFFFile file;
        // Separated pages get the ending .sep, all others here .hvf.
        file.open(path(c.mode == 8 ? "00000017 001.sep" : "00000017 001.hvf"), false, true);
        uint32_t rows = 0;
        ASSERT_TRUE(file.get_long_tag(0, 278, 1, &rows));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(file.get_count(0, 273), c.strips);
        EXPECT_EQ(file.get_count(0, 279), c.strips);
        // The name of a printer compression must be in the file exactly when one was used.
        EXPECT_EQ(file.find_tag(0, 32774, nullptr, nullptr, nullptr), c.printer_lines != 0);
        // Every case writes page 1 of job 17, so the folder is emptied between them. The file is
        // closed first because Windows may refuse to delete one that is open.
        file.close();
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
    }
}

// The page's lines as the print side reads them back: every strip of the IFD,
// PackBits rows of CMYK or one-byte pixels.
std::vector<Bytes> read_back(const std::wstring& file_path, uint32_t ifd, bool cmyk) {
    TIFFFile file;
    file.open(file_path, false, true);
    TIFFUtil util(&file, file_path);
    int32_t width = 0, length = 0;
    util.get_size(ifd, width, length);
    uint32_t rows = 0, offsets = 0, counts = 0;
    // The last argument makes unequal tables an error, so the loop below can use the number of
    // offsets for both.
    util.get_strip_info(ifd, rows, offsets, counts, true);
    std::vector<uint32_t> offset_table, count_table;
    util.get_strip_tables(ifd, offsets, offset_table, counts, count_table);
    std::vector<Bytes> lines;
    // Scratch space for the CMYK decoder, four bytes a pixel; the grey one does not need it.
    Bytes work(static_cast<size_t>(width) * 4);
    for (uint32_t k = 0; k < offsets; ++k) {
        Bytes strip(count_table[k]);
        file.read_at(offset_table[k], count_table[k], strip.data());
        const uint8_t* src = strip.data();
        // The row count is that of a full strip, so the page length has to end the last one: of
        // 3500 lines at 873 a strip, the fifth strip holds 8.
        for (uint32_t r = 0; r < rows && int32_t(lines.size()) < length; ++r) {
            Bytes line(size_t(width) * (cmyk ? 4 : 1));
            uint8_t* dst = line.data();
            // The decoder moves src on past the row it has read, so the next round starts at the
            // next row. It is also given the strip's end, and gives false when a row does not come
            // out whole.
            const bool whole = cmyk ? packbits_decode_cmyk(src, strip.data() + strip.size(), dst,
                                                           work.data(), width)
                                    : packbits_decode(src, strip.data() + strip.size(), dst, width);
            EXPECT_TRUE(whole);
            lines.push_back(std::move(line));
        }
        // Bytes left over would mean that the writer's byte count and its rows disagree.
        EXPECT_EQ(src, strip.data() + strip.size()) << "strip " << k << " holds its rows exactly";
    }
    return lines;
}

// A pattern with runs and noise, different on every line.
Bytes pattern(size_t bytes, size_t line) {
    Bytes b(bytes);
    for (size_t i = 0; i < bytes; ++i)
        b[i] = uint8_t((i / 7 + line) % 5 == 0 ? 200 : (i * 31 + line * 17) % 251);
    return b;
}

// One way of delivering the same page: line by line or as one frame, and for a CMYK frame with the
// inks interleaved or in four planes.
struct RoundTrip {
    const char* name;
    int32_t mode;
    bool frames;
    bool interleaved;
};

TEST_F(HVFWriterTest, PagesReadBackLineForLine) {
    const int32_t width = 300, lines = 3500; // 300 x 4 bytes: 873 lines a strip, 5 strips
    // Keeps the bytes of each case's file, since every case overwrites the same page file and the
    // comparison comes after the loop.
    std::map<std::string, std::string> files;
    for (const RoundTrip& c : std::vector<RoundTrip>{{"CMYK lines", 4, false, false},
                                                     {"CMYK interleaved frame", 4, true, true},
                                                     {"CMYK planar frame", 4, true, false},
                                                     {"grey lines", 1, false, false},
                                                     {"grey frame", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        const size_t bpp = c.mode == 4 ? 4 : 1;
        std::vector<Bytes> expected;
        for (int32_t i = 0; i < lines; ++i)
            expected.push_back(pattern(size_t(width) * bpp, size_t(i)));

        StageRun one;
        // One event, number 0, which the frame message takes along so that the producer learns
        // when its buffer is free again.
        EventGroup producer(1);
        one.feed(new JobBeginMessage(1, 17, L"job"));
        one.feed(page_begin(width, lines, 600.0, 1, c.mode));
        // Declared outside the branches because the frame messages point into these buffers, which
        // must last until the run is over.
        std::array<Bytes, 4> planes;
        if (!c.frames) {
            for (const Bytes& line : expected)
                one.feed(c.mode == 4 ? cmyk_line(line) : gray_line(line));
        } else if (c.mode == 4 && !c.interleaved) {
            // Takes the interleaved lines apart: byte x * 4 + p goes to plane p, so plane 3
            // collects the K values.
            for (size_t p = 0; p < 4; ++p)
                for (const Bytes& line : expected)
                    for (size_t x = 0; x < size_t(width); ++x)
                        planes[p].push_back(line[x * 4 + p]);
            // Each plane has one byte a pixel, so a line takes width bytes, and all four pointers
            // are set.
            one.feed(new ImageFrameMessage(
                1, {width, width, lines, 4, false}, &producer, 0,
                {planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()}));
        } else {
            for (const Bytes& line : expected)
                planes[0].insert(planes[0].end(), line.begin(), line.end());
            // Here everything is in the first buffer. A line takes width * bpp bytes, 1200 for
            // CMYK and 300 for grey.
            one.feed(new ImageFrameMessage(
                1, {width, int32_t(width * bpp), lines, int32_t(bpp), c.interleaved}, &producer, 0,
                {planes[0].data(), nullptr, nullptr, nullptr}));
        }
        one.feed(new PageEndMessage(1));
        one.feed(new JobEndMessage(1, true));
        one.run(*make_writer(c.frames).get());
        ASSERT_EQ(one.failure(), L"");
        if (c.frames) {
            // The writer must signal the event once it needs the frame no more; otherwise a
            // producer would wait for its buffer without end.
            EXPECT_EQ(producer.wait(0), 0) << "the frame was given back";
        }
        const std::vector<Bytes> read = read_back(path("00000017 001.hvf"), 0, c.mode == 4);
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ(read[i], expected[i]) << "line " << i;
        // The local variable read hides the fixture's method of that name, hence this->.
        files[c.name] = this->read("00000017 001.hvf");
    }
    // A planar frame is coded from its planes as they stand: the file is the
    // one its lines make.
    EXPECT_EQ(first_difference(files["CMYK lines"], files["CMYK planar frame"]), "");
    // Interleaving must not show in the file either, as the pixels are coded ink by ink in all
    // three cases.
    EXPECT_EQ(first_difference(files["CMYK lines"], files["CMYK interleaved frame"]), "");
}

TEST_F(HVFWriterTest, TheSettingsGoIntoEveryPageAndTheTextsIntoTheFirstOnly) {
    auto writer = make_writer();
    // The settings block, the number of copies, and the texts with the tag each is stored under.
    writer->set_job_settings(
        {1, 2, 3, 4, 5, 6}, 3,
        {{32770, L"Short Run Color"}, {32771, L"Proof Press 1"}, {32772, L"Plain"}});
    std::vector<Message*> messages;
    // Two pages in one job, to tell what is repeated on each page from what is written once.
    for (int32_t page = 1; page <= 2; ++page) {
        messages.push_back(page_begin(2, 1, 300.0, page, 1));
        messages.push_back(gray_line({0, 0}));
        messages.push_back(new PageEndMessage(1));
    }
    run(*writer.get(), messages);
    ASSERT_EQ(stage.failure(), L"");
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        const std::wstring file = path(page == 1 ? "00000017 001.hvf" : "00000017 002.hvf");
        {
            // In a block of its own, so that this object is gone before the reader opens the same
            // file.
            TIFFFile tiff;
            tiff.open(file, false, true);
            uint16_t copies = 0;
            ASSERT_TRUE(tiff.get_short_tag(0, 32768, 1, &copies));
            EXPECT_EQ(copies, 3);
        }
        HVFFileReader reader(file);
        Bytes block;
        reader.get_settings_block(block);
        EXPECT_EQ(block, (Bytes{1, 2, 3, 4, 5, 6}));
        // On page 2 the tag is missing, which the reader gives as an empty text.
        EXPECT_EQ(reader.get_text(32770), page == 1 ? L"Short Run Color" : L"");
        EXPECT_EQ(reader.get_text(32771), page == 1 ? L"Proof Press 1" : L"");
        EXPECT_EQ(reader.get_text(32772), page == 1 ? L"Plain" : L"");
    }
}

TEST_F(HVFWriterTest, APrinterTypesCompressionIsNamedAndItsDataKept) {
    auto writer = make_writer(false, true);
    // The data block of this coding is 9, 8, 7; it must turn up both in the file and in the page
    // announcement.
    writer->set_printer_compression(
        InterfacePtr<IHvCompression>(new HvObject<RawCompression>(8), false));
    run(*writer.get(), {page_begin(2, 1, 300.0, 1, 4), cmyk_line({1, 2, 3, 4, 5, 6, 7, 8}),
                        new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");
    {
        HVFFileReader reader(path("00000017 001.hvf"));
        Bytes data;
        EXPECT_TRUE(reader.get_compression_data(data));
        EXPECT_EQ(data, (Bytes{9, 8, 7}));
    }
    TIFFFile tiff;
    tiff.open(path("00000017 001.hvf"), false, true);
    // Zeroed and larger than the name, so the text is terminated whatever the tag holds.
    char name[32] = {};
    ASSERT_TRUE(tiff.get_tag(0, 32774, 32, tiff_ascii, 1, name));
    EXPECT_STREQ(name, "Proof Press 1");
    uint32_t offset = 0;
    ASSERT_TRUE(tiff.get_long_tag(0, 273, 1, &offset));
    // 2 pixels of 4 bytes on one line. The coding may take up to 8 lines a strip, but the page has
    // just one.
    Bytes strip(8);
    tiff.read_at(offset, 8, strip.data());
    // The bytes are still interleaved: a printer compression gets the rows as they came, whereas
    // the writer's own coding splits them by ink.
    EXPECT_EQ(strip, (Bytes{1, 2, 3, 4, 5, 6, 7, 8})) << "coded by the printer type's compression";
    const auto news = stage.reports_of<NewHVFPageMessage>();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]->get_data(), (Bytes{9, 8, 7}));
}

TEST_F(HVFWriterTest, ASlugLocationInsideAPageIsStoredAndOneBetweenPagesDropped) {
    // Negative values are among them because tag 32773 holds signed numbers.
    const JobSlugLocationMessage::Values values = {1, -2, 3, -4, 5};
    run(*make_writer().get(),
        {new JobSlugLocationMessage(values), page_begin(2, 1, 300.0, 1, 1),
         new JobSlugLocationMessage(values), gray_line({0, 0}), new PageEndMessage(1),
         page_begin(2, 1, 300.0, 2, 1), gray_line({0, 0}), new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");
    TIFFFile first, second;
    first.open(path("00000017 001.hvf"), false, true);
    std::array<int32_t, 5> stored{};
    ASSERT_TRUE(first.get_slong_tag(0, 32773, 5, stored.data()));
    EXPECT_EQ(stored, values);
    second.open(path("00000017 002.hvf"), false, true);
    EXPECT_FALSE(second.find_tag(0, 32773, nullptr, nullptr, nullptr));
    // Stored or dropped, a location ends at this stage and is not passed on.
    EXPECT_TRUE(stage.passed_of<JobSlugLocationMessage>().empty());
}

TEST_F(HVFWriterTest, AnExistingPageFileIsReplaced) {
    // Has the name the writer will choose for page 1 and content that is no page file, so the
    // reader below could not open it if it were left in place.
    test_support::write_file(folder / "00000017 001.hvf", "an old page");
    run(*make_writer().get(),
        {page_begin(2, 1, 300.0, 1, 1), gray_line({0, 0}), new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");
    HVFFileReader reader(path("00000017 001.hvf"));
    int32_t width = 0, length = 0;
    reader.get_size(width, length);
    EXPECT_EQ(width, 2);
}

TEST_F(HVFWriterTest, APageOfAnotherColourModelLeavesAnEmptyFileAndPassesBy) {
    // Neither a CMYK nor a grey line, to go with a page in mode 2.
    auto* rgb = new ImageLineMessage(2);
    run(*make_writer().get(), {page_begin(2, 1, 300.0, 1, 2), rgb, new PageEndMessage(1)});
    ASSERT_EQ(stage.failure(), L"");
    // The file is made and keeps its bare header: 8 bytes, with a first IFD offset of 0 for no
    // pages.
    EXPECT_EQ(read("00000017 001.hvf"), TiffBytes().header("ii", 66, 0).str());
    // Job begin, page begin, page end and job end go through as for any other page.
    EXPECT_EQ(stage.passed.size(), 4u);
    EXPECT_EQ(stage.reports_of<UnknownMessageMessage>().size(), 1u)
        << "the line is not this stage's to pass on";
    EXPECT_TRUE(stage.reports_of<NewPageMessage>().empty());
}

// The messages are plain pointers, each fed to a single run and not used afterwards, so a list
// cannot serve two cases.
struct Refused {
    const char* name;
    std::vector<Message*> messages;
    std::wstring error;
};

TEST_F(HVFWriterTest, RefusedAndBrokenPagesLeaveNoFile) {
    // Sixteen plates are accepted; the one with s = 16 must be refused. By then the file already
    // has content, so removing it is part of what is tested.
    std::vector<Message*> seventeen = {page_begin(2, 1, 300.0, 1, 8)};
    for (int s = 0; s < 17; ++s) {
        seventeen.push_back(new SeparationBeginMessage(1, s, L"Spot " + std::to_wstring(s)));
        seventeen.push_back(plate_line({1, 1}));
        seventeen.push_back(new SeparationEndMessage(1));
    }
    std::vector<Refused> cases;
    cases.push_back({"a page of width 0", {page_begin(0, 10, 300.0, 1, 4)}, get_text(0x60016)});
    cases.push_back({"a page of no lines", {page_begin(10, 0, 300.0, 1, 8)}, get_text(0x60016)});
    cases.push_back({"a seventeenth separation", seventeen, get_text(0x60017)});
    // The page needs 4 * 4 = 16 bytes a line and gets one pixel of 4.
    cases.push_back({"a line narrower than the page",
                     {page_begin(4, 2, 300.0, 1, 4), cmyk_line({1, 2, 3, 4})},
                     L"An image line is narrower than its page."});
    // One line of frame for a page of two. The plane pointers are null, so the size has to be
    // checked before any pixel is touched.
    cases.push_back({"a frame shorter than the page",
                     {page_begin(4, 2, 300.0, 1, 1),
                      new ImageFrameMessage(1, {4, 4, 1, 1, false}, nullptr, 0,
                                            {nullptr, nullptr, nullptr, nullptr})},
                     L"An image frame does not match its page."});
    for (Refused& c : cases) {
        SCOPED_TRACE(c.name);
        StageRun one;
        one.feed(new JobBeginMessage(1, 17, L"job"));
        for (Message* m : c.messages)
            one.feed(m);
        one.feed(new PageEndMessage(1));
        // The name decides how the writer takes its pixels: a case with "frame" in its name gets a
        // writer for frames, the others one for lines. A new frame case needs the word in its
        // name.
        one.run(*make_writer(std::string(c.name).find("frame") != std::string::npos).get());
        EXPECT_EQ(one.failure(), c.error);
        // Not even a partial file may stay behind, whether the page was refused at its begin or
        // failed later.
        EXPECT_TRUE(files().empty()) << "left: " << (files().empty() ? "" : files().front());
    }
}

TEST_F(HVFWriterTest, AStopInsideAPageRemovesItsFile) {
    auto writer = make_writer();
    stage.feed(new JobBeginMessage(1, 17, L"job"));
    stage.feed(page_begin(2, 2, 300.0, 1, 4));
    // One line of two, so the page is still open when the stop arrives.
    stage.feed(cmyk_line(Bytes(8, 0)));
    stage.feed(new StopMessage());
    stage.run(*writer.get());
    // A stop is no failure, but the unfinished page is treated like a broken one: its file goes
    // and it is never announced.
    EXPECT_EQ(stage.failure(), L"");
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(stage.reports_of<NewHVFPageMessage>().empty());
}

} // namespace
