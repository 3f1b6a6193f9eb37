// The critical speed report opened by a real word processor: LibreOffice converts the
// written .docx to PDF, which must be one landscape A4 page holding the title, the typed
// model, the signature line and the scheme picture. The .docx and the PDF stay in the
// test's working folder for a look.
#include "supplementary/report/critical_speed_report.h"
#include "temp_dir.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace cardan {
namespace {

namespace fs = std::filesystem;

// A scheme-sized picture with a frame and two shapes, so the rendered page shows it.
std::string schemePicture() {
    QImage image(388, 242, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0, 0, 160), 6));
    painter.drawRect(3, 3, 381, 235);
    painter.fillRect(40, 100, 300, 40, QColor(200, 0, 0));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(40, 190, 340, 190);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// Runs `command` and returns what it printed; the exit status goes to `status`.
std::string output(const std::string& command, int& status) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return text;
    }
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        text.append(chunk, n);
    status = ::pclose(pipe);
    return text;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

TEST(CriticalSpeedReportInWordProcessor, OneLandscapePageWithTitleAndPicture) {
    int status = 0;
    const std::string soffice = output("command -v soffice", status);
    ASSERT_EQ(status, 0) << "LibreOffice (soffice) is not installed; ./test.sh installs it";

    const fs::path folder = fs::absolute("critical_speed_report");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path docx = folder / "report.docx";
    const fs::path pdf = folder / "report.pdf";

    report::CriticalSpeedReport r;
    r.vehicleModel = "a<b & \"c\"\nЛиАЗ-5292\x01";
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
    r.schemePng = schemePicture();
    ASSERT_TRUE(report::writeCriticalSpeedReport(r, docx.string()).isDone());

    // A profile of its own, so the conversion never meets the user's LibreOffice settings.
    fixtures::TempDir profile;
    const std::string convert = "soffice --headless --norestore \"-env:UserInstallation=file://" +
                                profile.path().string() + "\" --convert-to pdf --outdir " +
                                quoted(folder) + " " + quoted(docx) + " 2>&1";
    const std::string log = output(convert, status);
    ASSERT_EQ(status, 0) << log;
    ASSERT_TRUE(fs::exists(pdf)) << "no PDF made: " << log;

    const std::string info = output("pdfinfo " + quoted(pdf), status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_NE(info.find("\nPages:           1\n"), std::string::npos) << info;
    std::smatch size;
    ASSERT_TRUE(
        std::regex_search(info, size, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")))
        << info;
    // A4 turned: 297 × 210 mm.
    EXPECT_NEAR(std::stod(size[1]), 841.9, 1.0);
    EXPECT_NEAR(std::stod(size[2]), 595.3, 1.0);

    // The PDF keeps words, not the number of blanks between them.
    const auto words = [](const std::string& s) {
        return std::regex_replace(s, std::regex("[ \t]+"), " ");
    };
    const std::string text = words(output("pdftotext -layout " + quoted(pdf) + " -", status));
    ASSERT_EQ(status, 0);
    for (const char* expected :
         {"Расчёт критической частоты карданной передачи по ГОСТ 1686-2006",
          "Транспортное средство: a<b & \"c\"", "ЛиАЗ-5292", "Критическая частота вала = 5598,5",
          "Расчитал: engineer;   Дата: 16.12.2026"})
        EXPECT_NE(text.find(words(expected)), std::string::npos) << expected << "\n" << text;

    // One picture on the page, at the scheme's own pixels.
    const std::string images = output("pdfimages -list " + quoted(pdf), status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(std::regex_search(images, std::regex(R"(\n\s*1\s+0\s+image\s+388\s+242\s)")))
        << images;
    EXPECT_FALSE(std::regex_search(images, std::regex(R"(\n\s*1\s+1\s+image)"))) << images;
}

} // namespace
} // namespace cardan
