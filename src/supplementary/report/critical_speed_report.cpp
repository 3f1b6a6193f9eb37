// The critical speed report as a .docx package: the title block centred in 14 pt bold
// underlined, the scheme, the inputs and results left-aligned in 12 pt bold blue, the
// signature line in magenta, on landscape A4. Each format change of the report applies to
// the text written after it.
#include "supplementary/report/critical_speed_report.h"

#include "supplementary/report/docx_package.h"
#include "supplementary/report/wordml_text.h"

#include <QDate>
#include <QLocale>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace cardan::report {
namespace {

// Word measures margins in points, the package in twentieths of a point (twips) and
// pictures in English Metric Units; a pasted bitmap lands at 96 pixels per inch.
constexpr int kTwipsPerPoint = 20;
constexpr long kEmuPerPixel = 914400 / 96;

// A4 turned to landscape, in twips, and the margins of the report in points.
constexpr int kPageWidthTwips = 16838;
constexpr int kPageHeightTwips = 11906;
constexpr int kTopMarginPt = 50;
constexpr int kBottomMarginPt = 20;
constexpr int kLeftMarginPt = 100;
constexpr int kRightMarginPt = 10;

// Word colour values hold red in the low byte: 16711680 is blue, 16711935 magenta.
constexpr const char* kBlue = "0000FF";
constexpr const char* kMagenta = "FF00FF";

constexpr const char* kTitle = "Расчёт критической частоты карданной передачи по ГОСТ 1686-2006";

struct Format {
    int sizePt = 12;
    bool underline = false;
    const char* colour = nullptr; // nullptr: automatic (black)
};

enum class Align { Centre, Left };

const Format kTitleFormat{14, true, nullptr};
const Format kBodyFormat{12, false, kBlue};
const Format kSignatureFormat{12, false, kMagenta};

// Run properties in the order the schema fixes; bold and Times New Roman throughout.
std::string runProperties(const Format& format) {
    std::string xml = "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
                      "w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:b/><w:bCs/>";
    if (format.colour)
        xml += std::string("<w:color w:val=\"") + format.colour + "\"/>";
    const std::string halfPoints = std::to_string(format.sizePt * 2);
    xml += "<w:sz w:val=\"" + halfPoints + "\"/><w:szCs w:val=\"" + halfPoints + "\"/>";
    xml += std::string("<w:u w:val=\"") + (format.underline ? "single" : "none") + "\"/>";
    return xml + "</w:rPr>";
}

std::string paragraphOpening(Align align, const Format& format) {
    // The paragraph mark carries the run format too, so an empty line keeps its height.
    return std::string("<w:p><w:pPr><w:jc w:val=\"") +
           (align == Align::Centre ? "center" : "left") + "\"/>" + runProperties(format) +
           "</w:pPr>";
}

std::string paragraph(Align align, const Format& format, const std::string& text) {
    std::string xml = paragraphOpening(align, format);
    if (!text.empty())
        xml += "<w:r>" + runProperties(format) + runContent(text) + "</w:r>";
    return xml + "</w:p>";
}

constexpr const char* kSchemeRelationship = "rIdScheme";

std::string pictureParagraph(Align align, const Format& format, long widthEmu, long heightEmu) {
    const std::string cx = std::to_string(widthEmu);
    const std::string cy = std::to_string(heightEmu);
    return paragraphOpening(align, format) + "<w:r>" + runProperties(format) +
           "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           "<wp:extent cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
           "<wp:docPr id=\"1\" name=\"Схема\"/>"
           "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
           "</wp:cNvGraphicFramePr>"
           "<a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"1\" name=\"scheme.png\"/><pic:cNvPicPr/>"
           "</pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
           kSchemeRelationship +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
           "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

std::string documentPart(const CriticalSpeedReport& r) {
    std::string body;
    body += paragraph(Align::Centre, kTitleFormat, kTitle);
    body += paragraph(Align::Centre, kTitleFormat, "Транспортное средство: " + r.vehicleModel);
    // The scheme stands in the paragraph the left alignment is set on, as it was pasted
    // into the last line of the title block before the body's format.
    if (!r.schemePng.empty())
        body += pictureParagraph(Align::Left, kBodyFormat, r.schemeWidthPx * kEmuPerPixel,
                                 r.schemeHeightPx * kEmuPerPixel);

    const auto line = [&](const std::string& text) {
        body += paragraph(Align::Left, kBodyFormat, text);
    };
    line("Исходные данные:");
    line("Максимальная рабочая частота вращения двигателя = " + r.engineSpeed + " об/мин;");
    line("Передаточное число наивысшей передачи КПП(АКПП) = " + r.gearRatio + " ;");
    line("Наружный диаметр трубы вала = " + r.outsideDiameter + " см;");
    line("Внутренний диаметр трубы вала = " + r.insideDiameter + " см;");
    line("Длина для расчёта L(см. схему) = " + r.length + " см;");
    line("");
    line("Результаты расчёта:");
    line("Частота вращения выходного вала КПП(АКПП) = " + r.outputShaftSpeed + " " +
         r.percentCaption + " ((допустимо не более 80%) );");
    line("Критическая частота вала = " + r.criticalSpeed + " об/мин;");
    body += paragraph(Align::Left, kSignatureFormat,
                      "Расчитал: " + r.userName + ";   Дата: " + r.dateText);

    const auto twips = [](int points) { return std::to_string(points * kTwipsPerPoint); };
    body += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(kPageWidthTwips) + "\" w:h=\"" +
            std::to_string(kPageHeightTwips) + "\" w:orient=\"landscape\"/><w:pgMar w:top=\"" +
            twips(kTopMarginPt) + "\" w:right=\"" + twips(kRightMarginPt) + "\" w:bottom=\"" +
            twips(kBottomMarginPt) + "\" w:left=\"" + twips(kLeftMarginPt) +
            "\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";

    return documentPartAround(body);
}

// Lines follow one another without spacing so the report stays on its one page.
constexpr const char* kStylesPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
    "w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
    "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"ru-RU\" w:eastAsia=\"ru-RU\" "
    "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
    "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "<w:qFormat/></w:style></w:styles>";

std::string documentRelationships(bool withScheme) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdSettings\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/>";
    if (withScheme)
        xml += std::string("<Relationship Id=\"") + kSchemeRelationship +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "image\" Target=\"media/scheme.png\"/>";
    return xml + "</Relationships>";
}

} // namespace

Outcome writeCriticalSpeedReport(const CriticalSpeedReport& report, const std::string& path) {
    if (path.empty())
        return Outcome::failed("Не указан файл для сохранения отчёта.");
    const bool withScheme = !report.schemePng.empty();
    if (withScheme && !isPng(report.schemePng))
        return Outcome::failed(reportSaveFailure(path, "рисунок схемы не в формате PNG"));
    // A page is under 30 000 pixels either way; more is a fault of the caller.
    if (withScheme && (report.schemeWidthPx <= 0 || report.schemeHeightPx <= 0 ||
                       report.schemeWidthPx > 30000 || report.schemeHeightPx > 30000))
        return Outcome::failed(reportSaveFailure(path, "неверный размер рисунка схемы"));

    std::vector<Part> parts{
        {"[Content_Types].xml", contentTypesPart(false)},
        {"_rels/.rels", packageRelationshipsPart()},
        {"docProps/core.xml", corePropertiesPart(kTitle, report.userName)},
        {"word/document.xml", documentPart(report)},
        {"word/_rels/document.xml.rels", documentRelationships(withScheme)},
        {"word/styles.xml", kStylesPart},
        {"word/settings.xml", settingsPart(false)},
    };
    if (withScheme)
        parts.push_back({"word/media/scheme.png", report.schemePng});
    return writePackage(parts, path);
}

std::string operatingSystemUserName() {
    // The account the program runs as; the buffer grows until the entry fits.
    std::vector<char> buffer(1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == 0 && found && found->pw_name && *found->pw_name)
            return found->pw_name;
        break;
    }
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (const char* name = std::getenv(variable); name && *name)
            return name;
    }
    return {};
}

std::string todayShortDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

} // namespace cardan::report
