// The signature line's user name: an account the system knows by uid gives its entry's
// name; one it does not (a container's numeric user) gives the login name, however long.
#include "supplementary/report/critical_speed_report.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cardan {
namespace {

// What operatingSystemUserName() says in a child running as `uid` with USER set to `user`.
std::string nameSeenBy(uid_t uid, const std::string& user, int& exitStatus) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setenv("USER", user.c_str(), 1);
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const std::string name = report::operatingSystemUserName();
        const bool sent =
            ::write(fds[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    std::string name;
    char chunk[256];
    ssize_t n;
    while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
        name.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return name;
}

TEST(OperatingSystemUserName, AccountWithoutEntryGivesTheLoginNameWhole) {
    constexpr uid_t kUnknownUid = 54321;
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator can run a child as another account";
    if (::getpwuid(kUnknownUid))
        GTEST_SKIP() << "uid " << kUnknownUid << " has an entry on this system";

    // Longer than the fifteen characters some systems' name buffers hold.
    const std::string longName = "инженер-конструктор отдела карданных передач";
    int status = -1;
    EXPECT_EQ(nameSeenBy(kUnknownUid, longName, status), longName);
    EXPECT_EQ(status, 0);
}

TEST(OperatingSystemUserName, KnownAccountGivesItsEntryNotTheEnvironment) {
    const passwd* entry = ::getpwuid(::geteuid());
    if (!entry)
        GTEST_SKIP() << "this account has no entry";
    const std::string expected = entry->pw_name;
    int status = -1;
    // USER can be set to anything by whoever starts the program.
    EXPECT_EQ(nameSeenBy(::geteuid(), "someone-else", status), expected);
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace cardan
