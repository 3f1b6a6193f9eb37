// The report's Word document opened by a real word processor: LibreOffice converts the .docx
// that `cardan-calc report` writes for each README example to PDF, which must have as many
// pages as the program's own PDF of the same layout and carry the same title and results.
#include "report_fixture.h"

#include <gtest/gtest.h>

namespace cardan {
namespace {

namespace fs = std::filesystem;
using fixtures::quoted;
using fixtures::run;

TEST(ReportInWordProcessor, WordDocumentHasThePagesOfThePdf) {
    ASSERT_EQ(run("command -v soffice").status, 0)
        << "LibreOffice (soffice) is not installed; ./test.sh installs it";
    // Kept in the test's working folder for a look.
    const fs::path folder = fs::absolute("layout_report");
    fs::remove_all(folder);
    fs::create_directories(folder / "converted");
    std::string documents;
    for (const fs::path& example : fixtures::exampleLayouts()) {
        for (const char* extension : {".pdf", ".docx"}) {
            const fs::path target = folder / (example.stem().string() + extension);
            const fixtures::Run made = run("env -u DISPLAY " + std::string(CARDAN_CALC) +
                                           " report " + quoted(example) + " " + quoted(target));
            ASSERT_EQ(made.status, 0) << made.out;
        }
        documents += " " + quoted(folder / (example.stem().string() + ".docx"));
    }
    // A profile of its own, so the conversion never meets the user's LibreOffice settings.
    fixtures::TempDir profile;
    const fixtures::Run converted = run(
        "soffice --headless --norestore \"-env:UserInstallation=file://" + profile.path().string() +
        "\" --convert-to pdf --outdir " + quoted(folder / "converted") + documents);
    ASSERT_EQ(converted.status, 0) << converted.out;

    for (const fs::path& example : fixtures::exampleLayouts()) {
        SCOPED_TRACE(example.filename().string());
        const fs::path own = folder / (example.stem().string() + ".pdf");
        const fs::path fromWord = folder / "converted" / (example.stem().string() + ".pdf");
        ASSERT_TRUE(fs::exists(fromWord)) << converted.out;
        EXPECT_EQ(fixtures::pdfPages(fromWord), fixtures::pdfPages(own));
        const std::string text = fixtures::oneBlank(fixtures::pdfText(fromWord));
        const fixtures::ComputedExample computed = fixtures::computedExample(example);
        for (const std::string& expected :
             {std::string("Компоновка карданной передачи"), std::string("Результаты расчёта"),
              computed.layout.results.StaticText_v_norme, std::string("Наихудшие точки:"),
              std::string("стр. 1 из ")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

} // namespace
} // namespace cardan
