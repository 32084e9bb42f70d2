/*
 * Appends timestamped lines to a folder's journal, opening and closing the file for each line so
 * that no descriptor is kept between calls.
 */
#include "PressJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>

namespace virtual_press {

std::string journal_path(const std::string& folder) {
    return folder + "/journal.txt";
}

void journal(const std::string& folder, const std::string& call) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    // When the time cannot be converted the stamp stays empty and the line is still written.
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const std::string line = std::string(stamp) + "\t" + call + "\n";
    const int fd =
        ::open(journal_path(folder).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

} // namespace virtual_press
