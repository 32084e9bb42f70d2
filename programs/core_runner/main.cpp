// core_runner: starts the server's core as far as it is built and stops it
// again, then prints the system log lines of the run. With --wait it keeps the
// core running until it is interrupted (Ctrl-C) or terminated.

#include "ConsoleLanguageUi.h"
#include "ConsoleWindow.h"
#include "SystemLogPrinter.h"

#include "Win/platform/WinVEKLinkerImp.h"
#include "core/CoreObjects.h"
#include "core/CoreStartUp.h"
#include "core/HalvionPrefs.h"
#include "core/SchedulerLink.h"
#include "core/ServerStart.h"
#include "engine/Scheduler.h"
#include "rip/hvf/BuiltinInputTypes.h"
#include "foundation/HvObject.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/SystemLog.h"
#include "foundation/WinMessageQueueDest.h"
#include "foundation/osl_exception.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/JobInputParts.h"
#include "platform/Unicode.h"
#include "printers/PrinterParts.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

// The server's one preferences object, from program start to exit.
HalvionPrefs prefs;

void print_error(const std::wstring& text) { std::cerr << platform::to_utf8(text) << '\n'; }

// Runs the main view's engine timer until Ctrl-C or a termination: the
// Scheduler gets a tickle 5000 ms after start-up and every 1000 ms after that,
// and the first one also starts the input methods.
void run_engine_timer() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::cout << "The core runs; Ctrl-C stops it." << std::endl;
    timespec wait{5, 0};
    bool first = true;
    for (;;) {
        if (sigtimedwait(&signals, nullptr, &wait) >= 0)
            return; // the signal came
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return;
        post_to_scheduler(new TickleMessage());
        if (first)
            if (InputList* inputs = get_the_input_list())
                inputs->start_all();
        first = false;
        wait = {1, 0};
    }
}

// What the main view does on its start-up message: run the core's start-up
// and report a failure.
bool start_core(ConsoleWindow& window) {
    auto* destination = new HvObject<WinMessageQueueDest>();
    destination->set_target(window.handle(), platform::WM_USER + 1);
    InterfacePtr<IMessageDest> holder(destination, false);
    try {
        core_start_up(holder);
        return true;
    } catch (const osl_sys_error& e) {
        const std::wstring text = L"System error during initialization:\r\n" + e.what();
        log_error_line(text);
        print_error(text);
    } catch (const osl_exception& e) {
        const std::wstring text =
            L"System initialization failed.  The exception message was: \r\n" + e.what();
        log_error_line(text);
        print_error(text);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const bool wait = argc > 1 && std::strcmp(argv[1], "--wait") == 0;
    ConsoleLanguageUi ui;
    ServerStart start(ui);
    try {
        start.begin();
    } catch (const osl_exception& e) {
        print_error(e.what());
        return 1;
    }

    // The parts built so far in place of their stand-ins.
    install_converter_parts(core_parts());
    install_engine_parts(core_parts());
    install_job_input_parts(core_parts());
    install_builtin_input_types(core_parts());
    install_printer_parts(core_parts());
    install_vek_engine();

    const SystemLogPrinter printer(prefs.get_system_log_file());
    bool started = false;
    {
        ConsoleWindow window;
        started = start_core(window);
        if (started && wait)
            run_engine_timer();
        core_shut_down();
    }
    start.end();
    printer.print_new_lines();
    return started ? 0 : 1;
}
