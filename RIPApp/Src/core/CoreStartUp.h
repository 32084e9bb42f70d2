#pragma once
// Bringing the server's core up and down.
//
// core_start_up creates, in a fixed order, every process-wide object of the
// core (CoreObjects.h) with the parts assembled around it (CoreParts.h) and
// connects the user interface's destination to them as a listener. A failure
// throws and leaves what was created in place; core_shut_down then takes down
// whatever exists, lists losing their listeners before they are saved, input
// methods closed before the Scheduler stops, and plug-in objects released
// before their libraries are unloaded. Message boxes that plug-in threads
// still wait for are answered with their defaults first
// (forget_user_interface).
//
// Both run on the user-interface thread, core_start_up once, core_shut_down
// once after it (also after a failed start-up). The preferences object must
// exist.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"

#include <chrono>

// Throws osl_runtime_error with the catalogue text of the failed step (192 to
// 198, 498); other failures of a step pass through unchanged.
void core_start_up(InterfacePtr<IMessageDest> destination);
// Raises nothing.
void core_shut_down();
// Whether the last start-up found neither a printer list nor an input list
// file: a program folder that nobody has set up yet.
bool core_found_no_lists();
// Whether the last shut-down left a thread running that it could not stop
// (a Scheduler past its time-out, or a pipeline's or stage's thread that
// did not end within the thread end limit after it), which may still use the core's objects
// and the preferences: the program must then end without running its static
// destructors (std::_Exit), never by returning from main.
bool core_left_threads_running();
// How long shut-down waits for the threads still running once the
// Scheduler has stopped; tests shorten it, zero restores 60000 ms.
void set_thread_end_limit(std::chrono::milliseconds limit);
