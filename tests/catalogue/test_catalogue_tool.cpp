// cardan-catalogue as an installer runs it: create, refuse to overwrite, set and change the
// password from standard input, finish a change that was cut off, give the terminal its
// echo back after Ctrl+C at the prompt, and exit status 2 on bad input.
#include "catalogue/catalogue.h"
#include "catalogue/database.h"
#include "catalogue/paths.h"
#include "catalogue/schema.h"
#include "catalogue/settings.h"
#include "catalogue_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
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

// The tool's exit status and everything it printed, with `input` on standard input.
struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun runToolCapturing(const std::string& arguments, const std::string& input) {
    const std::string command =
        "printf '%s' '" + input + "' | '" CARDAN_CATALOGUE_TOOL "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy into a file: encrypted with the installation's password beside it, else with a new
// one read as `password` reads it and recorded there; unencrypted only on request.
TEST(CatalogueToolCopy, AFileTargetIsAlwaysEncrypted) {
    ProgramDir source;
    ASSERT_TRUE(writeDatabasePassword(source.path(), "пароль-источника").ok());
    {
        ASSERT_TRUE(createCatalogue(source.path()).ok());
        Catalogue catalogue(source.path());
        ASSERT_TRUE(catalogue.connect().ok());
        cardan::fixtures::addRows(catalogue[DatasetId::Query_Most], "Obozn_most", {"Мост"});
    }
    struct Case {
        const char* name;
        std::optional<std::string> installationPassword; // in the target's database.ini
        bool plainCatalogueThere;                        // an empty one without a password
        const char* options;
        const char* input;
        int status;
        std::optional<std::string> opensWith; // none: no file is left
        std::string recorded;                 // the password in database.ini afterwards
        const char* mentions;
    };
    const Case cases[] = {
        {"a new password from standard input", std::nullopt, false, "", "новый\n", 0, "новый",
         "новый", "Пароль копии записан в"},
        {"the installation's password", "пароль-цели", false, "", "", 0, "пароль-цели",
         "пароль-цели", "Каталог скопирован и проверен."},
        {"an empty line", std::nullopt, false, "", "\n", 2, std::nullopt, "", "--no-encryption"},
        {"nothing typed", std::nullopt, false, "", "", 2, std::nullopt, "", "Пароль не введён"},
        {"unencrypted on request", std::nullopt, false, " --no-encryption", "", 0, "", "",
         "Внимание: копия записана без шифрования"},
        {"an unencrypted empty catalogue", std::nullopt, true, "", "новый\n", 1, "", "",
         "не зашифрован"},
        {"an unencrypted empty catalogue on request", std::nullopt, true, " --no-encryption", "", 0,
         "", "", "Внимание: копия записана без шифрования"},
    };
    for (const Case& c : cases) {
        ProgramDir target;
        std::filesystem::create_directories(target / "Data");
        if (c.installationPassword) {
            ASSERT_TRUE(writeDatabasePassword(target.path(), *c.installationPassword).ok());
        }
        if (c.plainCatalogueThere) {
            ASSERT_TRUE(createCatalogue(target.path()).ok());
        }
        const std::filesystem::path file = databasePath(target.path());
        const ToolRun run = runToolCapturing("copy '" + databasePath(source.path()).string() +
                                                 "' '" + file.string() + "'" + c.options,
                                             c.input);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.name << ": " << run.output;
        InstallationSettings settings;
        ASSERT_TRUE(readSettings(target.path(), settings).ok()) << c.name;
        EXPECT_EQ(settings.databasePassword, c.recorded) << c.name;
        if (!c.opensWith) {
            EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
            continue;
        }
        Database copy;
        ASSERT_TRUE(copy.open(file, *c.opensWith).ok()) << c.name;
        std::vector<Row> rows;
        ASSERT_TRUE(copy.readTable(*findTable("Tab_Most"), rows).ok()) << c.name;
        EXPECT_EQ(rows.size(), c.status == 0 ? 1u : 0u) << c.name;
        if (!c.opensWith->empty()) {
            EXPECT_FALSE(Database().open(file, "").ok()) << c.name << ": readable without a key";
            struct stat info {};
            ASSERT_EQ(::stat(settingsPath(target.path()).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
        }
    }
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
