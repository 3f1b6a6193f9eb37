// Reading a written .docx back the way a word processor does: the zip archive through
// libzip, each XML part through a real XML parser, and the body as paragraphs with the
// formats of their runs, the picture and the page setup.
#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <zip.h>

namespace cardan::fixtures {

// The parts of a zip archive by name; nullopt when the file is not a consistent archive.
inline std::optional<std::map<std::string, std::string>> readZip(const std::string& file) {
    // Any failure, whether on open, on an entry's stat or on a short read, yields nullopt rather
    // than a partial map, so callers can tell an unreadable package from one that only lacks a
    // part.
    int error = 0;
    // ZIP_CHECKCONS asks libzip to check the archive's consistency on open, so an archive that
    // fails those checks returns null here.
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return std::nullopt;
    std::map<std::string, std::string> parts;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // zip_discard closes the archive without writing anything back, which fits the read-only
        // open.
        if (zip_stat_index(archive, i, 0, &st) != 0) {
            zip_discard(archive);
            return std::nullopt;
        }
        // The buffer is sized from the stat entry, and a read counts only if zip_fread returns
        // exactly that many bytes, so a truncated entry fails the whole archive.
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(archive, i, 0);
        const bool read =
            f && zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
        if (f)
            zip_fclose(f);
        if (!read) {
            zip_discard(archive);
            return std::nullopt;
        }
        // Keyed by entry name, so a later entry with a name already seen replaces the earlier
        // bytes.
        parts[st.name] = bytes;
    }
    zip_discard(archive);
    return parts;
}

// "" when `xml` is well-formed, else the parser's complaint.
inline std::string xmlError(const std::string& xml) {
    // QXmlStreamReader stops at the first error and then reports atEnd, so this loop ends on both
    // good and bad input, and errorString describes the first problem only.
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// One w:r with the properties found inside it; fields stay empty, zero or false when the run has
// no such property element.
struct Run {
    std::string text; // line breaks read as '\n', tabs as '\t'
    std::string font;
    double sizePt = 0;
    bool bold = false;
    std::string underline;
    std::string colour;
};

// The picture fields are empty or zero when the paragraph holds no wp:extent or a:blip.
struct Paragraph {
    std::string align;
    std::vector<Run> runs;
    std::string pictureRelationship; // the r:embed of a picture in it
    long pictureWidthEmu = 0;
    long pictureHeightEmu = 0;

    // Concatenates the runs in document order, so breaks and tabs inside runs appear as '\n' and
    // '\t' in the joined text.
    std::string text() const {
        std::string all;
        for (const Run& run : runs)
            all += run.text;
        return all;
    }
};

// Sizes and margins are the raw integer attributes; a missing attribute reads as 0, because
// QString::toInt returns 0 on empty text.
struct PageSetup {
    int widthTwips = 0;
    int heightTwips = 0;
    std::string orient;
    int top = 0, bottom = 0, left = 0, right = 0; // twips
};

struct Body {
    std::vector<Paragraph> paragraphs;
    PageSetup page;
};

// A single forward pass over start elements, where paragraph-level data goes to the last paragraph
// seen and run properties go to the run currently open; page setup is independent of paragraphs.
inline Body readBody(const std::string& documentXml) {
    Body body;
    QXmlStreamReader reader(QByteArray::fromStdString(documentXml));
    // Set only between the start and end of a w:r, so properties in paragraph properties,
    // including w:rFonts, w:sz and the w:tab entries of a tab-stop list, are ignored rather than
    // charged to a run.
    Run* run = nullptr;
    const auto attr = [&](const char* name) {
        return reader.attributes().value(QLatin1String(name)).toString();
    };
    while (!reader.atEnd()) {
        reader.readNext();
        // Matching uses the qualified name, so it relies on the w:, wp:, a: and r: prefixes as
        // written rather than on namespace URIs.
        const QString name = reader.qualifiedName().toString();
        if (reader.isEndElement() && name == "w:r")
            run = nullptr;
        if (!reader.isStartElement())
            continue;
        if (name == "w:p") {
            body.paragraphs.emplace_back();
        } else if (name == "w:jc" && !body.paragraphs.empty()) {
            body.paragraphs.back().align = attr("w:val").toStdString();
        } else if (name == "w:r" && !body.paragraphs.empty()) {
            body.paragraphs.back().runs.emplace_back();
            run = &body.paragraphs.back().runs.back();
        } else if (run && name == "w:rFonts") {
            run->font = attr("w:ascii").toStdString();
        } else if (run && name == "w:b") {
            // A bare w:b, or a w:val of "1" or "true", means bold; any other value such as "0" or
            // "false" clears it, and a run without w:b stays not bold.
            run->bold = attr("w:val").isEmpty() || attr("w:val") == "1" || attr("w:val") == "true";
        } else if (run && name == "w:sz") {
            // w:sz is in half-points, so w:val="28" gives 14 and "24" gives 12.
            run->sizePt = attr("w:val").toDouble() / 2;
        } else if (run && name == "w:u") {
            run->underline = attr("w:val").toStdString();
        } else if (run && name == "w:color") {
            run->colour = attr("w:val").toStdString();
        } else if (run && name == "w:t") {
            // readElementText consumes everything up to the closing w:t, so text split over
            // several w:t in one run is appended in order.
            run->text += reader.readElementText().toStdString();
        } else if (run && name == "w:br") {
            run->text += '\n';
        } else if (run && name == "w:tab") {
            run->text += '\t';
        } else if (name == "wp:extent" && !body.paragraphs.empty()) {
            body.paragraphs.back().pictureWidthEmu = attr("cx").toLong();
            body.paragraphs.back().pictureHeightEmu = attr("cy").toLong();
        } else if (name == "a:blip" && !body.paragraphs.empty()) {
            body.paragraphs.back().pictureRelationship = attr("r:embed").toStdString();
        } else if (name == "w:pgSz") {
            body.page.widthTwips = attr("w:w").toInt();
            body.page.heightTwips = attr("w:h").toInt();
            body.page.orient = attr("w:orient").toStdString();
        } else if (name == "w:pgMar") {
            body.page.top = attr("w:top").toInt();
            body.page.bottom = attr("w:bottom").toInt();
            body.page.left = attr("w:left").toInt();
            body.page.right = attr("w:right").toInt();
        }
    }
    return body;
}

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
};

// Matches the local name, so any prefix is ignored; missing attributes give empty strings, and
// Target is kept exactly as written, relative to the part's folder.
inline std::vector<Relationship> readRelationships(const std::string& xml) {
    std::vector<Relationship> list;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const auto a = reader.attributes();
            list.push_back({a.value("Id").toString().toStdString(),
                            a.value("Type").toString().toStdString(),
                            a.value("Target").toString().toStdString()});
        }
    }
    return list;
}

// Content types of the package: defaults by extension and overrides by part name.
struct ContentTypes {
    std::map<std::string, std::string> byExtension;
    std::map<std::string, std::string> byPart;

    // An Override wins over a Default: for "word/media/image1.png" the lookup tries
    // "/word/media/image1.png" in byPart, then "png" in byExtension. A name without a dot has no
    // extension, and an unknown type yields "".
    std::string of(const std::string& part) const {
        if (auto it = byPart.find("/" + part); it != byPart.end())
            return it->second;
        const auto dot = part.rfind('.');
        if (dot == std::string::npos)
            return {};
        auto it = byExtension.find(part.substr(dot + 1));
        return it == byExtension.end() ? std::string() : it->second;
    }
};

// Later entries with the same extension or part name replace earlier ones; elements other than
// Default and Override are skipped.
inline ContentTypes readContentTypes(const std::string& xml) {
    ContentTypes types;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        const std::string type = a.value("ContentType").toString().toStdString();
        if (reader.name() == QLatin1String("Default"))
            types.byExtension[a.value("Extension").toString().toStdString()] = type;
        else if (reader.name() == QLatin1String("Override"))
            types.byPart[a.value("PartName").toString().toStdString()] = type;
    }
    return types;
}

} // namespace cardan::fixtures
