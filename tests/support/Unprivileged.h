#pragma once
// Runs a check as an unprivileged user also where the suite runs as root
// (CI does), for what the superuser is never refused: reading a file without
// read permission, writing into a read-only folder. As root, the paths given
// are handed to the user "nobody" and the work runs on a thread of its own
// whose credentials alone are that user's (the raw system calls change the
// calling thread only; glibc's wrappers would change the whole process). The
// thread never gets root back and ends with the work.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace test_support {

inline void as_unprivileged_user(std::initializer_list<std::filesystem::path> owned,
                                 const std::function<void()>& work) {
    if (::geteuid() != 0) {
        work();
        return;
    }
    constexpr uid_t nobody = 65534;
    for (const std::filesystem::path& path : owned)
        ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0) << path;
    std::thread([&] {
        const bool dropped = ::syscall(SYS_setgroups, 0, nullptr) == 0 &&
                             ::syscall(SYS_setresgid, nobody, nobody, nobody) == 0 &&
                             ::syscall(SYS_setresuid, nobody, nobody, nobody) == 0;
        ASSERT_TRUE(dropped) << "the thread could not become nobody";
        ASSERT_NE(::syscall(SYS_geteuid), 0);
        work();
    }).join();
}

} // namespace test_support
