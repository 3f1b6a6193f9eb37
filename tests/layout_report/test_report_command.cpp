// `cardan-calc report` on the README's examples, without a screen: the PDF carries the title
// block and every result of the panel as the panel shows it, with the verdicts; refusals
// (a bad layout, a run stopped by validation, an unknown format, a target that cannot be
// written) give status 2 and a message, and no file or the old file untouched.
#include "layout/kinematics.h"
#include "layout/shaft.h"
#include "layout/text_writing.h"
#include "report_fixture.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

namespace cardan {
namespace {

namespace fs = std::filesystem;
using fixtures::quoted;
using fixtures::run;

// Without a display: the 3D picture gives way to a note, the rest is drawn off screen.
std::string report(const fs::path& layout, const fs::path& target) {
    return "env -u DISPLAY " + std::string(CARDAN_CALC) + " report " + quoted(layout) + " " +
           quoted(target);
}

TEST(ReportCommand, PdfCarriesTitleBlockAndEveryResultAsThePanelShowsIt) {
    fixtures::TempDir dir;
    const auto examples = fixtures::exampleLayouts();
    ASSERT_GE(examples.size(), 3u);
    for (const fs::path& example : examples) {
        SCOPED_TRACE(example.filename().string());
        const fs::path pdf = dir / (example.stem().string() + ".pdf");
        const fixtures::Run made = run(report(example, pdf));
        ASSERT_EQ(made.status, 0) << made.out;
        const std::string text = fixtures::pdfText(pdf);
        const std::string flat = fixtures::oneBlank(text);
        const std::set<std::string> words = fixtures::wordsOf(text);
        const fixtures::ComputedExample computed = fixtures::computedExample(example);
        const Ishod_dannye& in = computed.layout.inputs;

        // The title block.
        for (const std::string& expected :
             {std::string("Компоновка карданной передачи"), in.Edit_Model, in.Edit_KPP,
              in.Edit_Most, in.Edit_Kardan, in.Edit1, example.filename().string(),
              QLocale(QLocale::Russian, QLocale::Russia)
                  .toString(QDate::currentDate(), QLocale::ShortFormat)
                  .toStdString(),
              std::string("стр. 1 из ")})
            EXPECT_NE(flat.find(fixtures::oneBlank(expected)), std::string::npos)
                << expected << "\n"
                << text;

        // Every result of the panel, one decimal with the comma, and the verdicts.
        for (const auto& [name, member] : fieldTable<Rezult_rash>().numbers) {
            if (name == "RadioGroup_shema")
                continue;
            const std::string shown = fieldNumber(computed.layout.results.*member);
            EXPECT_TRUE(words.count(shown)) << name << " = " << shown << "\n" << text;
        }
        const Rezult_rash& r = computed.layout.results;
        EXPECT_NE(flat.find(r.StaticText_v_norme), std::string::npos);
        const bool resultantsWithin =
            r.NE_brez_most <= kResultantAngleLimitDeg && r.NE_brez_KPP <= kResultantAngleLimitDeg;
        EXPECT_NE(flat.find(std::string("Результирующий brez, ° ") + fieldNumber(r.NE_brez_most) +
                            " " + fieldNumber(r.NE_brez_KPP) + " ≤ 6,0° " +
                            (resultantsWithin ? "В норме!" : "Превышает!")),
                  std::string::npos)
            << text;
        EXPECT_NE(flat.find("Наихудшие точки:"), std::string::npos);
        // The exact kinematics at the file's study: the optimal fork offset and its words.
        const DrivelineKinematics exact =
            drivelineKinematics(drivelineAxes(computed.layout), computed.file.kinematics.rpm);
        EXPECT_NE(
            flat.find("Оптимальное смещение вилок φ*, ° " + fieldNumber(exact.phaseOptimalDeg)),
            std::string::npos)
            << text;
        EXPECT_NE(flat.find(fixtures::oneBlank(phaseDirectionText(exact.phaseOptimalDeg))),
                  std::string::npos)
            << text;
        EXPECT_NE(flat.find("Вид компоновки 3D не построен"), std::string::npos);
        if (!computed.file.notes.empty()) {
            EXPECT_NE(flat.find(fixtures::oneBlank(computed.file.notes)), std::string::npos);
        }
        if (computed.layout.transferredShaft.transferred) {
            EXPECT_NE(flat.find("Запас до Lmin"), std::string::npos);
        }
    }
}

TEST(ReportCommand, RefusalsWriteNothingAndKeepTheOldFile) {
    fixtures::TempDir dir;
    const fs::path example = fs::path(EXAMPLES_DIR) / "parallel.json";
    fixtures::writeFile(dir / "not-json.json", "{ not a layout");
    std::string stopped = fixtures::readFile(example);
    stopped.replace(stopped.find("\"NE_vybor_L_vil_flan_KPP\": 100"),
                    std::string("\"NE_vybor_L_vil_flan_KPP\": 100").size(),
                    "\"NE_vybor_L_vil_flan_KPP\": 0");
    fixtures::writeFile(dir / "stopped.json", stopped);
    fixtures::writeFile(dir / "old.pdf", "the report of yesterday");
    fs::create_directories(dir / "taken.pdf");

    struct Case {
        const char* what;
        fs::path layout;
        fs::path target;
        std::string message;
    };
    const Case cases[] = {
        {"not a layout", dir / "not-json.json", dir / "new.pdf", "not-json.json"},
        {"no such layout", dir / "absent.json", dir / "new.pdf", "absent.json"},
        {"run stopped by validation", dir / "stopped.json", dir / "new.pdf", "отчёт не составлен"},
        {"run stopped, an old report there", dir / "stopped.json", dir / "old.pdf",
         "отчёт не составлен"},
        {"neither PDF nor Word", example, dir / "new.odt", "PDF (.pdf) или Word (.docx)"},
        {"folder that does not exist", example, dir / "нет такой" / "new.pdf", "нет такой"},
        {"a folder under the name", example, dir / "taken.pdf", "находится папка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fixtures::Run made = run(report(c.layout, c.target));
        EXPECT_EQ(made.status, 2) << made.out;
        EXPECT_NE(made.out.find(c.message), std::string::npos) << made.out;
        EXPECT_FALSE(fs::exists(dir / "new.pdf"));
        EXPECT_EQ(fixtures::readFile(dir / "old.pdf"), "the report of yesterday");
    }
    // Only what the test put there: no temporary file stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 4);

    // A stop by validation says why, in the run's own words.
    const fixtures::Run made = run(report(dir / "stopped.json", dir / "new.docx"));
    EXPECT_NE(made.out.find(kMsgKppForkLengthZero), std::string::npos) << made.out;
}

TEST(ReportCommand, OtherCommandsNeedNoDisplayAndReportIsInTheUsage) {
    const fixtures::Run help = run(std::string(CARDAN_CALC) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("cardan-calc report"), std::string::npos);
    // The calculator itself loads no graphics library.
    const fixtures::Run libraries = run("ldd " + std::string(CARDAN_CALC));
    EXPECT_EQ(libraries.out.find("libQt5Gui"), std::string::npos) << libraries.out;
    EXPECT_EQ(libraries.out.find("libvtk"), std::string::npos) << libraries.out;
}

} // namespace
} // namespace cardan
