#include "rip/StdPSTextOut.h"

#include "foundation/HvObject.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr std::string_view error_prefix = "%%[ Error:";
constexpr std::string_view interrupt_prefix = "%%[ Error: interrupt";
constexpr std::string_view report_end = "]%%";

std::string_view as_view(const char* text, int32_t length) {
    return text != nullptr && length > 0 ? std::string_view(text, static_cast<size_t>(length))
                                         : std::string_view();
}

// "%%[ Error: <report> ]%%" without its frame; the interpreter ends the
// frame with one more character (its line feed).
std::string error_report(std::string_view text) {
    std::string_view report = text.substr(error_prefix.size());
    if (report.size() >= 4 && report.substr(report.size() - 4, report_end.size()) == report_end)
        report.remove_suffix(4);
    const size_t first = report.find_first_not_of(" ;");
    return std::string(first == std::string_view::npos ? std::string_view() : report.substr(first));
}

void write_out(FileRef* log, const std::string& bytes) {
    if (log != nullptr) {
        try {
            if (log->write(bytes.data(), static_cast<uint32_t>(bytes.size())))
                return;
        } catch (...) {
            // A log that cannot take the text hands it to standard output.
        }
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

} // namespace

void write_ps_log_text(FileRef* log, std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    write_out(log, bytes);
}

StdPSTextOut::StdPSTextOut(std::unique_ptr<FileRef> output_log, std::unique_ptr<FileRef> error_log)
    : output_log_(std::move(output_log)), error_log_(std::move(error_log)) {}

StdPSTextOut::~StdPSTextOut() = default;

void* StdPSTextOut::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSTextOut::interface_name))
        return static_cast<IHvPSTextOut*>(this);
    return nullptr;
}

void StdPSTextOut::WriteText(const char* text, int32_t length) {
    const std::string_view view = as_view(text, length);
    if (error_handler_ != nullptr) {
        if (view.size() > interrupt_prefix.size() && view.starts_with(interrupt_prefix))
            error_handler_->OnInterrupt();
        else if (view.size() > error_prefix.size() && view.starts_with(error_prefix))
            error_handler_->OnError(error_report(view));
    }
    write_ps_log_text(output_log_.get(), view);
}

void StdPSTextOut::WriteLog(const char* text, int32_t length) {
    write_ps_log_text(error_log_.get(), as_view(text, length));
}
