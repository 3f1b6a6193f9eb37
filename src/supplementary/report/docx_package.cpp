// The .docx package: parts zipped in memory and the general document of the layout
// report: WordprocessingML paragraphs, tables whose rows hold together, inline pictures,
// and a footer with the page number fields.
#include "supplementary/report/docx_package.h"

#include "layout/disk_space.h"
#include "layout/whole_file.h"
#include "supplementary/report/wordml_text.h"

#include <cmath>
#include <ctime>
#include <zip.h>

namespace cardan::report {

// Builds the ZIP archive in a growable memory buffer and then reads it back out. The result is an
// empty string on any failure, with `error` set. The caller treats the empty result as its failure
// signal. This works because a finished archive always holds at least its 22-byte
// end-of-central-directory record.
std::string zipped(const std::vector<Part>& parts, std::string& error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    // An empty buffer source that libzip can write into. It grows as zip_close writes the archive.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return {};
    }
    zip_source_keep(buffer); // the archive's close would free it before it is read
    // ZIP_TRUNCATE starts a new, empty archive in the buffer. From here on, every return frees
    // `buffer` once, which balances the reference taken by zip_source_keep.
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!archive) {
        error = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(buffer);
        return {};
    }
    zip_error_fini(&zerr);

    for (const Part& part : parts) {
        // With a free flag of 0, libzip does not copy `part.bytes`. It reads them when zip_close
        // runs, so `parts` must stay alive and unchanged until then. It does, because `parts` is
        // held by const reference for the whole call.
        zip_source_t* data = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        // A failed source creation gives index -1, so it takes the same failure path as a failed
        // add. On success the archive owns `data`. That is why `data` is freed only when
        // zip_file_add itself failed.
        const zip_int64_t index =
            data ? zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            // The message is taken before zip_discard, because the archive that holds the message
            // goes away with it.
            error = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            return {};
        }
        // A PNG is compressed already.
        if (part.name.size() > 4 && part.name.compare(part.name.size() - 4, 4, ".png") == 0)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // The archive bytes, including every part's data, are written into `buffer` only here. A
    // failed close leaves the archive open, which is why it is discarded.
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }

    std::string bytes;
    // The buffer is opened again for reading. Seeking to the end and telling gives the archive's
    // size. The seek back to the start lets a single read fetch everything.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            // A short read clears the bytes, so a partial archive is never returned.
            if (zip_source_read(buffer, bytes.data(), bytes.size()) != size)
                bytes.clear();
        }
        zip_source_close(buffer);
    }
    if (bytes.empty())
        error = "архив не прочитан из памяти";
    zip_source_free(buffer);
    return bytes;
}

// Compares the first eight bytes with the PNG signature. A string shorter than eight bytes,
// including an empty one, compares unequal and so is not a PNG.
bool isPng(const std::string& bytes) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    return bytes.compare(0, signature.size(), signature) == 0;
}

// rId1 and rId2 are local to this relationships part. Nothing else in the package refers to them.
std::string packageRelationshipsPart() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/>"
           "</Relationships>";
}

// writeDocxDocument always passes true, and it always writes word/footer1.xml to match.
std::string contentTypesPart(bool withFooter) {
    const std::string wordml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" +
        wordml + "document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\"" +
        wordml + "styles+xml\"/><Override PartName=\"/word/settings.xml\" ContentType=\"" + wordml +
        "settings+xml\"/>";
    if (withFooter)
        xml +=
            "<Override PartName=\"/word/footer1.xml\" ContentType=\"" + wordml + "footer+xml\"/>";
    return xml + "<Override PartName=\"/docProps/core.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                 "</Types>";
}

// The creation time is UTC in W3CDTF form, 20 characters, which fits the 32-byte buffer. If
// gmtime_r fails, `created` stays empty and the element has no content. Title and creator go
// through escapedPlainText, so line breaks and tabs become blanks.
std::string corePropertiesPart(const std::string& title, const std::string& creator) {
    char created[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>" +
           escapedPlainText(title) + "</dc:title><dc:creator>" + escapedPlainText(creator) +
           "</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">" + created +
           "</dcterms:created></cp:coreProperties>";
}

// These prefixes cover everything the body uses. `w` is for the text. `r` is for the footer
// reference and the pictures' r:embed. `wp`, `a` and `pic` are for the inline pictures.
std::string documentPartAround(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<w:body>" +
           body + "</w:body></w:document>";
}

// The default tab stop of 708 twips is about 12.5 mm. With `updateFields`, the word processor
// recomputes fields such as the footer's PAGE and NUMPAGES when the file is opened.
std::string settingsPart(bool updateFields) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<w:settings "
                       "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:hideSpellingErrors/><w:hideGrammaticalErrors/>"
                       "<w:proofState w:spelling=\"clean\" w:grammar=\"clean\"/>"
                       "<w:defaultTabStop w:val=\"708\"/>") +
           (updateFields ? "<w:updateFields w:val=\"true\"/>" : "") +
           "<w:characterSpacingControl w:val=\"doNotCompress\"/>"
           "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
           "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
           "</w:settings>";
}

std::string reportSaveFailure(const std::string& path, const std::string& reason) {
    return "Не удалось сохранить отчёт в файл «" + path + "»: " + reason + ".";
}

// Either the zip or the write can fail. A full-disk message from writeWholeFile is passed on
// unchanged. Any other failure is wrapped so that it names the file.
Outcome writePackage(const std::vector<Part>& parts, const std::string& path) {
    std::string zipError;
    const std::string package = zipped(parts, zipError);
    if (package.empty())
        return Outcome::failed(
            reportSaveFailure(path, "не удалось собрать документ (" + zipError + ")"));
    if (const Outcome written = writeWholeFile(path, package); !written.isDone())
        return isOutOfSpaceMessage(written.message)
                   ? written
                   : Outcome::failed(reportSaveFailure(path, written.message));
    return Outcome::done();
}

namespace {

// Word measures the page in twentieths of a point (twips), pictures in English Metric
// Units, type in half points.
long twips(double mm) {
    // There are 1440 twips to the inch and 25.4 mm to the inch. For example, 210 mm becomes
    // 11905.5, which rounds to 11906, and 297 mm becomes 16838.
    return std::lround(mm / 25.4 * 1440);
}
long emu(double mm) {
    // There are 914400 EMU to the inch, which is 36000 to the millimetre. So a 100 mm picture is
    // 3600000 EMU wide.
    return std::lround(mm * 36000);
}
// For example, 10.5 pt is written as 21 and 9 pt as 18.
std::string halfPoints(double pt) {
    return std::to_string(std::lround(pt * 2));
}

// A4 upright.
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;

// The `bCs` and `szCs` elements repeat bold and size for complex-script text, so both kinds of
// text take the same look.
std::string runProperties(double sizePt, bool bold, const std::string& colour) {
    std::string xml = "<w:rPr>";
    if (bold)
        xml += "<w:b/><w:bCs/>";
    if (!colour.empty())
        xml += "<w:color w:val=\"" + colour + "\"/>";
    return xml + "<w:sz w:val=\"" + halfPoints(sizePt) + "\"/><w:szCs w:val=\"" +
           halfPoints(sizePt) + "\"/></w:rPr>";
}

// The run properties go both into the paragraph properties, where they govern the paragraph mark,
// and onto the run. Because of this, an empty paragraph is only as tall as its size. An example is
// the 4 pt paragraph after a table. Empty text writes no run at all.
std::string paragraphXml(const std::string& text, double sizePt, bool bold,
                         const std::string& colour, const char* align, bool keepNext,
                         bool pageBreakBefore) {
    std::string xml = "<w:p><w:pPr>";
    if (keepNext)
        xml += "<w:keepNext/>";
    if (pageBreakBefore)
        xml += "<w:pageBreakBefore/>";
    xml += std::string("<w:jc w:val=\"") + align + "\"/>" + runProperties(sizePt, bold, colour) +
           "</w:pPr>";
    if (!text.empty())
        xml += "<w:r>" + runProperties(sizePt, bold, colour) + runContent(text) + "</w:r>";
    return xml + "</w:p>";
}

// The space after is half the font size, given in twips: 10 pt × 0.5 × 20 = 100 twips, which is 5
// pt. The offset 7 is the length of "<w:pPr>", so the spacing goes first inside the properties.
std::string paragraphXml(const DocxParagraph& p) {
    std::string xml =
        paragraphXml(p.text, p.sizePt, p.bold, p.colour, p.centred ? "center" : "left",
                     p.keepWithNext, p.pageBreakBefore);
    // Some space after a paragraph, as the PDF leaves it.
    return xml.replace(xml.find("<w:pPr>") + 7, 0,
                       "<w:spacing w:before=\"0\" w:after=\"" +
                           std::to_string(std::lround(p.sizePt * 0.5 * 20)) + "\"/>");
}

// With a fixed layout, the column widths come from the grid in twips rather than from the cell
// contents. The borders are 4 eighths of a point (0.5 pt), grey. The left and right cell margins
// of 85 twips are about 1.5 mm.
std::string tableXml(const DocxTable& table) {
    std::string xml = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:jc w:val=\"center\"/>"
                      "<w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        xml += std::string("<w:") + side +
               " w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
               "w:color=\"808080\"/>";
    xml += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/><w:tblCellMar>"
           "<w:left w:w=\"85\" w:type=\"dxa\"/><w:right w:w=\"85\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr><w:tblGrid>";
    for (double width : table.columnWidthsMm)
        xml += "<w:gridCol w:w=\"" + std::to_string(twips(width)) + "\"/>";
    xml += "</w:tblGrid>";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // Rows are header rows while their index is below `headerRows`. A `headerRows` of zero or
        // less gives no header rows.
        const bool header = int(r) < table.headerRows;
        // Every row but the last keeps with the next: the table moves to a page as a whole.
        const bool keepNext = r + 1 < table.rows.size();
        // `cantSplit` keeps each row on one page. `tblHeader` repeats the header rows at the top
        // of each following page of the table.
        xml += "<w:tr><w:trPr><w:cantSplit/>";
        if (header)
            xml += "<w:tblHeader/>";
        xml += "</w:trPr>";
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            const DocxCell& cell = table.rows[r][c];
            // A row with more cells than there are column widths gives each extra cell 20 mm.
            const double width = c < table.columnWidthsMm.size() ? table.columnWidthsMm[c] : 20;
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twips(width)) +
                   "\" w:type=\"dxa\"/>";
            // A header cell without its own shading gets light grey, while a shading set on the
            // cell wins. Header cells are always bold.
            const std::string shading = header && cell.shading.empty() ? "E6E6E6" : cell.shading;
            if (!shading.empty())
                xml += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + shading + "\"/>";
            xml += "<w:vAlign w:val=\"center\"/></w:tcPr>";
            std::string paragraph =
                paragraphXml(cell.text, table.sizePt, cell.bold || header, cell.colour,
                             cell.alignRight ? "right" : "left", keepNext, false);
            // The same insertion at the start of the properties as for a paragraph. Here it gives
            // 20 twips, which is 1 pt, above and below the text in each cell.
            paragraph.replace(paragraph.find("<w:pPr>") + 7, 0,
                              "<w:spacing w:before=\"20\" w:after=\"20\"/>");
            xml += paragraph + "</w:tc>";
        }
        xml += "</w:tr>";
    }
    // The paragraph Word requires between a table and what follows, small.
    return xml + "</w:tbl>" + paragraphXml("", 4, false, "", "left", false, false);
}

// `index` counts pictures from zero in block order. The id `index + 1` must match rIdPicture<id>
// in documentRelationships and word/media/picture<id>.png in writeDocxDocument. All three number
// pictures the same way.
std::string pictureXml(const DocxPicture& picture, int index) {
    const std::string cx = std::to_string(emu(picture.widthMm));
    const std::string cy = std::to_string(emu(picture.heightMm));
    const std::string id = std::to_string(index + 1);
    std::string xml = "<w:p><w:pPr>";
    if (picture.pageBreakBefore)
        xml += "<w:pageBreakBefore/>";
    return xml +
           "<w:spacing w:before=\"0\" w:after=\"80\"/><w:jc w:val=\"center\"/></w:pPr><w:r>"
           "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           "<wp:extent cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
           "<wp:docPr id=\"" +
           id + "\" name=\"Рисунок " + id +
           "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
           "</wp:cNvGraphicFramePr><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" +
           id + "\" name=\"picture" + id +
           ".png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdPicture" + id +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
           "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// Walks the blocks in order, appends each block's XML, and counts the pictures into `pictures`,
// which starts from zero. documentRelationships then needs that count. The section properties come
// last, as the body's final element.
std::string documentPart(const DocxDocument& d, int& pictures) {
    std::string body;
    pictures = 0;
    for (const DocxBlock& block : d.blocks) {
        if (const auto* p = std::get_if<DocxParagraph>(&block))
            body += paragraphXml(*p);
        else if (const auto* t = std::get_if<DocxTable>(&block))
            body += tableXml(*t);
        else if (const auto* picture = std::get_if<DocxPicture>(&block))
            body += pictureXml(*picture, pictures++);
    }
    const auto mm = [](double value) { return std::to_string(twips(value)); };
    // The header and footer distances are half the top and bottom margins. For example, a 15 mm
    // bottom margin gives a 7.5 mm footer distance, which is 425 twips. The footer reference uses
    // rIdFooter from documentRelationships.
    body += "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>"
            "<w:pgSz w:w=\"" +
            mm(kPageWidthMm) + "\" w:h=\"" + mm(kPageHeightMm) + "\"/><w:pgMar w:top=\"" +
            mm(d.topMarginMm) + "\" w:right=\"" + mm(d.rightMarginMm) + "\" w:bottom=\"" +
            mm(d.bottomMarginMm) + "\" w:left=\"" + mm(d.leftMarginMm) + "\" w:header=\"" +
            mm(d.topMarginMm / 2) + "\" w:footer=\"" + mm(d.bottomMarginMm / 2) +
            "\" w:gutter=\"0\"/></w:sectPr>";
    return documentPartAround(body);
}

// A complex field is built as begin, instruction, separate, a shown result, then end. Each of
// these is in its own run with the same run properties, so the number keeps the footer's size.
std::string field(const char* instruction, double sizePt) {
    const std::string rPr = runProperties(sizePt, false, "");
    return "<w:r>" + rPr + "<w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>" + rPr +
           "<w:instrText xml:space=\"preserve\"> " + instruction + " </w:instrText></w:r><w:r>" +
           rPr + "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>" + rPr +
           "<w:t>1</w:t></w:r><w:r>" + rPr + "<w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The footer's text at the left, the page number at the right margin.
std::string footerPart(const DocxDocument& d) {
    // The right tab sits at the text width. With the default margins that is 210 − 20 − 10 = 180
    // mm, which is 10205 twips, so the page number ends at the right margin. A grey rule above
    // separates the footer from the body.
    constexpr double kSizePt = 8;
    const std::string rPr = runProperties(kSizePt, false, "");
    const long right = twips(kPageWidthMm - d.leftMarginMm - d.rightMarginMm);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<w:p><w:pPr><w:pBdr><w:top w:val=\"single\" w:sz=\"4\" w:space=\"1\" "
           "w:color=\"808080\"/></w:pBdr><w:tabs><w:tab w:val=\"right\" w:pos=\"" +
           std::to_string(right) + "\"/></w:tabs>" + rPr + "</w:pPr><w:r>" + rPr +
           runContent(d.footer) + "<w:tab/><w:t xml:space=\"preserve\">стр. </w:t></w:r>" +
           field("PAGE", kSizePt) + "<w:r>" + rPr + "<w:t xml:space=\"preserve\"> из </w:t></w:r>" +
           field("NUMPAGES", kSizePt) + "</w:p></w:ftr>";
}

// The default type is 20 half-points, which is 10 pt, with single line spacing and no space after.
// The font name is escaped, including double quotes, before it goes into the four attribute
// values.
std::string stylesPart(const DocxDocument& d) {
    const std::string font = escapedPlainText(d.font);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
           "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"" +
           font + "\" w:hAnsi=\"" + font + "\" w:eastAsia=\"" + font + "\" w:cs=\"" + font +
           "\"/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/><w:lang w:val=\"ru-RU\" "
           "w:eastAsia=\"ru-RU\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
           "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
           "</w:docDefaults>"
           "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
           "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
           "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style></w:styles>";
}

// The fixed Ids rIdStyles, rIdSettings and rIdFooter are local to this part. rIdFooter is the one
// the section properties refer to. The picture relationships run from 1 to `pictures` to match
// pictureXml's ids.
std::string documentRelationships(int pictures) {
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStyles\" Type=\"" +
        type + "styles\" Target=\"styles.xml\"/><Relationship Id=\"rIdSettings\" Type=\"" + type +
        "settings\" Target=\"settings.xml\"/><Relationship Id=\"rIdFooter\" Type=\"" + type +
        "footer\" Target=\"footer1.xml\"/>";
    for (int i = 1; i <= pictures; ++i)
        xml += "<Relationship Id=\"rIdPicture" + std::to_string(i) + "\" Type=\"" + type +
               "image\" Target=\"media/picture" + std::to_string(i) + ".png\"/>";
    return xml + "</Relationships>";
}

} // namespace

// Every picture is checked before any part is built. The first bad one fails the whole write, and
// nothing is written.
Outcome writeDocxDocument(const DocxDocument& document, const std::string& path) {
    if (path.empty())
        return Outcome::failed("Не указан файл для сохранения отчёта.");
    std::vector<Part> pictureParts;
    for (const DocxBlock& block : document.blocks) {
        const auto* picture = std::get_if<DocxPicture>(&block);
        if (!picture)
            continue;
        if (!isPng(picture->png))
            return Outcome::failed(reportSaveFailure(path, "рисунок не в формате PNG"));
        // Both sizes must lie strictly between 0 and 1000 mm. A NaN size fails, because every
        // comparison with it is false.
        if (!(picture->widthMm > 0 && picture->heightMm > 0 && picture->widthMm < 1000 &&
              picture->heightMm < 1000))
            return Outcome::failed(reportSaveFailure(path, "неверный размер рисунка"));
        // The numbers run 1, 2, … in block order, the same numbering documentPart gives through
        // pictureXml.
        pictureParts.push_back(
            {"word/media/picture" + std::to_string(pictureParts.size() + 1) + ".png",
             picture->png});
    }
    int pictures = 0;
    // The elements of a braced initializer list are evaluated in order. So documentPart sets
    // `pictures` before documentRelationships reads it, and that order must be kept.
    std::vector<Part> parts{
        {"[Content_Types].xml", contentTypesPart(true)},
        {"_rels/.rels", packageRelationshipsPart()},
        {"docProps/core.xml", corePropertiesPart(document.title, document.creator)},
        {"word/document.xml", documentPart(document, pictures)},
        {"word/_rels/document.xml.rels", documentRelationships(pictures)},
        {"word/styles.xml", stylesPart(document)},
        {"word/settings.xml", settingsPart(true)},
        {"word/footer1.xml", footerPart(document)},
    };
    // The picture parts follow the XML parts. Their names are the targets listed in the document's
    // relationships.
    parts.insert(parts.end(), pictureParts.begin(), pictureParts.end());
    return writePackage(parts, path);
}

} // namespace cardan::report
