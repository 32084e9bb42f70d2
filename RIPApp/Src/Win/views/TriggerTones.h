#pragma once
// The queue window's two trigger words: the last seven characters typed in
// the window are kept, and when they spell "quintal" the window plays a
// major scale, when they spell "vembrix" a minor one: eight tones of 250 ms
// from 440 to 880 Hz, played before the key goes on to its window.
//
// The tones go to the console's speaker as the system's beep would; where
// the program may not use it, each tone is the toolkit's beep. User-interface
// thread only.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

using ToneScale = std::array<int, 8>;

inline constexpr ToneScale major_scale = {440, 494, 554, 587, 659, 740, 831, 880};
inline constexpr ToneScale minor_scale = {440, 494, 523, 587, 659, 698, 784, 880};
inline constexpr std::chrono::milliseconds tone_length{250};

class TypedKeys {
public:
    static constexpr size_t kept = 7;

    // The string starts as the first trigger word, so that a word typed
    // over it is heard only once all seven letters are new.
    TypedKeys() : keys_(L"quintal") {}

    // The scale the character completes, if any.
    std::optional<ToneScale> add(wchar_t character);
    const std::wstring& keys() const { return keys_; }

private:
    std::wstring keys_;
};

// Plays one tone of hz for length; the default is the console speaker.
using TonePlayer = std::function<void(int hz, std::chrono::milliseconds length)>;
void play_console_tone(int hz, std::chrono::milliseconds length);
void play_scale(const ToneScale& scale, const TonePlayer& player = play_console_tone);
