// The worker process of the interpreter plug-in: one Ghostscript instance
// with its display device, driven by the plug-in over a socket (see
// WorkerProtocol.h). Running the interpreter in a process of its own lets
// the plug-in halt a job that never ends by ending the process, and keeps a
// fault of the interpreter out of the server.
//
// Usage: PostScriptWorker <socket fd> <raster fd> <marks file (in a folder
//                         of the worker's own, its temporary files' too)>
//                         -f<display format>
//                         [-r<path readable> | -w<path writable> |
//                          -m<memory ceiling in bytes> |
//                          -j<job memory in bytes>]...
// The raster of each page is drawn into the raster file, which the plug-in
// maps too; the page-marks PostScript of each page goes through the marks
// file, the only way to run text on a page from inside the interpreter.
//
// A job whose first page uses spot colours (a /Separation or /DeviceN space
// naming a colourant that is not a process colour), or that asks for
// /Separations, is drawn again as separations when the plug-in kept its
// input: the worker says so and leaves before delivering that page, and the
// plug-in starts a worker whose display device draws a plane for each
// colourant. The plug-in also asks for it when the job's comments declare
// spot colours. Otherwise only the first page decides: a later page's spot
// colours are drawn through their alternates, as the job's earlier pages
// were.
//
// A job may set its own page device. One past the page limits is refused
// before its raster is allocated, and the interpreter then ends with a
// fatal error, so the plug-in starts a fresh worker. The job memory bounds
// what the interpreter holds for a job besides the page's raster, so a job
// that asks for memory without end fails with VMerror once it has it all;
// the memory ceiling bounds the whole process, raster and all.

#include "RasterArena.h"
#include "WorkerProtocol.h"

#include "foundation/PostScriptString.h"

#include <cstddef>
#include <ghostscript/gdevdsp.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace gs_worker;

namespace {

int channel = -1;
std::string marks_file;

void* interpreter = nullptr;

struct DisplayState {
    int width = 0, height = 0, raster = 0;
    unsigned format = 0;
    unsigned char* image = nullptr;
} display;

bool separations_format(unsigned format) {
    return (format & unsigned(DISPLAY_COLORS_SEPARATION)) != 0;
}

// The planes of a raster of the format.
int planes_of(unsigned format) {
    if (separations_format(format))
        return most_colourants;
    return (format & unsigned(DISPLAY_PLANAR)) != 0 ? 4 : 1;
}

// The names of the colourants the separations device has planes for, by
// component number, as it reported them since the page device was set.
std::vector<std::string> colourants;

// The current job: its pages so far, whether its input is kept for drawing
// it again, and whether its first page asks for separations.
int pages_in_job = 0;
bool job_replayable = false;
bool separations_asked = false;

// Why the page device being set up is refused; empty when it is not.
std::string refusal;
// An error of this request was reported on the text output already.
bool error_reported = false;
// A page device whose raster could not be had leaves the interpreter without
// a usable device: the worker ends after this request, as after a fatal
// error, and the plug-in starts a fresh one.
bool device_lost = false;

void report_error(const std::string& what, const char* command) {
    const std::string text = "%%[ Error: " + what + "; OffendingCommand: " + command + " ]%%\n";
    send_message(channel, Kind::text, text);
    error_reported = true;
}

// The marks request the page's end procedure prints, with the page device's
// /MediaPosition as its argument. It holds a random word the job never sees
// (the procedures are execute-only), so a job printing the same text is only
// printing text.
std::string marks_marker;
constexpr const char* marks_request_end = "]%%";
// The argument of the same record that says the page uses spot colours.
constexpr std::string_view spots_request = "spots";
// The /MediaPosition of the page being ended; -1 when its page device has none.
int32_t page_media_position = -1;
// The page size the document asked for, in points, for the page being ended;
// 0 0 when it asked none.
std::pair<double, double> page_document_size{0, 0};
std::optional<MarkerScanner> stdout_scanner;

// The host's marks of the page being ended, asked for once per page: a job
// that runs the marks procedure again only runs the same marks again.
std::optional<std::string> page_marks;
bool marks_failed = false;

[[noreturn]] void lost_plugin() {
    std::_Exit(3);
}

void send_held_text();

// Waits for the plug-in's answer of the given kind.
Message await(Kind kind) {
    for (;;) {
        std::optional<Message> message = receive_message(channel);
        if (!message)
            lost_plugin();
        if (message->kind == kind)
            return *std::move(message);
    }
}

std::optional<RasterArena> arena;

std::string fmt_size_error(size_t size) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "VMerror: the page's raster of %" PRIu64
                  " MB does not fit in the interpreter's memory",
                  uint64_t(size >> 20));
    return text;
}

// Two numbers of a device parameter, such as "[612 792]".
std::optional<std::pair<double, double>> device_pair(const char* name) {
    char text[128] = {};
    if (gsapi_get_param(interpreter, name, nullptr, gs_spt_parsed) >= int(sizeof text) ||
        gsapi_get_param(interpreter, name, text, gs_spt_parsed) < 0)
        return std::nullopt;
    double a = 0, b = 0;
    if (std::sscanf(text, " [ %lf %lf ]", &a, &b) != 2)
        return std::nullopt;
    return std::pair{a, b};
}

void* raster_alloc(void*, void*, size_t size) {
    if (!refusal.empty()) {
        device_lost = true;
        return nullptr;
    }
    void* memory = arena->allocate(size);
    if (memory == nullptr) {
        device_lost = true;
        report_error(fmt_size_error(size), "setpagedevice");
    }
    return memory;
}

int raster_free(void*, void*, void* memory) {
    arena->free(memory);
    return 0;
}

int on_open(void*, void*) {
    return 0;
}
int on_preclose(void*, void*) {
    return 0;
}
int on_close(void*, void*) {
    return 0;
}
// The new page device's raster is about to be allocated: one past the limits
// is refused there (an error answered here would leave the device drawing
// the new size into the old memory).
int on_presize(void*, void*, int width, int height, int raster, unsigned format) {
    display = {};
    // The page's size in points as its pixels make it, whatever the device
    // reports of its media.
    const auto resolution = device_pair("HWResolution");
    const double planes = planes_of(format);
    const double bytes = double(raster) * double(height) * planes;
    refusal = resolution ? page_limit_breach(width / resolution->first * 72,
                                             height / resolution->second * 72, resolution->first,
                                             resolution->second, bytes)
                         : "the page device cannot be read";
    if (!refusal.empty())
        report_error("limitcheck: " + refusal, "setpagedevice");
    return 0;
}
int on_size(void*, void*, int width, int height, int raster, unsigned format,
            unsigned char* image) {
    if (refusal.empty())
        display = {width, height, raster, format, image};
    colourants.clear();
    return 0;
}

int on_separation(void*, void*, int component, const char* name, unsigned short, unsigned short,
                  unsigned short, unsigned short) {
    if (component < 0 || component >= most_colourants || name == nullptr)
        return 0;
    if (colourants.size() <= size_t(component))
        colourants.resize(size_t(component) + 1);
    colourants[size_t(component)] = name;
    return 0;
}
int on_sync(void*, void*) {
    return 0;
}
int on_update(void*, void*, int, int, int, int) {
    return 0;
}

int on_page(void*, void*, int, int) {
    const bool marked = !std::exchange(marks_failed, false);
    page_marks.reset();
    std::ofstream(marks_file, std::ios::trunc).close();
    const auto resolution = device_pair("HWResolution");
    if (display.image == nullptr || !marked || !resolution)
        return 0;
    const bool separations = separations_format(display.format);
    if (!separations && separations_asked && job_replayable && pages_in_job == 0) {
        // Nothing of this page reaches the host: the plug-in draws the job
        // again from its start.
        send_held_text();
        send_message(channel, Kind::separations_wanted);
        std::_Exit(4);
    }
    ++pages_in_job;
    PageNotice notice;
    notice.width = display.width;
    notice.height = display.height;
    notice.stride = display.raster;
    notice.channels = (display.format & unsigned(DISPLAY_COLORS_CMYK)) != 0 ? 4 : 1;
    notice.planar = (display.format & unsigned(DISPLAY_PLANAR)) != 0 ? 1 : 0;
    if (separations) {
        // A component the device never named has no plane worth sending.
        std::string names;
        int32_t count = 0;
        for (; count < int32_t(colourants.size()) && !colourants[size_t(count)].empty(); ++count)
            names += colourants[size_t(count)] + '\0';
        notice.channels = count;
        notice.planar = 1;
        send_message(channel, Kind::colourants, names);
    }
    notice.plane_bytes = uint64_t(display.raster) * uint64_t(display.height);
    notice.offset = arena->offset_of(display.image).value_or(0);
    notice.x_dpi = resolution->first;
    notice.y_dpi = resolution->second;
    notice.media_position = std::exchange(page_media_position, -1);
    std::tie(notice.document_width, notice.document_height) =
        std::exchange(page_document_size, {0, 0});
    send_message(channel, Kind::page, {reinterpret_cast<const char*>(&notice), sizeof notice});
    await(Kind::page_taken);
    return 0;
}

display_callback callbacks = {sizeof(display_callback),
                              DISPLAY_VERSION_MAJOR,
                              DISPLAY_VERSION_MINOR,
                              on_open,
                              on_preclose,
                              on_close,
                              on_presize,
                              on_size,
                              on_sync,
                              on_page,
                              on_update,
                              raster_alloc,
                              raster_free,
                              on_separation,
                              nullptr,
                              nullptr};

int on_callout(void*, void*, const char* device, int id, int, void* data) {
    if (device == nullptr || std::strcmp(device, "display") != 0 ||
        id != DISPLAY_CALLOUT_GET_CALLBACK)
        return -1;
    auto* answer = static_cast<gs_display_get_callback_t*>(data);
    answer->callback = &callbacks;
    answer->caller_handle = nullptr;
    return 0;
}

int no_input(void*, char*, int) {
    return 0;
}

// The host's marks of this page, left in the marks file, which the page's end
// procedure runs next. A page whose marks cannot be written is not
// delivered.
void mark_page(std::string_view media_position) {
    if (media_position == spots_request) {
        separations_asked = true;
        return;
    }
    // "<media position> <document width> <document height>"
    int32_t position = -1;
    double width = 0, height = 0;
    if (std::sscanf(std::string(media_position).c_str(), "%" SCNd32 " %lf %lf", &position, &width,
                    &height) != 3)
        width = height = 0;
    page_media_position = position < 0 ? -1 : position;
    page_document_size = {width > 0 && width < largest_side_points ? width : 0,
                          height > 0 && height < largest_side_points ? height : 0};
    if (!page_marks) {
        send_message(channel, Kind::marks_wanted);
        page_marks = await(Kind::marks).payload;
    }
    std::ofstream file(marks_file, std::ios::binary | std::ios::trunc);
    file << *page_marks;
    file.close();
    if (!file) {
        marks_failed = true;
        report_error("ioerror: the page's proof marks could not be written", "showpage");
    }
}

// Where the interpreter's output goes while the worker asks it something of
// its own before any job; null otherwise.
std::string* own_question_answer = nullptr;

int on_stdout(void*, const char* text, int length) {
    if (own_question_answer != nullptr) {
        own_question_answer->append(text, size_t(length));
        return length;
    }
    stdout_scanner->scan(
        std::string_view(text, size_t(length)),
        [](std::string_view plain) { send_message(channel, Kind::text, plain); }, mark_page);
    return length;
}

// Text held back as the possible start of a marker goes out before the
// answer to its request.
void send_held_text() {
    const std::string held = stdout_scanner->take_held();
    if (!held.empty())
        send_message(channel, Kind::text, held);
}

int on_stderr(void*, const char* text, int length) {
    send_message(channel, Kind::log, {text, size_t(length)});
    return length;
}

std::string ps_string(std::string_view text) {
    return "(" + escape_postscript_string(text) + ')';
}

// The job's own setcolorspace and setpagedevice note, once a job, that its
// page uses a spot colour or asks for separations; the worker hears of it
// through the marks record, which a job cannot forge.
std::string spot_procedures() {
    const std::string ask = "userdict /Tz_SpotsNoted true put " + ps_string(marks_marker) +
                            " print " + ps_string(std::string(spots_request)) + " print " +
                            ps_string(marks_request_end) + " print flush";
    return "/Tz_SpotsNoted false def\n"
           "/Tz_ProcessColourants << /Cyan true /Magenta true /Yellow true /Black true /All true "
           "/None true >>"
           " readonly def\n"
           "/Tz_IsSpot { dup type /stringtype eq { cvn } if Tz_ProcessColourants exch known not } "
           "bind def\n"
           "/Tz_HasSpots { dup type dup /arraytype eq exch /packedarraytype eq or {"
           " dup length 2 lt { pop false } { dup 0 get"
           " dup /Separation eq { pop 1 get Tz_IsSpot } {"
           " dup /DeviceN eq { pop 1 get false exch { Tz_IsSpot or } forall } {"
           " dup /Indexed eq exch /Pattern eq or { 1 get Tz_HasSpots } { pop false } ifelse"
           " } ifelse } ifelse } ifelse } { pop false } ifelse } bind def\n"
           "/Tz_AskSeparations { Tz_SpotsNoted not { " +
           ask +
           " } if } bind executeonly def\n"
           "/Tz_NoteSpots { Tz_SpotsNoted { pop } { mark 1 index { Tz_HasSpots } stopped"
           " { cleartomark false } { exch pop } ifelse { Tz_AskSeparations } if pop } ifelse } "
           "bind executeonly def\n"
           "/Tz_SetColorSpace systemdict /setcolorspace get def\n"
           "/Tz_SetPageDevice systemdict /setpagedevice get def\n"
           "/setcolorspace { count 0 gt { dup Tz_NoteSpots } if Tz_SetColorSpace } bind "
           "executeonly def\n"
           "/setpagedevice { count 0 gt { dup type /dicttype eq { dup /Separations known"
           " { dup /Separations get true eq { Tz_AskSeparations } if } if //Tz_PlaceRequest exec } "
           "if } if"
           " Tz_SetPageDevice } bind executeonly def\n";
}

// Where the document's page lands: the job's prologue names the media and
// the job's placement (Tz_Placing: the media's width and height, its
// imageable area left, bottom, right and top, the turn, 1 turned, 2
// upright, 3 whichever fits, the scale and whether to fit the area). A
// request of the document's own keeps the media and gives it an Install
// procedure that places the document's page, of the size the document
// asked for, centred on the area: so the interpreter's default matrix,
// which initgraphics and initmatrix return to, is the placed one, and no
// later request of the document undoes it. The document's own Install runs
// after, in its placed page. The size it asked for is kept (userdict
// Tz_DocumentSize, null while it asked none), so that its save and restore
// take it back with the page device, and is reported with each page. The
// media's own matrix, which the Install finds before it places the page, is
// kept too (userdict Tz_MediaMatrix) for the page's marks: they belong on the
// sheet at their own size, wherever the document's page was turned or scaled.
std::string placement_procedures() {
    return "/Tz_Min { 2 copy gt { exch } if pop } bind def\n"
           "/Tz_PlaceScratch 16 dict def\n"
           // <doc w> <doc h> <Tz_Placing's nine values> Tz_Place -
           "/Tz_Place { //Tz_PlaceScratch begin\n"
           " /Fit exch def /S exch def /R exch def /AT exch def /AR exch def /AB exch def /AL exch "
           "def\n"
           " pop pop /DH exch def /DW exch def /IW AR AL sub def /IH AT AB sub def\n"
           " Fit {\n"
           "  R 3 eq { IH DW div IW DH div //Tz_Min exec IH DH div IW DW div //Tz_Min exec"
           " le { /R 2 def } { /R 1 def } ifelse } if\n"
           "  R 1 eq { IH DW div IW DH div } { IH DH div IW DW div } ifelse //Tz_Min exec"
           " 6 //Tz_Min exec /S exch def\n"
           " } {\n"
           "  R 3 eq {\n"
           "   /Up IH S DH mul ge IW S DW mul ge and def /Tu IW S DH mul ge IH S DW mul ge and "
           "def\n"
           "   Up { Tu DH DW gt and { /R 1 def } { /R 2 def } ifelse } {\n"
           "    Tu { /R 1 def } { IW DH div IH DW div //Tz_Min exec IW DW div IH DH div //Tz_Min "
           "exec"
           " le { /R 2 def } { /R 1 def } ifelse } ifelse } ifelse\n"
           "  } if\n"
           " } ifelse\n"
           " AL AR add 2 div AB AT add 2 div translate R 1 eq { 90 rotate } if S S scale"
           " DW -2 div DH -2 div translate\n"
           " end } bind executeonly def\n"
           "/Tz_IsNumber { type dup /integertype eq exch /realtype eq or } bind def\n"
           // <any> Tz_ValidSize <[w h]> true | false
           "/Tz_ValidSize { dup type dup /arraytype eq exch /packedarraytype eq or {\n"
           " dup length 2 ge { dup 0 get exch 1 get 2 copy //Tz_IsNumber exec exch //Tz_IsNumber "
           "exec and {\n"
           "  2 copy 0 gt exch 0 gt and { 2 array astore true } { pop pop false } ifelse\n"
           " } { pop pop false } ifelse } { pop false } ifelse } { pop false } ifelse } bind def\n"
           "/Tz_DocumentSize null def\n"
           "/Tz_DocumentInstall {} def\n"
           // <request> Tz_PlaceRequest <request placed on the job's media>
           "/Tz_PlaceRequest { /Tz_Placing where { pop\n"
           " dup length 2 add dict copy\n"
           " dup /PageSize known { dup /PageSize get //Tz_ValidSize exec"
           " { userdict /Tz_DocumentSize 3 -1 roll put } if } if\n"
           " dup /Install known { dup /Install get userdict /Tz_DocumentInstall 3 -1 roll put } "
           "if\n"
           " dup /PageSize [ Tz_Placing 0 get Tz_Placing 1 get ] put\n"
           " dup /Install [ { matrix currentmatrix userdict /Tz_MediaMatrix 3 -1 roll put } /exec "
           "load\n"
           " Tz_DocumentSize dup null eq { pop Tz_Placing 0 get Tz_Placing 1 get }"
           " { aload pop } ifelse Tz_Placing aload pop //Tz_Place /exec load"
           " /Tz_DocumentInstall load /exec load ] cvx put\n"
           " } if } bind executeonly def\n";
}

// The interpreter's own procedures. A job is set up by the plug-in's
// prologue (its save level and page device); each piece of its input runs as
// the rest of a stream inside `stopped`, so that an error is reported in the
// usual "%%[ Error: ... ]%%" form and the rest of that piece is flushed, as a
// printer flushes to the end of file. Every page asks the host for its marks
// before it is delivered.
std::string job_procedures() {
    return "/Tz_Text { dup type /stringtype ne { mark exch { 256 string cvs } stopped"
           " { cleartomark (--nostringval--) } { exch pop } ifelse } if } bind def\n"
           "/Tz_ReportError { (%%[ Error: ) print $error /errorname get Tz_Text print"
           " (; OffendingCommand: ) print $error /command get Tz_Text print ( ]%%\\n) print flush"
           " $error /newerror false put } bind def\n"
           "/Tz_RunPiece { { currentfile cvx exec } stopped { Tz_ReportError currentfile flushfile "
           "} if"
           " flush } bind def\n"
           "/Tz_EndJob { clear cleardictstack { Tz_JobSave restore } stopped { clear } if } bind "
           "def\n"
           "/Tz_PageMarks { gsave initgraphics /Tz_MediaMatrix where { /Tz_MediaMatrix get "
           "setmatrix } if { " +
           ps_string(marks_marker) +
           " print currentpagedevice dup /MediaPosition known { /MediaPosition get dup type "
           "/integertype eq"
           " { 16 string cvs } { pop (-1) } ifelse } { pop (-1) } ifelse print"
           " Tz_DocumentSize dup null eq { pop ( 0 0) print } { aload pop exch ( ) print 16 string "
           "cvs print"
           " ( ) print 16 string cvs print } ifelse " +
           ps_string(marks_request_end) + " print flush " + ps_string(marks_file) +
           " run } stopped { Tz_ReportError } if grestore } bind executeonly def\n"
           "/Tz_EndPage { exch pop dup 2 ne { Tz_PageMarks } if 2 ne } bind executeonly def\n" +
           placement_procedures() + spot_procedures();
}

int run_text(void* instance, const std::string& text) {
    int exit_code = 0;
    return gsapi_run_string_with_length(instance, text.data(), unsigned(text.size()), 0,
                                        &exit_code);
}

// The colour profiles the interpreter's PDF reader loads for every file
// (Ghostscript's defaults), of the interpreter's profile folder.
constexpr const char* pdf_reader_profiles[] = {"default_gray.icc", "default_rgb.icc",
                                               "default_cmyk.icc", "lab.icc"};

// What the interpreter prints running program.
std::string interpreter_answer(void* instance, const std::string& program) {
    std::string answer;
    own_question_answer = &answer;
    run_text(instance, program);
    own_question_answer = nullptr;
    return answer;
}

// The job's stream takes at most 64 KiB at a time.
int continue_job(void* instance, const std::string& text) {
    int code = 0, exit_code = 0;
    for (size_t at = 0; at < text.size(); at += 65535) {
        const size_t piece = std::min<size_t>(65535, text.size() - at);
        code =
            gsapi_run_string_continue(instance, text.data() + at, unsigned(piece), 0, &exit_code);
        if (code != gs_error_NeedInput)
            break;
    }
    return code == gs_error_NeedInput ? 0 : code;
}

// One job at a time: its set-up, then pieces of input, each a stream of its
// own opened by the first data after the previous piece ended.
class JobRunner {
public:
    explicit JobRunner(void* instance) : instance_(instance) {}

    int begin(const std::string& prologue) {
        int code = end();
        if (code <= gs_error_Quit)
            return code;
        code = run_text(instance_, prologue);
        // A prologue that failed may have made its save: the job's end
        // restores it all the same.
        in_job_ = code > gs_error_Quit;
        return code;
    }
    int data(const std::string& text) {
        if (!in_job_)
            return 0;
        if (!piece_open_) {
            int exit_code = 0;
            int code = gsapi_run_string_begin(instance_, 0, &exit_code);
            if (code < 0)
                return code;
            piece_open_ = true;
            code = continue_job(instance_, "Tz_RunPiece\n");
            if (code < 0)
                return code;
        }
        return continue_job(instance_, text);
    }
    int end_input() {
        if (!piece_open_)
            return 0;
        piece_open_ = false;
        int exit_code = 0;
        return gsapi_run_string_end(instance_, 0, &exit_code);
    }
    int end() {
        const int code = end_input();
        if (!in_job_ || code <= gs_error_Quit)
            return code;
        in_job_ = false;
        return run_text(instance_, "Tz_EndJob\n");
    }

private:
    void* instance_;
    bool in_job_ = false;
    bool piece_open_ = false;
};

int serve(void* instance) {
    JobRunner job(instance);
    for (;;) {
        std::optional<Message> request = receive_message(channel);
        if (!request)
            return 0;
        int code = 0;
        error_reported = false;
        switch (request->kind) {
        case Kind::run:
            code = run_text(instance, request->payload);
            break;
        case Kind::replayable:
        case Kind::not_replayable:
            job_replayable = request->kind == Kind::replayable;
            break;
        case Kind::spots_declared:
            separations_asked = true;
            break;
        case Kind::begin_job:
            pages_in_job = 0;
            job_replayable = false;
            separations_asked = false;
            page_marks.reset();
            std::ofstream(marks_file, std::ios::trunc).close();
            code = job.begin(request->payload);
            break;
        case Kind::job_data:
            code = job.data(request->payload);
            break;
        case Kind::end_input:
            code = job.end_input();
            break;
        case Kind::end_job:
            code = job.end();
            break;
        default:
            continue;
        }
        send_held_text();
        if (device_lost)
            code = gs_error_Fatal;
        if (code == gs_error_Fatal && !error_reported)
            report_error("the interpreter failed and is started again", "none");
        if (!send_message(channel, Kind::done, encode_int(code)))
            return 0;
        // Quit or a fatal error: the instance is done with.
        if (code <= gs_error_Quit)
            return 1;
    }
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Ghostscript's font lookup keeps fontconfig's configuration until exit;
// that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so";
}
// A job past the memory ceiling gets Ghostscript's VMerror, as without the
// sanitizer, rather than the sanitizer's abort.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

#if defined(__SANITIZE_THREAD__)
// As for AddressSanitizer: past the memory ceiling Ghostscript gets no memory
// and says VMerror, rather than the sanitizer ending the worker.
extern "C" const char* __tsan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace {

// The memory ceiling counts from what the process holds at its start, so
// that a sanitizer's reserved address space does not count against it. A
// worker that reaches it leaves no core file of that size behind.
void set_memory_ceiling(uint64_t bytes) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (bytes == 0)
        return;
    uint64_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%" SCNu64, &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlimit ceiling{pages * uint64_t(::sysconf(_SC_PAGESIZE)) + bytes, RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &ceiling);
}

std::string random_word() {
    unsigned char bytes[16] = {};
    for (size_t got = 0; got < sizeof bytes;) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0)
            std::_Exit(2);
        got += size_t(n);
    }
    std::string word;
    for (unsigned char b : bytes) {
        static constexpr char hex[] = "0123456789abcdef";
        word += hex[b >> 4];
        word += hex[b & 15];
    }
    return word;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strncmp(argv[4], "-f", 2) != 0)
        return 2;
    // Ghostscript's -K counts kilobytes of what its allocators hold.
    std::string job_memory;
    for (int i = 5; i < argc; ++i) {
        if (std::strncmp(argv[i], "-m", 2) == 0)
            set_memory_ceiling(std::strtoull(argv[i] + 2, nullptr, 10));
        else if (std::strncmp(argv[i], "-j", 2) == 0)
            job_memory = "-K" + std::to_string(std::max<uint64_t>(
                                    std::strtoull(argv[i] + 2, nullptr, 10) >> 10, 1));
    }
    channel = std::atoi(argv[1]);
    arena.emplace(std::atoi(argv[2]));
    marks_file = argv[3];
    std::ofstream(marks_file, std::ios::trunc).close();
    // The job's temporary files (a PDF's copy for the PDF reader) go beside
    // the marks file, in the folder the plug-in removes with the worker, so
    // that a job ended halfway leaves none behind.
    const std::string own_folder = marks_file.substr(0, marks_file.find_last_of('/') + 1);
    if (!own_folder.empty())
        ::setenv("TMPDIR", own_folder.c_str(), 1);
    marks_marker = "%%[Tz_PageMarks " + random_word() + " ";
    stdout_scanner.emplace(marks_marker, marks_request_end);

    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return 2;
    interpreter = instance;
    gsapi_set_stdio(instance, no_input, on_stdout, on_stderr);
    gsapi_register_callout(instance, on_callout, nullptr);
    const std::string format = "-dDisplayFormat=" + std::string(argv[4] + 2);
    std::vector<const char*> args = {"gs",         "-dSAFER",          "-dNOPAUSE",   "-dQUIET",
                                     "-dNOPROMPT", "-sDEVICE=display", format.c_str()};
    if (!job_memory.empty())
        args.push_back(job_memory.c_str());
    int code = gsapi_init_with_args(instance, int(args.size()), const_cast<char**>(args.data()));
    if (code >= 0) {
        // SAFER's own lists let a job read and write the temporary folder;
        // a job gets exactly what the plug-in names instead, and what the
        // interpreter's PDF reader opens by name where the PostScript
        // interpreter finds its files by its own search: the library's and
        // the resources' folders (fonts and CMaps a PDF file does not embed)
        // and the default colour profiles, which it loads for every file.
        const std::string profiles = interpreter_answer(
            instance, "currentuserparams /ICCProfilesDir .knownget { print flush } if");
        const std::string library = interpreter_answer(
            instance, "LIBPATH { print (\\n) print } forall currentsystemparams"
                      " /GenericResourceDir .knownget { print (\\n) print } if flush");
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_READING);
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_WRITING);
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_CONTROL);
        gsapi_add_control_path(instance, GS_PERMIT_FILE_READING, marks_file.c_str());
        if (!profiles.empty() && profiles.back() == '/')
            for (const char* profile : pdf_reader_profiles)
                gsapi_add_control_path(instance, GS_PERMIT_FILE_READING,
                                       (profiles + profile).c_str());
        for (size_t at = 0, end; (end = library.find('\n', at)) != std::string::npos;
             at = end + 1) {
            std::string folder = library.substr(at, end - at);
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            if (folder.starts_with('/'))
                gsapi_add_control_path(instance, GS_PERMIT_FILE_READING, (folder + "/*").c_str());
        }
        for (int i = 5; i < argc; ++i) {
            const std::string permit = argv[i];
            if (permit.rfind("-r", 0) == 0)
                gsapi_add_control_path(instance, GS_PERMIT_FILE_READING, permit.c_str() + 2);
            else if (permit.rfind("-w", 0) == 0) {
                gsapi_add_control_path(instance, GS_PERMIT_FILE_READING, permit.c_str() + 2);
                gsapi_add_control_path(instance, GS_PERMIT_FILE_WRITING, permit.c_str() + 2);
                gsapi_add_control_path(instance, GS_PERMIT_FILE_CONTROL, permit.c_str() + 2);
            }
        }
        code = run_text(instance, job_procedures());
    }
    send_message(channel, Kind::done, encode_int(code));
    const int result = code < 0 ? 2 : serve(instance);
    gsapi_exit(instance);
    gsapi_delete_instance(instance);
    return result;
}
