// The layout report written by the library: the first page looks as the reference does
// (pdftoppm at a low resolution, a tolerance for the renderer's smoothing); an existing file
// stays as it was when the write fails midway, for both formats; a layout never computed
// is refused. A QApplication on the offscreen platform draws the sweep chart.
#include "layout_report/layout_report.h"
#include "report_fixture.h"

#include <QApplication>
#include <QImage>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace cardan {
namespace {

namespace fs = std::filesystem;
using fixtures::quoted;

// The report of city_bus.json as of a fixed day, without the 3D view (a renderer's picture
// differs between machines), so that its pages are the same on every run.
LayoutReport cityBusReport() {
    const fixtures::ComputedExample example =
        fixtures::computedExample(fs::path(EXAMPLES_DIR) / "city_bus.json");
    ReportSources sources;
    sources.layoutFileName = QStringLiteral("city_bus.json");
    sources.notes = example.file.notes;
    sources.kinematics = example.file.kinematics;
    sources.date = QDate(2026, 12, 17);
    return buildLayoutReport(example.layout, sources);
}

// The share of pixels whose colour differs by more than a faint tone.
double differingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                96)
                ++differing;
        }
    return double(differing) / (a.width() * a.height());
}

TEST(LayoutReportDocument, FirstPageLooksAsTheReference) {
    fixtures::TempDir dir;
    const fs::path pdf = dir / "city_bus.pdf";
    ASSERT_TRUE(
        writeLayoutReportPdf(cityBusReport(), QString::fromStdString(pdf.string())).isDone());
    const fixtures::Run rendered = fixtures::run("pdftoppm -r 40 -f 1 -l 1 -png -singlefile " +
                                                 quoted(pdf) + " " + quoted(dir / "page1"));
    ASSERT_EQ(rendered.status, 0) << rendered.out;
    const QImage page(QString::fromStdString((dir / "page1.png").string()));
    const QImage reference(QStringLiteral(REFERENCE_DIR "/city_bus_page1.png"));
    const double share = differingShare(page.convertToFormat(QImage::Format_RGB32),
                                        reference.convertToFormat(QImage::Format_RGB32));
    // For a look beside the reference, or to become it after a wanted change.
    if (share > 0.01)
        page.save(QStringLiteral("city_bus_page1.png"));
    ASSERT_FALSE(reference.isNull());
    EXPECT_LE(share, 0.01) << "pixels that differ: " << share * 100 << " %";
}

TEST(LayoutReportDocument, FailedWriteKeepsTheOldReport) {
    const LayoutReport report = cityBusReport();
    for (const char* name : {"отчёт.pdf", "отчёт.docx"}) {
        SCOPED_TRACE(name);
        fixtures::TempDir dir;
        const fs::path target = dir / name;
        fixtures::writeFile(target, "the report of yesterday");
        // A file size limit below the document's size stands for a full disk.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Outcome written = writeLayoutReport(report, QString::fromStdString(target.string()));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(written.isFailed());
        EXPECT_NE(written.message.find(target.string()), std::string::npos) << written.message;
        EXPECT_EQ(fixtures::readFile(target), "the report of yesterday");
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 1);
    }
}

TEST(LayoutReportDocument, ALayoutNeverComputedIsRefused) {
    Layout layout;
    const Outcome fault = reportFault(layout);
    EXPECT_TRUE(fault.isStopped());
    EXPECT_NE(fault.message.find("расчёт"), std::string::npos);
    EXPECT_TRUE(
        reportFault(fixtures::computedExample(fs::path(EXAMPLES_DIR) / "parallel.json").layout)
            .isDone());
}

TEST(LayoutReportDocument, ProposedNameFromModelAndDate) {
    Layout layout;
    layout.inputs.Edit_Model = "ЛиАЗ-5292 \"городской\" 1/2";
    EXPECT_EQ(proposedReportFileName(layout, QDate(2026, 12, 17)),
              QStringLiteral("Отчёт ЛиАЗ-5292 _городской_ 1_2 2026-12-17.pdf"));
    layout.inputs.Edit_Model = "  ";
    EXPECT_EQ(proposedReportFileName(layout, QDate(2026, 1, 2), QStringLiteral("docx")),
              QStringLiteral("Отчёт 2026-01-02.docx"));
}

} // namespace
} // namespace cardan

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
