// Which PDF files go to the interpreter's PDF reader as they are: whole,
// unprotected ones without spot colours, looked for in their object streams
// too; every other file is converted.

#include "PdfFileCheck.h"

#include "support/FileContents.h"
#include "support/SmallPdf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using pdf_converter::names_no_colourants_of_its_own;
using pdf_converter::reads_as_it_is;
using test_support::pdf_of;

// compressBound gives the largest size zlib can need, so compress cannot run out of room here. It
// takes size as the room available and leaves the length actually written in it, hence the resize
// afterwards. The result is in the zlib format, which is what a /FlateDecode stream holds.
std::string deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    packed.resize(size);
    return packed;
}

// The references 2 0 R and 3 0 R are right only while the objects are numbered from 1 in this
// order, so the tests add theirs at the end.
const std::vector<std::string> plain_page = {
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] >>",
};

// An object stream holding one object, its dictionary as given.
std::string object_stream(const std::string& object, const std::string& filter) {
    // The stream opens with its index: object 4, at offset 0 counted from /First. "4 0 " is four
    // bytes long, which is the 4 given as /First below; change one and the other must follow.
    const std::string data = "4 0 " + object;
    const std::string packed = filter.empty() ? data : deflated(data);
    return "<< /Type /ObjStm /N 1 /First 4 " + filter + " /Length " +
           std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream";
}

TEST(PdfFileCheck, OnlyAWholeOpenFileWithoutColourantsOfItsOwnGoesAsItIs) {
    const std::string sound = pdf_of(plain_page);
    const std::string spot_space = "<< /CS0 [/Separation /PANTONE#20185 /DeviceCMYK 5 0 R] >>";
    std::vector<std::string> with_spot = plain_page, packed_clean = plain_page,
                             packed_spot = plain_page, packed_devicen = plain_page,
                             packed_plain = plain_page, packed_cut = plain_page;
    with_spot.push_back(spot_space);
    packed_clean.push_back(object_stream("<< /CS0 /DeviceCMYK >>", "/Filter /FlateDecode"));
    packed_spot.push_back(object_stream(spot_space, "/Filter /FlateDecode"));
    packed_devicen.push_back(
        object_stream("[/DeviceN [/Orange /Green] /DeviceCMYK 5 0 R]", "/Filter /FlateDecode"));
    packed_plain.push_back(object_stream("<< /CS0 /DeviceCMYK >>", ""));
    packed_cut.push_back(object_stream("<< /CS0 /DeviceCMYK >>", "/Filter /FlateDecode"));
    // find stops at the s of "stream\n", which is seven characters long, so + 9 steps over the two
    // bytes of the zlib header as well. The header stays sound and the four bytes are missing from
    // the compressed data itself.
    packed_cut.back().erase(packed_cut.back().find("stream\n") + 9, 4);
    std::string wrong_section = sound, at_an_object = sound;
    // "startxref\n" is ten characters, so offset is the first digit of the number after it. That
    // number stands behind the objects and the table, so a shorter one moves none of them. Byte 1
    // lies inside the header line; byte 9 is an object only while pdf_of writes a nine-byte header
    // line with the first object right behind it.
    const size_t offset = sound.rfind("startxref\n") + 10;
    wrong_section.replace(offset, sound.find('\n', offset) - offset, "1");
    at_an_object.replace(offset, sound.find('\n', offset) - offset, "9");
    struct Case {
        const char* name;
        std::string contents;
        bool as_it_is;
    } cases[] = {
        {"sound", sound, true},
        {"protected", pdf_of(plain_page, "/Encrypt 9 0 R "), false},
        {"cut short", sound.substr(0, sound.size() / 2), false},
        {"its table elsewhere than startxref says", wrong_section, false},
        {"startxref at an object other than a cross-reference stream", at_an_object, false},
        {"without %%EOF", sound.substr(0, sound.rfind("%%EOF")), false},
        {"rubbish before its header", "garbage\n" + sound, false},
        {"a spot colour in an object", pdf_of(with_spot), false},
        {"an object stream without one", pdf_of(packed_clean), true},
        {"a spot colour in an object stream", pdf_of(packed_spot), false},
        {"DeviceN in an object stream", pdf_of(packed_devicen), false},
        {"an object stream of no filter the check reads", pdf_of(packed_plain), false},
        {"an object stream cut short", pdf_of(packed_cut), false},
        {"empty", "", false},
    };
    test_support::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / "job.pdf";
        test_support::write_file(file, c.contents);
        EXPECT_EQ(reads_as_it_is(file.string()), c.as_it_is);
    }
    // A file that cannot be opened is answered with false, like a damaged one.
    EXPECT_FALSE(reads_as_it_is((folder.path() / "missing.pdf").string()));
}

// A name cut by the end of a piece of inflated data is still found.
TEST(PdfFileCheck, FindsANameAcrossThePiecesItInflates) {
    // The name starts at filler + 5, after "4 0 " and the bracket. With pieces of 65536 bytes, the
    // first filler puts its slash on the first byte of the second piece; the next puts it at
    // 65530, so "/Separ" ends one piece and "ation" begins the next. The last two place the name
    // whole inside a later piece.
    for (const size_t filler : {65536 - 5, 65536 - 11, 65536, 200000}) {
        SCOPED_TRACE(filler);
        const std::string data = "4 0 " + std::string(filler, ' ') + "[/Separation /Gold]";
        const std::string packed = deflated(data);
        const std::string stream = "5 0 obj\n<< /Type /ObjStm /Filter /FlateDecode >>\nstream\n" +
                                   packed + "\nendstream\nendobj\n";
        EXPECT_FALSE(names_no_colourants_of_its_own(stream));
    }
}

} // namespace
