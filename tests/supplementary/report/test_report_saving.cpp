// Saving the report whole or not at all: a refused folder, a disk that fills up midway and
// a bad picture each give a Russian message naming the file and leave the folder as it was,
// an existing report included.
#include "supplementary/report/critical_speed_report.h"
#include "temp_dir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace cardan {
namespace {

namespace fs = std::filesystem;

// The eight signature bytes, built with an explicit length; pictures that start with them get past
// the signature check, so the size checks can be reached.
const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Every text of the report is filled with fixed values. The picture is only the signature plus
// 4000 filler bytes, which is enough because of the rule stated below.
report::CriticalSpeedReport sampleTab() {
    report::CriticalSpeedReport r;
    r.vehicleModel = "МАЗ-103";
    r.engineSpeed = "2600,0";
    r.gearRatio = "1,0";
    r.outsideDiameter = "8,00";
    r.insideDiameter = "7,0";
    r.length = "150,0";
    r.outputShaftSpeed = "2600,0";
    r.criticalSpeed = "5598,5";
    r.percentCaption = "об/мин; это 46,4 % от  n кр вала.";
    r.userName = "engineer";
    r.dateText = "16.12.2026";
    // Only the signature is looked at before the bytes are embedded.
    r.schemePng = kPngSignature + std::string(4000, 'x');
    return r;
}

// The error_code overload makes a missing or unreadable folder give an empty set instead of
// throwing. A case whose parent folder does not exist then compares empty with empty.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// Tries to create and then remove a probe file. This tells whether write permission is enforced
// here; it is not enforced when running as the administrator.
bool canCreateFileIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream out(probe);
    const bool created = out.good();
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return created;
}

// ASSERT_TRUE leaves only this helper on failure. The message must hold the target path inside «»
// and the reason fragment given by the case.
void expectRefusal(const Outcome& error, const fs::path& target, const std::string& reason) {
    ASSERT_TRUE(error.isFailed()) << "a failed save reported as done";
    EXPECT_NE(error.message.find("«" + target.string() + "»"), std::string::npos)
        << "the message does not name the file: " << error.message;
    EXPECT_NE(error.message.find(reason), std::string::npos) << error.message;
}

TEST(CriticalSpeedReportSaving, NewFileWrittenAndOldReportReplacedWithNothingLeftBeside) {
    fixtures::TempDir dir;
    const fs::path target = dir / "Критической частоты карданной передачи.docx";
    ASSERT_TRUE(report::writeCriticalSpeedReport(sampleTab(), target.string()).isDone());
    const std::string first = fixtures::readFile(target);
    // "PK" is the start of a zip archive, which a .docx is.
    EXPECT_EQ(first.substr(0, 2), "PK");

    auto changed = sampleTab();
    changed.vehicleModel = "НефАЗ-5299";
    ASSERT_TRUE(report::writeCriticalSpeedReport(changed, target.string()).isDone());
    EXPECT_NE(fixtures::readFile(target), first);
    // Only the target is left in the folder after the second save, so nothing written on the way
    // stays beside it.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{target.filename().string()});
}

TEST(CriticalSpeedReportSaving, LinkToAReportSavedThroughAndKept) {
    fixtures::TempDir dir;
    fs::create_directories(dir / "archive");
    const fs::path real = dir / "archive" / "отчёт.docx";
    const fs::path link = dir / "последний отчёт.docx";
    fixtures::writeFile(real, "old");
    // The save goes to the link's path, and the file it points to lives in another folder.
    fs::create_symlink(real, link);

    ASSERT_TRUE(report::writeCriticalSpeedReport(sampleTab(), link.string()).isDone());
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(fixtures::readFile(real).substr(0, 2), "PK");
    // The archive folder holds only the real file afterwards, so nothing else was left there by
    // the save.
    EXPECT_EQ(namesIn(dir / "archive"), std::set<std::string>{"отчёт.docx"});
}

TEST(CriticalSpeedReportSaving, RefusedTargetsLeaveTheFolderAsItWas) {
    fixtures::TempDir dir;
    fixtures::writeFile(dir / "plain-file", "not a folder");
    fs::create_directories(dir / "taken" / "inside");
    fs::create_directories(dir / "locked");
    // Read and enter only: creating entries in this folder is refused unless permissions are not
    // enforced.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    struct Case {
        const char* what;
        fs::path target;
        std::string reason;
    };
    std::vector<Case> cases{
        {"folder that does not exist", dir / "нет такой" / "отчёт.docx", "не найдена"},
        {"path through a file", dir / "plain-file" / "отчёт.docx", "не найдена"},
        {"a folder under the name", dir / "taken", "находится папка"},
        // The kernel's own folder refuses new files even to the administrator.
        {"system folder", "/sys/отчёт.docx", "нет прав на запись"},
    };
    // The locked case is added only where the probe cannot be created. Under the administrator the
    // folder would accept the file, and the refusal would not happen.
    if (!canCreateFileIn(dir / "locked"))
        cases.push_back({"folder without write permission", dir / "locked" / "отчёт.docx",
                         "нет прав на запись"});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The listing is taken before each save. For "a folder under the name" the parent is the
        // test folder itself, so its subfolder must survive unchanged.
        const auto before = namesIn(c.target.parent_path());
        expectRefusal(report::writeCriticalSpeedReport(sampleTab(), c.target.string()), c.target,
                      c.reason);
        EXPECT_EQ(namesIn(c.target.parent_path()), before);
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    // Gives the owner write permission back, which deleting entries inside the locked folder
    // needs.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST(CriticalSpeedReportSaving, DiskFillingUpMidwayKeepsTheOldReport) {
    fixtures::TempDir dir;
    const fs::path target = dir / "отчёт.docx";
    fixtures::writeFile(target, "the report of yesterday");

    // A file size limit below the document's size stands for a full disk: the write stops
    // partway with EFBIG.
    rlimit saved{};
    // The current limits are kept so that they can be put back right after the save.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Without ignoring SIGXFSZ, going past the size limit would kill the test process instead of
    // failing the write with EFBIG.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, to 1024 bytes, so it can be raised back to the saved value.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome error = report::writeCriticalSpeedReport(sampleTab(), target.string());
    // The limit and handler are restored before any check, so a failing expectation does not leave
    // the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    expectRefusal(error, target, "Недостаточно места на диске");
    EXPECT_EQ(fixtures::readFile(target), "the report of yesterday");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"отчёт.docx"});
}

TEST(CriticalSpeedReportSaving, WriteProtectedReportStaysAsItWas) {
    fixtures::TempDir dir;
    const fs::path target = dir / "отчёт.docx";
    fixtures::writeFile(target, "signed report");
    fs::permissions(target, fs::perms::owner_read);
    // If write access is still granted, permission bits are not enforced, and the refusal cannot
    // be tested.
    if (::access(target.c_str(), W_OK) == 0)
        GTEST_SKIP() << "the administrator writes over any file";
    expectRefusal(report::writeCriticalSpeedReport(sampleTab(), target.string()), target,
                  "защищён от записи");
    EXPECT_EQ(fixtures::readFile(target), "signed report");
}

TEST(CriticalSpeedReportSaving, BadSchemePictureWritesNothing) {
    fixtures::TempDir dir;
    const fs::path target = dir / "отчёт.docx";
    fixtures::writeFile(target, "old");

    struct Case {
        const char* what;
        std::string png;
        int width, height;
        std::string reason;
    };
    // The first case fails the signature test. The other two carry a valid signature and fail only
    // on the zero or negative size.
    const std::vector<Case> cases{
        {"a bitmap instead of PNG", "BM" + std::string(100, '\0'), 388, 242, "не в формате PNG"},
        {"no size", kPngSignature, 0, 242, "размер рисунка"},
        {"negative size", kPngSignature, 388, -1, "размер рисунка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tab = sampleTab();
        tab.schemePng = c.png;
        tab.schemeWidthPx = c.width;
        tab.schemeHeightPx = c.height;
        expectRefusal(report::writeCriticalSpeedReport(tab, target.string()), target, c.reason);
        // The old content survives every refused picture, and the folder still holds just that
        // file.
        EXPECT_EQ(fixtures::readFile(target), "old");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"отчёт.docx"});
    }
}

TEST(CriticalSpeedReportSaving, NoFileNameIsAnErrorNotASave) {
    // An empty path is refused with a fixed message, not a path-specific one.
    const Outcome error = report::writeCriticalSpeedReport(sampleTab(), "");
    ASSERT_TRUE(error.isFailed());
    EXPECT_EQ(error.message, "Не указан файл для сохранения отчёта.");
}

} // namespace
} // namespace cardan
