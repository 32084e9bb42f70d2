#pragma once
// The private channel between the server and the calibration program it
// starts, in place of the registered window message and its global atoms.
//
// The server makes a pair of connected sockets (SOCK_SEQPACKET, one record
// per message) and gives one end to the program it starts as descriptor 3,
// and to nobody else. The program sends records of a 32-bit code in the
// machine's byte order followed by a text in UTF-8: code 1 the calibration
// has started, 98 a system-log line as an error, 99 one as information (the
// text, at most 255 characters), any other code it has finished. The
// server's end asks the kernel for each record's sender (SO_PASSCRED), so a
// record that comes from another process than the one started (a child of
// the program that kept the descriptor) is told apart and dropped.
//
// Any thread; each end is one thread's.

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace calibration_channel {

inline constexpr int program_descriptor = 3;
inline constexpr uint32_t started = 1;
inline constexpr uint32_t finished = 2;
inline constexpr uint32_t log_error = 98;
inline constexpr uint32_t log_info = 99;
inline constexpr size_t max_text = 255;

// The server's end (non-blocking, close-on-exec) and the program's; false
// with both -1 when the pair cannot be made.
bool make_pair(int& server_end, int& program_end);

// Sends one record; a text over max_text characters is cut to it. False
// when the record could not be sent whole.
bool send(int descriptor, uint32_t code, const std::wstring& text = {});

enum class Received { record, none_yet, closed };
// Takes the next record from the server's end without waiting: its code,
// its text (empty when it holds none or none that decodes, cut to
// max_text) and the sending process.
Received receive(int descriptor, uint32_t& code, std::wstring& text, pid_t& sender);

} // namespace calibration_channel
