/*
 * Matches typed characters against two words and plays a scale tone by tone through a given
 * player.
 */
#include "Win/views/TriggerTones.h"

#include <QApplication>

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>

namespace {

// The speaker's clock: a tone of hz is this divided by hz.
constexpr int speaker_clock_hz = 1193180;

} // namespace

std::optional<ToneScale> TypedKeys::add(wchar_t character) {
    // Drops the oldest character and appends the new one: 7 + 1 - 7 = 1, so the length stays 7.
    keys_ = keys_.substr(keys_.size() + 1 - kept) + character;
    if (keys_ == L"quintal")
        return major_scale;
    if (keys_ == L"vembrix")
        return minor_scale;
    return std::nullopt;
}

void play_console_tone(int hz, std::chrono::milliseconds length) {
    const int console = ::open("/dev/console", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // hz is tested before the division; 440 gives 1193180 / 440 = 2711. The call returns at once,
    // so the tone lasts until the 0 sent after the sleep.
    if (console >= 0 && hz > 0 && ::ioctl(console, KIOCSOUND, speaker_clock_hz / hz) == 0) {
        std::this_thread::sleep_for(length);
        ::ioctl(console, KIOCSOUND, 0);
    } else {
        QApplication::beep();
        // The beep returns at once too, so this sleep keeps the scale's tempo.
        std::this_thread::sleep_for(length);
    }
    if (console >= 0)
        ::close(console);
}

void play_scale(const ToneScale& scale, const TonePlayer& player) {
    for (int hz : scale)
        player(hz, tone_length);
}
