// The worker process of the interpreter plug-in: one Ghostscript instance
// with its display device, driven by the plug-in over a socket (see
// WorkerProtocol.h). Running the interpreter in a process of its own lets
// the plug-in halt a job that never ends by ending the process, and keeps a
// fault of the interpreter out of the server.
//
// Usage: PostScriptWorker <socket fd> <raster fd> <marks file>
//                         -f<display format>
//                         [-r<path readable> | -w<path writable>]...
// The raster of each page is drawn into the raster file, which the plug-in
// maps too; the page-marks PostScript of each page goes through the marks
// file, the only way to run text on a page from inside the interpreter.

#include "RasterArena.h"
#include "WorkerProtocol.h"

#include <cstddef>
#include <ghostscript/gdevdsp.h>
#include <ghostscript/iapi.h>
#include <ghostscript/ierrors.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <optional>
#include <unistd.h>

using namespace gs_worker;

namespace {

int channel = -1;
std::string marks_file;

struct DisplayState {
    int width = 0, height = 0, raster = 0;
    unsigned format = 0;
    unsigned char* image = nullptr;
} display;

constexpr char marks_marker[] = "%%[Tz_PageMarks]%%";

[[noreturn]] void lost_plugin() { std::_Exit(3); }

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

void* raster_alloc(void*, void*, size_t size) { return arena->allocate(size); }

int raster_free(void*, void*, void* memory) {
    arena->free(memory);
    return 0;
}

int on_open(void*, void*) { return 0; }
int on_preclose(void*, void*) { return 0; }
int on_close(void*, void*) { return 0; }
int on_presize(void*, void*, int, int, int, unsigned) { return 0; }
int on_size(void*, void*, int width, int height, int raster, unsigned format, unsigned char* image) {
    display = {width, height, raster, format, image};
    return 0;
}
int on_sync(void*, void*) { return 0; }
int on_update(void*, void*, int, int, int, int) { return 0; }

int on_page(void*, void*, int, int) {
    PageNotice notice;
    notice.width = display.width;
    notice.height = display.height;
    notice.stride = display.raster;
    notice.channels = (display.format & unsigned(DISPLAY_COLORS_CMYK)) != 0 ? 4 : 1;
    notice.planar = (display.format & unsigned(DISPLAY_PLANAR)) != 0 ? 1 : 0;
    notice.plane_bytes = uint64_t(display.raster) * uint64_t(display.height);
    notice.offset = arena->offset_of(display.image).value_or(0);
    send_message(channel, Kind::page, {reinterpret_cast<const char*>(&notice), sizeof notice});
    await(Kind::page_taken);
    return 0;
}

display_callback callbacks = {
    sizeof(display_callback), DISPLAY_VERSION_MAJOR, DISPLAY_VERSION_MINOR,
    on_open, on_preclose, on_close, on_presize, on_size, on_sync, on_page, on_update,
    raster_alloc, raster_free, nullptr, nullptr, nullptr};

int on_callout(void*, void*, const char* device, int id, int, void* data) {
    if (device == nullptr || std::strcmp(device, "display") != 0 || id != DISPLAY_CALLOUT_GET_CALLBACK)
        return -1;
    auto* answer = static_cast<gs_display_get_callback_t*>(data);
    answer->callback = &callbacks;
    answer->caller_handle = nullptr;
    return 0;
}

int no_input(void*, char*, int) { return 0; }

// The marks request is printed by the page's end procedure; the host's
// answer is left in the marks file, which the procedure runs next.
int on_stdout(void*, const char* text, int length) {
    std::string_view rest(text, size_t(length));
    for (size_t at; (at = rest.find(marks_marker)) != std::string_view::npos;) {
        if (at > 0)
            send_message(channel, Kind::text, rest.substr(0, at));
        send_message(channel, Kind::marks_wanted);
        const Message marks = await(Kind::marks);
        std::ofstream(marks_file, std::ios::binary | std::ios::trunc) << marks.payload;
        rest.remove_prefix(at + sizeof marks_marker - 1);
    }
    if (!rest.empty())
        send_message(channel, Kind::text, rest);
    return length;
}

int on_stderr(void*, const char* text, int length) {
    send_message(channel, Kind::log, {text, size_t(length)});
    return length;
}

std::string ps_string(const std::string& text) {
    std::string out = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ')';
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
           "/Tz_RunPiece { { currentfile cvx exec } stopped { Tz_ReportError currentfile flushfile } if"
           " flush } bind def\n"
           "/Tz_EndJob { clear cleardictstack { Tz_JobSave restore } stopped { clear } if } bind def\n"
           "/Tz_PageMarks { gsave initgraphics { (" +
           std::string(marks_marker) + ") print flush " + ps_string(marks_file) +
           " run } stopped { Tz_ReportError } if grestore } bind def\n"
           "/Tz_EndPage { exch pop dup 2 ne { Tz_PageMarks } if 2 ne } bind def\n";
}

int run_text(void* instance, const std::string& text) {
    int exit_code = 0;
    return gsapi_run_string_with_length(instance, text.data(), unsigned(text.size()), 0, &exit_code);
}

// The job's stream takes at most 64 KiB at a time.
int continue_job(void* instance, const std::string& text) {
    int code = 0, exit_code = 0;
    for (size_t at = 0; at < text.size(); at += 65535) {
        const size_t piece = std::min<size_t>(65535, text.size() - at);
        code = gsapi_run_string_continue(instance, text.data() + at, unsigned(piece), 0, &exit_code);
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
        switch (request->kind) {
        case Kind::run:
            code = run_text(instance, request->payload);
            break;
        case Kind::begin_job:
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
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }
#endif

#if defined(__SANITIZE_THREAD__)
// Ghostscript is not built with ThreadSanitizer; the order of its own locks
// is its own.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libgs.so.10"; }
#endif

int main(int argc, char** argv) {
    if (argc < 5 || std::strncmp(argv[4], "-f", 2) != 0)
        return 2;
    channel = std::atoi(argv[1]);
    arena.emplace(std::atoi(argv[2]));
    marks_file = argv[3];
    std::ofstream(marks_file, std::ios::trunc).close();

    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0)
        return 2;
    gsapi_set_stdio(instance, no_input, on_stdout, on_stderr);
    gsapi_register_callout(instance, on_callout, nullptr);
    const std::string format = "-dDisplayFormat=" + std::string(argv[4] + 2);
    std::vector<const char*> args = {"gs", "-dSAFER", "-dNOPAUSE", "-dQUIET", "-dNOPROMPT",
                                     "-sDEVICE=display", format.c_str()};
    int code = gsapi_init_with_args(instance, int(args.size()), const_cast<char**>(args.data()));
    if (code >= 0) {
        // SAFER's own lists let a job read and write the temporary folder;
        // a job gets exactly what the plug-in names instead.
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_READING);
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_WRITING);
        gsapi_purge_control_paths(instance, GS_PERMIT_FILE_CONTROL);
        gsapi_add_control_path(instance, GS_PERMIT_FILE_READING, marks_file.c_str());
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
