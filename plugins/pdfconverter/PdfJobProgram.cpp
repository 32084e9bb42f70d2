#include "PdfJobProgram.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace pdf_converter {

namespace {

// The reader's own steps are kept (its page set-up for transparency and
// spot colours, its choice of box); only its setting of the page size is
// replaced, as the reader sets it with the interpreter's built-in
// setpagedevice, which a placement of the job's own never sees. The box is
// turned by the page's Rotate and scaled by its UserUnit as the reader
// does, and clipped to the CropBox when the MediaBox is the page. (A file
// with spot colours is not sent this way: see PdfFileCheck.h.)
constexpr std::string_view program = R"(%!PS-Adobe-3.0
%%Creator: the server's PDF converter
%%EndComments
20 dict begin
/Buffer 65536 string def
/Scratch 24 dict def
/Lesser { 2 copy gt { exch } if pop } bind def
/Greater { 2 copy lt { exch } if pop } bind def
/PlacePage { % <page> PlacePage <page>
 Scratch begin
 /Page exch def
 Page newpdf_device_setup
 Page newpdf_get_any_box /Box exch def /BoxName exch def
 Box length 4 eq { Box aload pop } { 0 0 currentpagedevice /PageSize get aload pop } ifelse
 /Y2 exch def /X2 exch def /Y1 exch def /X1 exch def
 /L X1 X2 Lesser def /R X1 X2 Greater def /B Y1 Y2 Lesser def /T Y1 Y2 Greater def
 /U Page /UserUnit .knownget not { 1 } if def
 /Q Page /Rotate .knownget { 90 div cvi 4 mod dup 0 lt { 4 add } if } { 0 } ifelse def
 /W R L sub U mul def /H T B sub U mul def
 << /PageSize Q 2 mod 1 eq { [H W] } { [W H] } ifelse >> setpagedevice
 U U scale
 [ [1 0 0 1 L neg B neg] [0 -1 1 0 B neg R] [-1 0 0 -1 R T] [0 1 -1 0 T L neg] ] Q get concat
 BoxName /MediaBox eq {
  Page /CropBox .knownget { aload pop 2 index sub exch 3 index sub exch rectclip } if
 } if
 Page end } bind def
/DrawPDF { % <file> DrawPDF -
 runpdfbegin
 /pdfshowpage_setpage //PlacePage def
 pdfpagecount dup 1 exch dopdfpages
 runpdfend
 0 eq { /PDFFileWithoutAReadablePage cvx /ioerror signalerror } if } bind def
/CopyAndDraw { % <length> CopyAndDraw -
 currentfile exch () /SubFileDecode filter /Data exch def
 (pdf) (w) .tempfile /Copy exch def /CopyName exch def
 { Data Buffer readstring exch Copy exch writestring not { exit } if } loop
 Copy closefile
 { CopyName (r) file DrawPDF } stopped
 CopyName deletefile
 { stop } if } bind def
)";

} // namespace

std::string pdf_job_opening(uint64_t length) {
    // One line feed ends the length's line: the bytes begin after it.
    return std::string(program) + std::to_string(length) + " CopyAndDraw\n";
}

std::string_view pdf_job_closing() {
    return "\nend\n%%EOF\n";
}

ConversionResult send_pdf_job(const std::string& pdf_path,
                              const std::function<bool(std::string_view)>& sink,
                              const ConversionLimits& limits) {
    ConversionResult result;
    std::ifstream file(pdf_path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0);
    if (!file || size <= 0) {
        result.error = "the file cannot be read";
        return result;
    }
    // The length sent is the length read: a file that shrinks while it is
    // sent fails rather than leave the interpreter waiting for the rest.
    const auto sent = [&](std::string_view piece) {
        if (limits.stop_wanted() || !sink(piece)) {
            result.stopped = true;
            return false;
        }
        return true;
    };
    if (!sent(pdf_job_opening(uint64_t(size))))
        return result;
    std::vector<char> buffer(size_t(1) << 16);
    for (std::streamoff left = size; left > 0;) {
        file.read(buffer.data(), std::streamoff(std::min<std::streamoff>(left, buffer.size())));
        const std::streamoff got = file.gcount();
        if (got <= 0) {
            result.error = "the file was cut short while it was read";
            return result;
        }
        if (!sent(std::string_view(buffer.data(), size_t(got))))
            return result;
        left -= got;
    }
    result.converted = sent(pdf_job_closing());
    return result;
}

} // namespace pdf_converter
