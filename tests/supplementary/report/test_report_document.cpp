// The critical speed report read back from the written file: a consistent package whose
// parts and relationships resolve, the lines in order with their formats, the picture and
// the page setup, and typed text that cannot break the XML.
#include "docx_reader.h"
#include "supplementary/report/critical_speed_report.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace cardan {
namespace {

using fixtures::Body;
using fixtures::Paragraph;

// A 2 × 2 red PNG.
const std::string kTinyPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
                           "\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xfd\xd4\x9a"
                           "\x73\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00"
                           "\x44\x0c\x10\x0a\x00\x1f\xee\x03\xfd\x8b\x5f\x14\xd4\x00\x00\x00"
                           "\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                           73);

// The tab after calculating n_dv = 2600, i = 1, D = 8, d = 7, L = 150.
report::CriticalSpeedReport calculatedTab() {
    // The figures are strings as the tab shows them, with a decimal comma. The writer prints them
    // as given, as the never-calculated test relies on.
    report::CriticalSpeedReport r;
    r.vehicleModel = "ЛиАЗ-5292";
    r.engineSpeed = "2600,0";
    r.gearRatio = "1,0";
    r.outsideDiameter = "8,00";
    r.insideDiameter = "7,0";
    r.length = "150,0";
    r.outputShaftSpeed = "2600,0";
    r.criticalSpeed = "5598,5";
    r.percentCaption = "об/мин; это 46,4 % от  n кр вала.";
    r.userName = "Иванов";
    r.dateText = "16.12.2026";
    // A non-empty schemePng is what makes the writer add a picture paragraph; clearing it drops
    // that paragraph.
    r.schemePng = kTinyPng;
    return r;
}

// The parts are copied out, so they stay available after the temporary folder goes out of scope.
struct Written {
    std::map<std::string, std::string> parts;
    Body body;
};

Written writeAndRead(const report::CriticalSpeedReport& r) {
    fixtures::TempDir dir;
    // A non-ASCII file name exercises the path handling of both the writer and libzip.
    const auto file = dir / "отчёт.docx";
    const Outcome error = report::writeCriticalSpeedReport(r, file.string());
    // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
    // void.
    EXPECT_TRUE(error.isDone()) << error.message;
    const auto parts = fixtures::readZip(file.string());
    EXPECT_TRUE(parts) << "not a consistent zip archive";
    // An empty Written makes the callers fail on their paragraph-count assertions instead of
    // reading missing parts.
    if (!parts || !parts->count("word/document.xml"))
        return {};
    return {*parts, fixtures::readBody(parts->at("word/document.xml"))};
}

TEST(CriticalSpeedReport, LinesInOrderWithTheirFormats) {
    const Written doc = writeAndRead(calculatedTab());

    // The formats every run of one expected paragraph must carry.
    struct Line {
        std::string text;
        std::string align;
        double sizePt;
        std::string underline;
        std::string colour; // "" for automatic
    };
    const std::string blue = "0000FF";
    const std::string magenta = "FF00FF";
    const std::vector<Line> expected{
        {"Расчёт критической частоты карданной передачи по ГОСТ 1686-2006", "center", 14, "single",
         ""},
        {"Транспортное средство: ЛиАЗ-5292", "center", 14, "single", ""},
        {"", "left", 12, "none", blue}, // the scheme
        {"Исходные данные:", "left", 12, "none", blue},
        {"Максимальная рабочая частота вращения двигателя = 2600,0 об/мин;", "left", 12, "none",
         blue},
        {"Передаточное число наивысшей передачи КПП(АКПП) = 1,0 ;", "left", 12, "none", blue},
        {"Наружный диаметр трубы вала = 8,00 см;", "left", 12, "none", blue},
        {"Внутренний диаметр трубы вала = 7,0 см;", "left", 12, "none", blue},
        {"Длина для расчёта L(см. схему) = 150,0 см;", "left", 12, "none", blue},
        {"", "left", 12, "none", blue},
        {"Результаты расчёта:", "left", 12, "none", blue},
        {"Частота вращения выходного вала КПП(АКПП) = 2600,0 об/мин; это 46,4 % от  n кр вала. "
         "((допустимо не более 80%) );",
         "left", 12, "none", blue},
        {"Критическая частота вала = 5598,5 об/мин;", "left", 12, "none", blue},
        {"Расчитал: Иванов;   Дата: 16.12.2026", "left", 12, "none", magenta},
    };

    // Fatal, so the indexed loop below never reads past the paragraphs read back.
    ASSERT_EQ(doc.body.paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(i + 1) + ": " + expected[i].text);
        const Paragraph& p = doc.body.paragraphs[i];
        EXPECT_EQ(p.text(), expected[i].text);
        EXPECT_EQ(p.align, expected[i].align);
        // A paragraph without runs checks no formats here, which is why the run-presence check
        // below is needed.
        for (const auto& run : p.runs) {
            EXPECT_EQ(run.font, "Times New Roman");
            EXPECT_TRUE(run.bold);
            EXPECT_EQ(run.sizePt, expected[i].sizePt);
            EXPECT_EQ(run.underline, expected[i].underline);
            EXPECT_EQ(run.colour, expected[i].colour);
        }
        // Only the scheme paragraph (index 2) has empty text yet a run, the one holding the
        // picture. The empty line at index 9 must have no run, and every line with text must have
        // at least one.
        EXPECT_EQ(p.runs.empty(), expected[i].text.empty() && i != 2) << "a line without its run";
    }
}

TEST(CriticalSpeedReport, SchemeEmbeddedAtItsPixelSize) {
    const Written doc = writeAndRead(calculatedTab());
    ASSERT_GE(doc.body.paragraphs.size(), 3u);
    const Paragraph& scheme = doc.body.paragraphs[2];
    // 388 × 242 pixels at 96 dpi, in English Metric Units.
    EXPECT_EQ(scheme.pictureWidthEmu, 388L * 9525);
    EXPECT_EQ(scheme.pictureHeightEmu, 242L * 9525);
    ASSERT_FALSE(scheme.pictureRelationship.empty());

    // The r:embed id from the body must name an image relationship of the main document part.
    const auto rels = fixtures::readRelationships(doc.parts.at("word/_rels/document.xml.rels"));
    const auto image = std::find_if(rels.begin(), rels.end(), [&](const auto& rel) {
        return rel.id == scheme.pictureRelationship;
    });
    ASSERT_NE(image, rels.end());
    EXPECT_EQ(image->type,
              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    // Relationship targets are relative to the folder of word/document.xml, hence the "word/"
    // prefix.
    ASSERT_TRUE(doc.parts.count("word/" + image->target));
    EXPECT_EQ(doc.parts.at("word/" + image->target), kTinyPng) << "the picture is not the scheme";
    // Resolved through an Override for the part, or failing that through a "png" Default.
    EXPECT_EQ(
        fixtures::readContentTypes(doc.parts.at("[Content_Types].xml")).of("word/" + image->target),
        "image/png");
}

TEST(CriticalSpeedReport, WithoutSchemeNoPictureAndNoDanglingRelationship) {
    auto tab = calculatedTab();
    tab.schemePng.clear();
    const Written doc = writeAndRead(tab);
    // 13 is the 14 lines of the full report without the scheme paragraph.
    ASSERT_EQ(doc.body.paragraphs.size(), 13u);
    for (const auto& p : doc.body.paragraphs)
        EXPECT_TRUE(p.pictureRelationship.empty());
    // No media part may remain, so a picture written and left unreferenced would also fail.
    for (const auto& [name, bytes] : doc.parts)
        EXPECT_EQ(name.find("media/"), std::string::npos) << name;
}

TEST(CriticalSpeedReport, LandscapeA4WithTheReportMargins) {
    const Written doc = writeAndRead(calculatedTab());
    const auto& page = doc.body.page;
    EXPECT_EQ(page.orient, "landscape");
    // Width above height, matching the landscape orientation.
    EXPECT_EQ(page.widthTwips, 16838);  // 297 mm
    EXPECT_EQ(page.heightTwips, 11906); // 210 mm
    // 50, 20, 100 and 10 points, in twentieths of a point.
    EXPECT_EQ(page.top, 1000);
    EXPECT_EQ(page.bottom, 400);
    EXPECT_EQ(page.left, 2000);
    EXPECT_EQ(page.right, 200);
}

// Every part is well-formed XML with a content type, and every relationship, of the
// package and of the document, names a part that is there.
void expectConsistentPackage(const std::map<std::string, std::string>& parts) {
    // In a void helper a fatal assertion returns from the helper only, and the calling test goes
    // on.
    ASSERT_TRUE(parts.count("[Content_Types].xml"));
    ASSERT_TRUE(parts.count("_rels/.rels"));
    const auto types = fixtures::readContentTypes(parts.at("[Content_Types].xml"));
    for (const auto& [name, bytes] : parts) {
        if (name == "[Content_Types].xml")
            continue;
        EXPECT_FALSE(types.of(name).empty()) << name << " has no content type";
        // Any content type containing "xml" (for example "application/xml" or a "+xml" type) must
        // parse; binary types such as "image/png" are not parsed.
        if (types.of(name).find("xml") != std::string::npos) {
            EXPECT_EQ(fixtures::xmlError(bytes), "") << name;
        }
    }
    // The main document must carry this exact type, whether it comes from an Override or a
    // Default.
    EXPECT_EQ(types.of("word/document.xml"),
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

    bool hasMainDocument = false;
    for (const auto& [name, bytes] : parts) {
        // Only names ending in ".rels" with a "_rels/" folder are relationship parts;
        // "[Content_Types].xml" and the XML parts are skipped.
        const auto slash = name.rfind("_rels/");
        if (slash == std::string::npos || name.size() < 5 ||
            name.compare(name.size() - 5, 5, ".rels") != 0)
            continue;
        // "word/_rels/document.xml.rels" speaks for "word/document.xml"; targets are
        // relative to the folder of that part.
        const std::string folder = name.substr(0, slash);
        // For "word/_rels/document.xml.rels": slash is 5 and the size is 28, so the substring
        // starts at 11 with length 28 - 5 - 11 = 12, giving "document.xml", and the source is
        // "word/document.xml".
        const std::string source = folder + name.substr(slash + 6, name.size() - slash - 11);
        // For "_rels/.rels" the source comes out empty: these are the package's own relationships
        // and belong to no part.
        if (!source.empty()) {
            EXPECT_TRUE(parts.count(source)) << name << " speaks for a missing part";
        }
        for (const auto& rel : fixtures::readRelationships(bytes)) {
            // Resolution is plain concatenation of the folder and the target as written.
            EXPECT_TRUE(parts.count(folder + rel.target))
                << name << ": " << rel.id << " -> " << rel.target << " does not resolve";
            // Assigned rather than OR-ed, so the last officeDocument relationship seen decides.
            // Only a package-level one pointing at word/document.xml counts.
            if (rel.type == "http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships/officeDocument")
                hasMainDocument = folder.empty() && rel.target == "word/document.xml";
        }
    }
    EXPECT_TRUE(hasMainDocument);
}

TEST(CriticalSpeedReport, PackagePartsAndRelationshipsResolve) {
    expectConsistentPackage(writeAndRead(calculatedTab()).parts);
}

TEST(CriticalSpeedReport, ParserUsedHereRejectsWhatAWordProcessorRejects) {
    // The checks below mean something only if the parser refuses these.
    EXPECT_NE(fixtures::xmlError("<a>x & y</a>"), "");
    EXPECT_NE(fixtures::xmlError("<a>x < y</a>"), "");
    EXPECT_NE(fixtures::xmlError(std::string("<a>\x01</a>")), "");
    EXPECT_NE(fixtures::xmlError("<a>\xC3\x28</a>"), "");
}

TEST(CriticalSpeedReport, TypedTextNeverBreaksTheDocument) {
    struct Case {
        const char* what;
        std::string model;
        std::string shown; // as the word processor shows the line after the prefix
    };
    // Literals are split after hex escapes because an escape takes every following hex digit, so
    // "\x01b" would be read as a single escape.
    const std::vector<Case> cases{
        {"markup characters", "a<b & \"c\" > 'd'", "a<b & \"c\" > 'd'"},
        {"entity look-alike", "&amp; &#1; ]]>", "&amp; &#1; ]]>"},
        {"line feed", "ЛиАЗ\n5292", "ЛиАЗ\n5292"},
        {"carriage return and line feed once", "ЛиАЗ\r\n5292\r", "ЛиАЗ\n5292\n"},
        {"tab", "ЛиАЗ\t5292", "ЛиАЗ\t5292"},
        {"control characters dropped",
         std::string("a\x01"
                     "b\x0b"
                     "c\x1f"
                     "d\x7f"
                     "e",
                     9),
         "abcde"},
        {"nul inside the text", std::string("a\0b", 3), "ab"},
        {"C1 control dropped",
         "a\xC2\x85"
         "b",
         "ab"},
        {"non-character dropped",
         "a\xEF\xBF\xBF"
         "b",
         "ab"},
        {"malformed UTF-8 replaced",
         "a\xFF\xC3"
         "b\xED\xA0\x80",
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\xEF\xBF\xBD"
         "\xEF\xBF\xBD"},
        {"cut sequence at the end", "ab\xD0", "ab\xEF\xBF\xBD"},
        {"four-byte character kept", "a\xF0\x9F\x9A\x8C", "a\xF0\x9F\x9A\x8C"},
    };
    // Each case writes its own file, so one broken case does not affect the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto tab = calculatedTab();
        tab.vehicleModel = c.model;
        tab.userName = c.model; // also lands in the document properties
        const Written doc = writeAndRead(tab);
        // Run per case, since escaping faults could break any part that carries the typed text.
        expectConsistentPackage(doc.parts);
        // Still 14 lines, so typed line breaks must stay inside the paragraph as w:br rather than
        // starting new paragraphs.
        ASSERT_EQ(doc.body.paragraphs.size(), 14u) << "a typed break made a paragraph";
        // Paragraph 1 carries the vehicle model and paragraph 13 the user name; readBody renders
        // w:br as '\n' and w:tab as '\t', which is what "shown" is written against.
        EXPECT_EQ(doc.body.paragraphs[1].text(), "Транспортное средство: " + c.shown);
        EXPECT_EQ(doc.body.paragraphs[13].text(), "Расчитал: " + c.shown + ";   Дата: 16.12.2026");
    }
}

TEST(CriticalSpeedReport, NeverCalculatedTabPrintsWhatItShows) {
    auto tab = calculatedTab();
    tab.vehicleModel = "";
    // Chained assignment gives all four fields the same "0,0".
    tab.engineSpeed = tab.gearRatio = tab.insideDiameter = tab.length = "0,0";
    tab.outputShaftSpeed = tab.criticalSpeed = "0,0";
    tab.outsideDiameter = "0,00";
    tab.percentCaption = "об/мин это 0% от n крит вала";
    const Written doc = writeAndRead(tab);
    ASSERT_EQ(doc.body.paragraphs.size(), 14u);
    // An empty model leaves only the prefix, trailing space included.
    EXPECT_EQ(doc.body.paragraphs[1].text(), "Транспортное средство: ");
    EXPECT_EQ(doc.body.paragraphs[6].text(), "Наружный диаметр трубы вала = 0,00 см;");
    // The caption is printed as passed, without being recomputed from the figures.
    EXPECT_EQ(doc.body.paragraphs[11].text(),
              "Частота вращения выходного вала КПП(АКПП) = 0,0 об/мин это 0% от n крит вала "
              "((допустимо не более 80%) );");
}

TEST(CriticalSpeedReport, SpellingMarksOffInTheDocumentOnly) {
    const Written doc = writeAndRead(calculatedTab());
    ASSERT_TRUE(doc.parts.count("word/settings.xml"));
    const std::string& settings = doc.parts.at("word/settings.xml");
    // A plain text search, so it relies on these elements being written in exactly this
    // self-closing form.
    EXPECT_NE(settings.find("<w:hideSpellingErrors/>"), std::string::npos);
    EXPECT_NE(settings.find("<w:hideGrammaticalErrors/>"), std::string::npos);
    const auto rels = fixtures::readRelationships(doc.parts.at("word/_rels/document.xml.rels"));
    // The target is relative to word/, so "settings.xml" means the part word/settings.xml checked
    // above.
    EXPECT_TRUE(std::any_of(rels.begin(), rels.end(),
                            [](const auto& rel) { return rel.target == "settings.xml"; }));
}

} // namespace
} // namespace cardan
