// A colour engine for the tests of the engine link: it computes nothing and
// writes every call it gets into a journal, one line a call, which the tests
// read through fakeVekJournal. fakeVekScript sets what the next link
// creations do.
//
// Journal lines:
//   vekSet<Name> <value>            an int setting (paths as UTF-8)
//   vekSavePreferences
//   vekLinkCreate <names joined by |> count=<n> intents=<n> intent=<i> tag=<t>
//   callback <total> <done> <tag> -> <answer>
//   stopped                         a creation scripted to report until told to
//                                   stop was told to stop
//   made <id> | none                what the creation answered
//   vekLinkDelete <id>
//   vekLinkTransformColors <id> <source format> <destination format> <count> tag=<t>
//
// Built without vekSavePreferences as the incomplete engine.
#include "colour/engine/VEKEngineApi.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

struct VekLink {
    int id;
};

namespace {

// Never destroyed: a stage thread the server does not join may still free its
// link through the engine while the process exits.
std::mutex& lock = *new std::mutex;
std::string& journal = *new std::string;
std::string& journal_copy = *new std::string;
int links_made = 0;
// What the next link creation does: make a link or not, and how many
// progress callbacks it makes first; a negative count reports (unjournaled)
// until the callback answers stop, and then makes no link.
bool next_makes_link = true;
int next_progress_calls = 0;
// Set once a creation that reports until told to stop has begun.
bool computing = false;
std::condition_variable computing_changed;

void note(const std::string& line) {
    std::lock_guard guard(lock);
    journal += line + '\n';
}

std::string narrow(const wchar_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += *text < 0x80 ? char(*text) : '?';
    return out;
}

} // namespace

FAKE_EXPORT const char* fakeVekJournal() {
    std::lock_guard guard(lock);
    journal_copy = journal;
    return journal_copy.c_str();
}

FAKE_EXPORT void fakeVekClearJournal() {
    std::lock_guard guard(lock);
    journal.clear();
}

// Waits until a creation that reports until told to stop has begun; 0 when
// none began within the time.
FAKE_EXPORT int fakeVekWaitUntilComputing(int limit_ms) {
    std::unique_lock guard(lock);
    return computing_changed.wait_for(guard, std::chrono::milliseconds(limit_ms),
                                      [] { return computing; })
               ? 1
               : 0;
}

FAKE_EXPORT void fakeVekScript(int makes_link, int progress_calls) {
    std::lock_guard guard(lock);
    next_makes_link = makes_link != 0;
    next_progress_calls = progress_calls;
}

FAKE_EXPORT VekLinkHandle vekLinkCreate(const char* const* profiles, int count, const int* intents,
                                        int intent_count, VekProgressCallback callback, int tag) {
    std::string names;
    for (int i = 0; i < count; ++i)
        names += (i ? "|" : "") + std::string(profiles[i] != nullptr ? profiles[i] : "(null)");
    note("vekLinkCreate " + names + " count=" + std::to_string(count) +
         " intents=" + std::to_string(intent_count) + " intent=" +
         std::to_string(intent_count > 0 ? intents[0] : -99) + " tag=" + std::to_string(tag));
    bool makes;
    int calls;
    {
        std::lock_guard guard(lock);
        makes = next_makes_link;
        calls = next_progress_calls;
    }
    if (calls < 0) {
        {
            std::lock_guard guard(lock);
            computing = true;
        }
        computing_changed.notify_all();
        // Bounded, so that a stop that never comes fails the test, not the run.
        for (int i = 1; i < 100000000; ++i)
            if (callback(0, i, tag) == 0) {
                note("stopped");
                break;
            }
        note("none");
        return nullptr;
    }
    for (int i = 1; i <= calls; ++i) {
        const int answer = callback(calls, i, tag);
        note("callback " + std::to_string(calls) + " " + std::to_string(i) + " " +
             std::to_string(tag) + " -> " + std::to_string(answer));
    }
    if (!makes) {
        note("none");
        return nullptr;
    }
    auto* link = new VekLink{0};
    {
        std::lock_guard guard(lock);
        link->id = ++links_made;
    }
    note("made " + std::to_string(link->id));
    return link;
}

FAKE_EXPORT int vekLinkTransformColors(VekLinkHandle link, const void*, int source_format, void*,
                                       int destination_format, int count,
                                       VekProgressCallback callback, int tag) {
    note("vekLinkTransformColors " + std::to_string(link != nullptr ? link->id : 0) + " " +
         std::to_string(source_format) + " " + std::to_string(destination_format) + " " +
         std::to_string(count) + " tag=" + std::to_string(tag));
    const int answer = callback(count, count, tag);
    note("callback " + std::to_string(count) + " " + std::to_string(count) + " " +
         std::to_string(tag) + " -> " + std::to_string(answer));
    return link != nullptr && answer != 0;
}

FAKE_EXPORT void vekLinkDelete(VekLinkHandle link) {
    note("vekLinkDelete " + std::to_string(link != nullptr ? link->id : 0));
    delete link;
}

#define FAKE_SETTER(name)                                                                          \
    FAKE_EXPORT void name(int value) {                                                             \
        note(#name " " + std::to_string(value));                                                   \
    }

FAKE_SETTER(vekSetLogErrorsOnly)
FAKE_SETTER(vekSetMaxCacheMegSize)
FAKE_SETTER(vekSetRecentUseMultiplier)
FAKE_SETTER(vekSetLaunchCPonCMMerror)
FAKE_SETTER(vekSetDisplayCMMProgressBar)
FAKE_SETTER(vekSetTotalInkLimit)
FAKE_SETTER(vekSetBlackInkLimit)
FAKE_SETTER(vekSetTotalInkOnset)
FAKE_SETTER(vekSetRetainIntegrity)
FAKE_SETTER(vekSetBlackAsBlackOnly)
FAKE_SETTER(vekSetBlackGenerationGCRMode)
FAKE_SETTER(vekSetBlackGenerationChoice)
FAKE_SETTER(vekSetCustomGCRSliderLimit)
FAKE_SETTER(vekSetRenderingIntentsChoice)
FAKE_SETTER(vekSetLanguage)

FAKE_EXPORT void vekSetCachePath(const wchar_t* folder) {
    note("vekSetCachePath " + narrow(folder));
}
FAKE_EXPORT void vekSetCacheHistoryPath(const wchar_t* folder) {
    note("vekSetCacheHistoryPath " + narrow(folder));
}

#ifndef FAKE_VEK_INCOMPLETE
FAKE_EXPORT void vekSavePreferences() {
    note("vekSavePreferences");
}
#endif
