// The layout report: one document for a design review, in Russian on A4, written as PDF by
// the program itself or as a Word document (.docx). Its pages: the title block with the
// 3D view of the layout and the installation scheme; the inputs and every result of the
// main window's panel with its verdict and colour, in tables; the suspension sweep plot
// with its worst points and the transferred catalogue shaft's reserves over the travel; the
// exact kinematics (joint angles in space, the fork offset with its direction, unevenness
// and excitations against their limits); the notes. Tables and pictures never split across pages;
// the footer carries the title block's short form and the page numbers. Needs a QApplication (the
// sweep chart is drawn by a graphics widget); draws nothing on the screen.
#pragma once

#include "layout/kinematics.h"
#include "layout/outcome.h"
#include "layout/records.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>
#include <string>
#include <variant>
#include <vector>

namespace cardan {

// What the report shows besides the layout.
struct ReportSources {
    QString layoutFileName; // the layout file's name, "" when it has none
    std::string notes;      // Memo_Primech
    QDate date;             // the report's date, shown in the system locale's short format
    // The shaft speed and fork offset the kinematics window studies (the optimal offset
    // until one is typed).
    KinematicsStudy kinematics;
    // The 3D view drawn off screen; null when it could not be drawn, and then `viewNote`
    // says why in its place.
    QImage viewPicture;
    QString viewNote;
};

// The 3D picture's size on the page, mm, and the logical pixels it is drawn for (the
// main window's view at its restored size), so a print at 300 dpi is sharp.
inline constexpr double kViewPictureWidthMm = 170;
inline constexpr double kViewPictureHeightMm = 100;
inline constexpr int kViewPictureWidthPx = 935;
inline constexpr int kViewPictureHeightPx = 550;
inline constexpr double kViewPicturePixelRatio = 2.2;

// The note standing where the 3D view cannot be drawn.
inline constexpr const char* kNoViewNote =
    "Вид компоновки 3D не построен: здесь нет дисплея для отрисовки вне экрана.";

// --- The document's content, as both writers lay it out --------------------------------

struct ReportText {
    enum class Style { Title, Heading, Body, Note };
    QString text;
    Style style = Style::Body;
    QColor colour = Qt::black;
    bool newPage = false;
    bool keepWithNext = false; // a heading or caption stays on the page of what follows
};

struct ReportCell {
    QString text;
    QColor colour = Qt::black;
    bool alignRight = false;
};

struct ReportTable {
    std::vector<double> columnWidthsMm;
    std::vector<std::vector<ReportCell>> rows; // the first is the header
};

struct ReportPicture {
    QImage image;
    double widthMm = 0;
    double heightMm = 0;
};

using ReportBlock = std::variant<ReportText, ReportTable, ReportPicture>;

struct LayoutReport {
    QString title;  // the document's title
    QString footer; // the title block's short form
    QString author; // the engineer
    std::vector<ReportBlock> blocks;
};

// The report of a layout holding a completed shaft run.
LayoutReport buildLayoutReport(const Layout& layout, const ReportSources& sources);

// Whether the layout holds a run to report: stopped with the reason when the results
// panel has never been computed.
Outcome reportFault(const Layout& layout);

// Writes the report as PDF (".pdf") or Word (".docx"), by the file's extension in either
// letter case. The document is built in memory and written beside the target under a
// temporary name, then renamed over it: the target is the whole new document or what it
// was. Fails with a Russian message naming the file.
Outcome writeLayoutReport(const LayoutReport& report, const QString& path);
Outcome writeLayoutReportPdf(const LayoutReport& report, const QString& path);
Outcome writeLayoutReportDocx(const LayoutReport& report, const QString& path);

// The file name proposed for the report: "Отчёт <model> <yyyy-MM-dd>.pdf", the model's
// characters a file name cannot hold replaced by "_".
QString proposedReportFileName(const Layout& layout, const QDate& date,
                               const QString& extension = QStringLiteral("pdf"));

} // namespace cardan
