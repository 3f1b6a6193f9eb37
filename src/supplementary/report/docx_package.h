// The .docx package: its parts zipped in memory, and a document of headings, paragraphs,
// tables and pictures on portrait A4 with a footer carrying the page numbers. Tables and
// pictures are kept whole on a page. Standard C++ with libzip; no windows.
#pragma once

#include "layout/outcome.h"

#include <string>
#include <variant>
#include <vector>

namespace cardan::report {

// One file of the package, by its name inside it.
struct Part {
    std::string name;
    std::string bytes;
};

// The parts packed into a zip archive in memory (a PNG stored as it is, the rest
// compressed); "" with `error` set when libzip fails.
std::string zipped(const std::vector<Part>& parts, std::string& error);

// Whether the bytes begin as a PNG file does.
bool isPng(const std::string& bytes);

// The parts every package of ours holds beside its document. The package's relationships
// (to the document and its properties).
std::string packageRelationshipsPart();
// [Content_Types].xml: XML and PNG parts, the document, its styles and settings, and the
// footer when the document has one.
std::string contentTypesPart(bool withFooter);
// The document's properties: title, author and the time written.
std::string corePropertiesPart(const std::string& title, const std::string& creator);
// The document's settings: spelling marks hidden in this document only; `updateFields` has
// the word processor fill the page number fields on opening.
std::string settingsPart(bool updateFields);
// The document part around its body (paragraphs, tables, pictures and the section's
// properties), with the namespaces every report's document uses.
std::string documentPartAround(const std::string& body);

// "Не удалось сохранить отчёт в файл «path»: reason."
std::string reportSaveFailure(const std::string& path, const std::string& reason);
// Zips the parts and writes them to `path` whole or not at all. A failure names the file;
// a full disk is told in the words every writer shares.
Outcome writePackage(const std::vector<Part>& parts, const std::string& path);

// Colours are "RRGGBB"; "" is the automatic colour (black).
struct DocxParagraph {
    std::string text; // UTF-8; line breaks stay line breaks
    double sizePt = 10;
    bool bold = false;
    bool centred = false;
    std::string colour;
    bool pageBreakBefore = false;
    bool keepWithNext = false; // a caption stays on the page of what follows it
};

struct DocxCell {
    std::string text;
    bool bold = false;
    std::string colour;
    std::string shading; // the cell's background, "" for none
    bool alignRight = false;
};

// A table with a grid; every row has one cell per column. The whole table stays on one
// page when it fits there.
struct DocxTable {
    std::vector<double> columnWidthsMm;
    std::vector<std::vector<DocxCell>> rows;
    int headerRows = 1; // bold rows on a grey background, repeated on a following page
    double sizePt = 9;
};

// A PNG placed inline, centred, at the given size on the page.
struct DocxPicture {
    std::string png;
    double widthMm = 0;
    double heightMm = 0;
    bool pageBreakBefore = false;
};

using DocxBlock = std::variant<DocxParagraph, DocxTable, DocxPicture>;

struct DocxDocument {
    std::string title; // the document's properties
    std::string creator;
    std::string footer; // left in every page's footer; "стр. N из M" stands right of it
    std::string font = "PT Sans";
    double leftMarginMm = 20, rightMarginMm = 10, topMarginMm = 15, bottomMarginMm = 15;
    std::vector<DocxBlock> blocks;
};

// Writes the document to `path` (UTF-8) whole or not at all, as writeWholeFile does. Fails
// with a Russian message naming the file.
Outcome writeDocxDocument(const DocxDocument& document, const std::string& path);

} // namespace cardan::report
