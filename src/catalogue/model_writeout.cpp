// Writing stored models out to files for the mesh loader, and reading chosen model files.
#include "catalogue/model_writeout.h"

#include "catalogue/fields.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

namespace cardan::catalogue {

std::optional<std::string> extensionForFormat(std::string_view rashirenie) {
    if (rashirenie == "stl")
        return ".stl";
    if (rashirenie == "wrl")
        return ".wrl";
    return std::nullopt;
}

bool isPlainFileName(std::string_view designation) {
    if (designation.empty() || designation == "." || designation == "..")
        return false;
    for (char c : designation) {
        // The byte is compared as unsigned because with a signed char every byte of a Cyrillic
        // letter is negative. "Д" is 0xD0 0x94, and 0xD0 as signed is -48, which would pass the
        // 0x20 test and refuse the name.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> modelFilePath(const std::filesystem::path& programDir,
                                                   std::string_view folder,
                                                   std::string_view designation,
                                                   std::string_view extension) {
    // The check comes before any joining. With "../x", operator/ would climb out of the folder,
    // and an absolute designation would replace the whole path.
    if (!isPlainFileName(designation))
        return std::nullopt;
    // The extension is appended as text rather than set through replace_extension, so a
    // designation with its own dot, such as "A.1", becomes "A.1.stl".
    std::string name(designation);
    name += extension;
    return programDir / std::filesystem::path(folder) / std::filesystem::path(name);
}

namespace {

// The bytes of the current row's model as they lie in the dataset, not copied: a model can
// be tens of megabytes, and the write-out only passes them on to the file. Empty when there
// is none. A model kept as text (as an older catalogue may hold it) is its text's bytes,
// copied into `text`.
std::string_view modelBytes(const Dataset& dataset, std::string_view field, std::string& text) {
    // The caller's `text` must outlive the returned view; writeOutModel keeps it as a local for
    // exactly that.
    const int column = dataset.fieldIndex(field);
    if (const Bytes* bytes = dataset.model(dataset.currentRow(), column))
        return {reinterpret_cast<const char*>(bytes->data()), bytes->size()};
    // With no stored bytes, only a string value is copied into `text`. Any other value leaves
    // `text` empty, and the empty view is read as no model.
    const Value v = dataset.value(dataset.currentRow(), column);
    if (const auto* s = std::get_if<std::string>(&v))
        text = *s;
    return text;
}

// Writes through a fresh file in the same folder and renames it over the target: the
// loader never sees half a model, and a link in the target's place is replaced, not
// followed out of the folder.
Status writeFileWhole(const std::filesystem::path& target, std::string_view bytes) {
    // The random suffix gives, for example, "Part.stl.tmp2846109". The temporary lies beside the
    // target, so the later rename stays within one folder.
    std::random_device randomSource;
    std::filesystem::path temporary = target;
    temporary += ".tmp" + std::to_string(randomSource());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a failure to write the last bytes also
        // shows in the stream state.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Status::failed("Не удалось записать файл модели " + target.generic_string() +
                                  ".");
        }
    }
    std::error_code error;
    // Rename replaces an existing target in one step, so the loader sees either the old file or
    // the new one.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // The result of this cleanup goes unchecked; the failure reported is the rename's.
        std::filesystem::remove(temporary, error);
        return Status::failed("Не удалось записать файл модели " + target.generic_string() + ".");
    }
    return Status::done();
}

} // namespace

WriteOut writeOutModel(const Dataset& dataset, const ModelSource& source,
                       const std::filesystem::path& programDir, const MeshLoad& load) {
    WriteOut out;
    std::string text;
    // `text` is declared here so that the view returned by modelBytes stays valid through the
    // whole write.
    const std::string_view bytes = modelBytes(dataset, source.blobField, text);
    // An empty model returns NoModel with no file and no error.
    if (bytes.empty())
        return out;

    // Every return from here down is a failure until the last step sets Loaded.
    out.result = WriteOut::Result::Failed;
    const std::string designation = dataset.readText(source.designationField);
    const std::optional<std::filesystem::path> file =
        modelFilePath(programDir, source.folder, designation, source.extension);
    if (!file) {
        out.error = "Обозначение «" + designation + "» нельзя сделать именем файла.";
        return out;
    }
    std::error_code error;
    std::filesystem::create_directories(file->parent_path(), error);
    if (error) {
        out.error = "Не удалось создать папку " + file->parent_path().generic_string() + ".";
        return out;
    }
    Status written = writeFileWhole(*file, bytes);
    if (!written.ok()) {
        out.error = written.message();
        return out;
    }
    // The path is recorded before loading, so a caller can still remove the file when the loader
    // refuses it.
    out.file = *file;
    // With no loader bound, a file that was written counts as Loaded.
    if (load) {
        if (Outcome loaded = load(*file); !loaded.isDone()) {
            out.error = std::move(loaded.message);
            return out;
        }
    }
    out.result = WriteOut::Result::Loaded;
    return out;
}

WriteOut writeOutPowerUnitModel(const Dataset& kpp, const std::filesystem::path& programDir,
                                const MeshLoad& load) {
    const std::optional<std::string> extension =
        extensionForFormat(kpp.readText(fields::Tab_KPP::Rashirenie));
    if (!extension) {
        WriteOut out;
        std::string text;
        // Without a known extension there is no file name. A row in the format "xyz" that holds a
        // model fails, while one without a model stays NoModel.
        if (!modelBytes(kpp, fields::Tab_KPP::Model3D, text).empty()) {
            out.result = WriteOut::Result::Failed;
            out.error =
                "Формат модели «" + kpp.readText(fields::Tab_KPP::Rashirenie) + "» не известен.";
        }
        return out;
    }
    return writeOutModel(
        kpp, {fields::Tab_KPP::Model3D, fields::Tab_KPP::Obozn, kTempFolder, *extension},
        programDir, load);
}

Status removeModelFile(const std::filesystem::path& programDir, std::string_view folder,
                       std::string_view designation, std::string_view extension) {
    const std::optional<std::filesystem::path> file =
        modelFilePath(programDir, folder, designation, extension);
    if (!file)
        return Status::done(); // nothing can have been written under such a name
    std::error_code error;
    // Removing a missing file returns false without setting `error`, so only a real refusal
    // reaches the message.
    std::filesystem::remove(*file, error);
    if (error)
        return Status::failed("Не удалось удалить файл " + file->generic_string() + ".");
    return Status::done();
}

Status readModelFile(const std::filesystem::path& file, Bytes& bytes) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    // The size is taken from the file system so that the buffer is allocated in one piece before
    // reading.
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error)
        return Status::failed("Не удалось прочитать файл " + file.generic_string() + ".");
    try {
        Bytes read(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(size));
        if (!in && size > 0)
            return Status::failed("Не удалось прочитать файл " + file.generic_string() + ".");
        // `bytes` is replaced only after the whole file is in hand, so a failed read leaves the
        // caller's bytes as they were.
        bytes = std::move(read);
    } catch (const std::bad_alloc&) {
        return Status::failed("Файл " + file.generic_string() + " слишком велик.");
    }
    return Status::done();
}

} // namespace cardan::catalogue
