// cardan-catalogue as an installer runs it: create, refuse to overwrite, set and change the
// password from standard input, finish a change that was cut off, give the terminal its
// echo back after Ctrl+C at the prompt, and exit status 2 on bad input.
#include "catalogue/catalogue.h"
#include "catalogue/paths.h"
#include "catalogue/settings.h"
#include "catalogue_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace cardan::catalogue;
using cardan::fixtures::ProgramDir;

namespace {

// Runs the tool with `input` on standard input; returns its exit status.
int runTool(const std::string& arguments, const std::string& input = "") {
    const std::string command = "printf '%s' '" + input + "' | '" CARDAN_CATALOGUE_TOOL "' " +
                                arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string dirOption(const ProgramDir& dir) {
    return "--program-dir '" + dir.path().string() + "'";
}

TEST(CatalogueTool, CreatesOnceAndRefusesToOverwrite) {
    ProgramDir dir;
    ASSERT_EQ(runTool("create " + dirOption(dir)), 0);
    {
        Catalogue catalogue(dir.path());
        ASSERT_TRUE(catalogue.connect().ok());
        cardan::fixtures::addRows(catalogue[DatasetId::Query_Most], "Obozn_most", {"Мост"});
    }
    EXPECT_EQ(runTool("create " + dirOption(dir)), 2);
    Catalogue catalogue(dir.path());
    ASSERT_TRUE(catalogue.connect().ok());
    EXPECT_EQ(catalogue[DatasetId::Query_Most].recordCount(), 1);
}

TEST(CatalogueTool, SetsAndChangesThePasswordReadFromStandardInput) {
    ProgramDir dir;
    ASSERT_EQ(runTool("create " + dirOption(dir)), 0);
    ASSERT_EQ(runTool("password " + dirOption(dir), "первый\n"), 0);
    ASSERT_EQ(runTool("password " + dirOption(dir), "второй\n"), 0);

    struct stat info {};
    ASSERT_EQ(::stat(settingsPath(dir.path()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    InstallationSettings settings;
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, "второй");
    Database db;
    EXPECT_FALSE(db.open(databasePath(dir.path()), "первый").ok());
    EXPECT_TRUE(db.open(databasePath(dir.path()), "второй").ok());
}

TEST(CatalogueTool, FinishesAPasswordChangeThatWasCutOffBeforeTheRename) {
    ProgramDir dir;
    ASSERT_EQ(runTool("create " + dirOption(dir)), 0);
    // The copy with the new password is made and the password recorded; the rename is not.
    {
        Database source;
        ASSERT_TRUE(source.open(databasePath(dir.path()), "").ok());
        ASSERT_TRUE(source.exportCopy(dir / "Data/DB_Cal_KardVal.db.new", "новый").ok());
    }
    ASSERT_TRUE(writeDatabasePassword(dir.path(), "новый").ok());
    ASSERT_FALSE(Catalogue(dir.path()).connect().ok());

    // The next run finishes it and changes nothing else: the password typed is not taken.
    ASSERT_EQ(runTool("password " + dirOption(dir), "другой\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "Data/DB_Cal_KardVal.db.new"));
    InstallationSettings settings;
    ASSERT_TRUE(readSettings(dir.path(), settings).ok());
    EXPECT_EQ(settings.databasePassword, "новый");
    EXPECT_TRUE(Catalogue(dir.path()).connect().ok());
}

// The tool's password prompt on a terminal of its own, cut short with Ctrl+C.
TEST(CatalogueTool, CtrlCAtThePasswordPromptLeavesTheTerminalEchoing) {
    ProgramDir dir;
    ASSERT_EQ(runTool("create " + dirOption(dir)), 0);
    int terminal = -1, toolSide = -1;
    ASSERT_EQ(::openpty(&terminal, &toolSide, nullptr, nullptr, nullptr), 0);
    auto echoing = [&] {
        termios mode{};
        ::tcgetattr(toolSide, &mode);
        return (mode.c_lflag & ECHO) != 0;
    };
    ASSERT_TRUE(echoing());

    const std::string programDir = dir.path().string();
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        // The terminal becomes the tool's own, so that Ctrl+C on it reaches the tool.
        ::setsid();
        ::ioctl(toolSide, TIOCSCTTY, 0);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(toolSide, fd);
        ::close(terminal);
        ::execl(CARDAN_CATALOGUE_TOOL, CARDAN_CATALOGUE_TOOL, "password", "--program-dir",
                programDir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until the prompt has switched the echo off, then press Ctrl+C.
    for (int i = 0; i < 500 && echoing(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(echoing()) << "the prompt never hid the input";
    ASSERT_EQ(::write(terminal, "\x03", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(echoing());
    ::close(terminal);
    ::close(toolSide);
}

TEST(CatalogueTool, BadInputEndsWithStatus2) {
    ProgramDir dir;
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("frobnicate " + dirOption(dir)), 2);
    EXPECT_EQ(runTool("create --program-dir"), 2);
    EXPECT_EQ(runTool("create --password secret " + dirOption(dir)), 2);
    EXPECT_EQ(runTool("password " + dirOption(dir), "x\n"), 2); // no catalogue yet
    EXPECT_FALSE(std::filesystem::exists(databasePath(dir.path())));
    ASSERT_EQ(runTool("create " + dirOption(dir)), 0);
    EXPECT_EQ(runTool("password " + dirOption(dir), ""), 2); // nothing typed at all
}

} // namespace
