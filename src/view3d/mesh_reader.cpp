// Model file reading with the checks around VTK's readers. VTK's STL reader takes any bytes
// for a binary STL (a truncated file or random data becomes stray triangles without an
// error), and its VRML importer crashes on many malformed files, so the file's kind and
// soundness are settled here first and VTK only reads what is known to be well formed.
#include "mesh_reader.h"

#include "binary_stl.h"
#include "model_check.h"
#include "model_geometry.h"
#include "vrml_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkAlgorithm.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkLogger.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkVRMLImporter.h>

namespace cardan::view3d {

namespace {

// How much of an ASCII STL is looked at to tell it from a binary one, as VTK does.
constexpr std::size_t kTextProbeBytes = 4096;
// How much of it VTK's reader looks at to tell the two apart.
constexpr std::size_t kVtkProbeBytes = 256;

constexpr std::string_view kVrmlHeader = "#VRML";

// Counts the errors VTK reports while it is installed, instead of printing them: a
// reader's complaint is the sign of a damaged file, and is turned into our message.
class ErrorCounter : public vtkOutputWindow {
  public:
    static ErrorCounter* New();
    vtkTypeMacro(ErrorCounter, vtkOutputWindow);

    void DisplayErrorText(const char*) override { ++errors; }
    void DisplayWarningText(const char*) override {}
    void DisplayGenericWarningText(const char*) override {}
    void DisplayDebugText(const char*) override {}
    void DisplayText(const char*) override {}

    int errors = 0;
};
vtkStandardNewMacro(ErrorCounter);

// While a reader runs, VTK's messages go to the counter, and its logger (which would print
// the same errors to the terminal) is silent.
class ScopedErrorCapture {
  public:
    ScopedErrorCapture()
        : previous_(vtkOutputWindow::GetInstance()),
          previousLogging_(vtkLogger::GetCurrentVerbosityCutoff()) {
        vtkOutputWindow::SetInstance(counter_);
        vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
    }
    ~ScopedErrorCapture() {
        vtkLogger::SetStderrVerbosity(previousLogging_);
        vtkOutputWindow::SetInstance(previous_);
    }
    ScopedErrorCapture(const ScopedErrorCapture&) = delete;
    ScopedErrorCapture& operator=(const ScopedErrorCapture&) = delete;

    bool sawError() const { return counter_->errors > 0; }

  private:
    vtkSmartPointer<vtkOutputWindow> previous_;
    vtkLogger::Verbosity previousLogging_;
    vtkNew<ErrorCounter> counter_;
};

std::string lowerExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::string failure(const std::filesystem::path& file, const std::string& reason) {
    return "Не удалось загрузить модель из файла «" + file.u8string() + "»: " + reason + ".";
}

// Failed with the reason alone; the caller names the file.
Outcome readAll(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Outcome::failed("файл не открывается (нет доступа)");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return Outcome::failed("ошибка чтения файла");
    return Outcome::done();
}

Outcome readPrefix(const std::filesystem::path& file, std::size_t count, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Outcome::failed("файл не открывается (нет доступа)");
    bytes.resize(count);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Outcome::done();
}

bool startsWithWord(std::string_view bytes, std::string_view word) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes.substr(first, word.size()) == word;
}

bool isText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x7F;
    });
}

// The keyword at the start of `line` (after blanks) in either case, followed by a blank or
// the end of the line: "solid", "SOLID", "Solid name".
bool startsWithKeyword(std::string_view line, std::string_view keyword) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || line.size() - first < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[first + i])) != keyword[i])
            return false;
    const std::size_t after = first + keyword.size();
    return after == line.size() || std::strchr(" \t\r\n", line[after]) != nullptr;
}

// An ASCII STL's text: the name after "solid" and "endsolid" may be in any code page (a
// Russian name in UTF-8 or in the Windows code page), every other line is plain ASCII.
bool isStlText(std::string_view bytes) {
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        const bool named = startsWithKeyword(line, "solid") || startsWithKeyword(line, "endsolid");
        const bool sound = named ? std::none_of(line.begin(), line.end(),
                                                [](char ch) {
                                                    const auto c = static_cast<unsigned char>(ch);
                                                    return c < 0x20 && c != '\t' && c != '\r';
                                                })
                                 : isText(line);
        if (!sound)
            return false;
        start = end + 1;
    }
    return true;
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Done, or failed with what is wrong: finite coordinates, point ids within the point list,
// and at least one face.
Outcome meshProblem(vtkPolyData* mesh) {
    const vtkIdType pointCount = mesh->GetNumberOfPoints();
    for (vtkIdType i = 0; i < pointCount; ++i) {
        double p[3];
        mesh->GetPoint(i, p);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return Outcome::failed("в модели есть нечисловые или слишком большие координаты");
    }
    for (vtkCellArray* cells : {mesh->GetPolys(), mesh->GetStrips()}) {
        const vtkIdType* ids = nullptr;
        vtkIdType size = 0;
        for (cells->InitTraversal(); cells->GetNextCell(size, ids);)
            for (vtkIdType k = 0; k < size; ++k)
                if (ids[k] < 0 || ids[k] >= pointCount)
                    return Outcome::failed("грань ссылается на несуществующую вершину");
    }
    if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0)
        return Outcome::failed("в модели нет ни одной грани");
    return Outcome::done();
}

// VTK's reader, merging shared corners through its point locator: the ASCII files' reader,
// and the peer the own binary reader is checked against.
vtkSmartPointer<vtkPolyData> readWithVtk(const std::filesystem::path& file, bool& failed) {
    vtkNew<vtkSTLReader> reader;
    reader->SetFileName(file.string().c_str());
    reader->MergingOn();
    {
        ScopedErrorCapture capture;
        reader->Update();
        failed = capture.sawError();
    }
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->ShallowCopy(reader->GetOutput());
    return mesh;
}

// The ASCII file line by line into `copy`, each "solid" and "endsolid" line without the
// name after its keyword; the facets as they are.
bool copyWithoutSolidNames(const std::filesystem::path& file, QTemporaryFile& copy) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !copy.open())
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (startsWithKeyword(line, "solid"))
            line = "solid";
        else if (startsWithKeyword(line, "endsolid"))
            line = "endsolid";
        line += '\n';
        if (copy.write(line.data(), static_cast<qint64>(line.size())) !=
            static_cast<qint64>(line.size()))
            return false;
    }
    return !in.bad() && copy.flush();
}

MeshReading readStl(const std::filesystem::path& file, std::uintmax_t size) {
    std::string head;
    if (const Outcome read = readPrefix(file, kTextProbeBytes, head); !read.isDone())
        return {Outcome::failed(failure(file, read.message)), nullptr};

    const bool sizeFitsBinary =
        size >= kStlHeaderBytes && (size - kStlHeaderBytes) % kStlFacetBytes == 0;
    const bool binary = sizeFitsBinary && head.size() >= kStlHeaderBytes &&
                        littleEndian32(head, 80) == (size - kStlHeaderBytes) / kStlFacetBytes;
    if (binary) {
        MeshReading reading = readBinaryStl(file, littleEndian32(head, 80));
        if (!reading.isDone())
            reading.message = failure(file, reading.message);
        return reading;
    }
    if (startsWithWord(head, kVrmlHeader))
        return {Outcome::failed(failure(file, "файл содержит модель VRML, а не STL")), nullptr};
    // Many binary files also begin with "solid" in their header; only a text is ASCII.
    if (!startsWithKeyword(head.substr(0, head.find('\n')), "solid") || !isStlText(head))
        return {Outcome::failed(failure(file, "это не модель STL, или файл повреждён (обрезан)")),
                nullptr};

    // VTK tells an ASCII file from a binary one by the share of plain text in its first 256
    // bytes: a Russian name of the solid would have it read the text as binary facets. It
    // reads a copy with the names left out then.
    std::unique_ptr<QTemporaryFile> unnamed;
    if (!isText(std::string_view(head).substr(0, kVtkProbeBytes))) {
        unnamed = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/cardan-model-XXXXXX.stl");
        if (!copyWithoutSolidNames(file, *unnamed))
            return {Outcome::failed(failure(file, "не удалось записать временный файл")), nullptr};
    }
    bool failed = false;
    auto mesh = readWithVtk(
        unnamed ? std::filesystem::path(QFile::encodeName(unnamed->fileName()).toStdString())
                : file,
        failed);
    if (failed)
        return {Outcome::failed(failure(file, "файл STL повреждён или обрезан")), nullptr};
    if (const Outcome sound = meshProblem(mesh); !sound.isDone())
        return {Outcome::failed(failure(file, sound.message)), nullptr};
    return {Outcome::done(), mesh};
}

vtkSmartPointer<vtkCellArray> withAtLeastThreeCorners(vtkCellArray* cells) {
    auto kept = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType* ids = nullptr;
    vtkIdType size = 0;
    for (cells->InitTraversal(); cells->GetNextCell(size, ids);)
        if (size >= 3)
            kept->InsertNextCell(size, ids);
    return kept;
}

// The importer builds one actor per shape, placed by the transforms above it; the shape's
// faces are taken in the model's frame through the actor's matrix.
vtkSmartPointer<vtkPolyData> gatherShapes(vtkRenderer* renderer, std::string& problem) {
    vtkNew<vtkAppendPolyData> append;
    vtkActorCollection* actors = renderer->GetActors();
    actors->InitTraversal();
    while (vtkActor* actor = actors->GetNextActor()) {
        vtkMapper* mapper = actor->GetMapper();
        if (!mapper)
            continue;
        if (vtkAlgorithm* source = mapper->GetInputAlgorithm())
            source->Update();
        auto* shape = vtkPolyData::SafeDownCast(mapper->GetInputDataObject(0, 0));
        if (!shape || !shape->GetPoints())
            continue;
        // Only what the view draws: faces of three corners or more; no lines, points,
        // attributes, nor the empty faces a stray "-1" in an index list makes.
        vtkNew<vtkPolyData> faces;
        faces->SetPoints(shape->GetPoints());
        faces->SetPolys(withAtLeastThreeCorners(shape->GetPolys()));
        faces->SetStrips(withAtLeastThreeCorners(shape->GetStrips()));
        if (faces->GetNumberOfPolys() + faces->GetNumberOfStrips() == 0)
            continue;
        vtkMatrix4x4* m = actor->GetMatrix();
        vtkNew<vtkPoints> placed;
        placed->SetDataTypeToFloat();
        placed->SetNumberOfPoints(faces->GetNumberOfPoints());
        for (vtkIdType i = 0; i < faces->GetNumberOfPoints(); ++i) {
            double p[4] = {0, 0, 0, 1};
            faces->GetPoint(i, p);
            double q[4];
            m->MultiplyPoint(p, q);
            placed->SetPoint(i, q[0], q[1], q[2]);
        }
        vtkNew<vtkPolyData> piece;
        piece->SetPoints(placed);
        piece->SetPolys(faces->GetPolys());
        piece->SetStrips(faces->GetStrips());
        // Checked as placed: sound numbers in the file can still overflow through the
        // transforms above the shape (a huge translation, scales multiplied).
        if (Outcome sound = meshProblem(piece); !sound.isDone()) {
            problem = std::move(sound.message);
            return nullptr;
        }
        append->AddInputData(piece);
    }
    if (append->GetNumberOfInputConnections(0) == 0) {
        problem = "в модели нет ни одной грани";
        return nullptr;
    }
    append->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->ShallowCopy(append->GetOutput());
    return mesh;
}

MeshReading readVrml(const std::filesystem::path& file) {
    std::string text;
    if (const Outcome read = readAll(file, text); !read.isDone())
        return {Outcome::failed(failure(file, read.message)), nullptr};
    if (!startsWithWord(text, kVrmlHeader) &&
        startsWithKeyword(std::string_view(text).substr(0, text.find('\n')), "solid"))
        return {Outcome::failed(failure(file, "файл содержит модель STL, а не VRML")), nullptr};
    const VrmlCheck check = checkVrml(text);
    if (!check.isDone())
        return {Outcome::failed(failure(file, "файл VRML повреждён или не поддерживается (" +
                                                  check.message + ")")),
                nullptr};

    // The importer reads from a file: it gets the checked geometry in a temporary one.
    QTemporaryFile geometryFile;
    geometryFile.setFileTemplate(QDir::tempPath() + "/cardan-model-XXXXXX.wrl");
    if (!geometryFile.open() ||
        geometryFile.write(check.geometryOnly.data(),
                           static_cast<qint64>(check.geometryOnly.size())) !=
            static_cast<qint64>(check.geometryOnly.size()) ||
        !geometryFile.flush())
        return {Outcome::failed(failure(file, "не удалось записать временный файл")), nullptr};

    vtkNew<vtkVRMLImporter> importer;
    vtkNew<vtkRenderWindow> window; // the importer places its actors in a renderer
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    importer->SetRenderWindow(window);
    importer->SetFileName(QFile::encodeName(geometryFile.fileName()).constData());
    std::string problem;
    vtkSmartPointer<vtkPolyData> mesh;
    {
        ScopedErrorCapture capture;
        importer->Update();
        if (capture.sawError())
            problem = "файл VRML повреждён";
        else
            mesh = gatherShapes(renderer, problem);
    }
    if (!mesh)
        return {Outcome::failed(failure(file, problem)), nullptr};
    return {Outcome::done(), mesh};
}

// The reader the extension names, whatever the file's own name ends in.
MeshReading readMeshFileAs(const std::filesystem::path& file, std::string_view ext) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return {Outcome::failed(failure(file, "файл не найден")), nullptr};
    if (!std::filesystem::is_regular_file(status))
        return {Outcome::failed(failure(file, "это не файл")), nullptr};
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return {Outcome::failed(failure(file, "файл не открывается (нет доступа)")), nullptr};
    if (size == 0)
        return {Outcome::failed(failure(file, "файл пуст")), nullptr};

    if (ext == ".stl")
        return readStl(file, size);
    if (ext == ".wrl")
        return readVrml(file);
    return {
        Outcome::failed(failure(file, "такой формат не поддерживается, нужен файл .stl или .wrl")),
        nullptr};
}

} // namespace

MeshReading readMeshFile(const std::filesystem::path& file) {
    return readMeshFileAs(file, lowerExtension(file));
}

Outcome checkModelFile(const std::filesystem::path& file, std::string_view extension) {
    return readMeshFileAs(file, extension);
}

namespace {

// A reading's outcome, and its mesh's lists once it is done.
ModelGeometry geometryOf(const Outcome& outcome, vtkPolyData* mesh, GeometryLists lists) {
    ModelGeometry geometry;
    static_cast<Outcome&>(geometry) = outcome;
    if (mesh == nullptr || !geometry.isDone())
        return geometry;
    geometry.pointCount = static_cast<std::size_t>(mesh->GetNumberOfPoints());
    geometry.triangleCount = static_cast<std::size_t>(mesh->GetNumberOfPolys());
    if (lists == GeometryLists::CountsOnly)
        return geometry;
    geometry.points.reserve(geometry.pointCount);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
        double p[3];
        mesh->GetPoint(i, p);
        geometry.points.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    geometry.triangles.reserve(geometry.triangleCount);
    const vtkIdType* ids = nullptr;
    vtkIdType size = 0;
    vtkCellArray* polys = mesh->GetPolys();
    for (polys->InitTraversal(); polys->GetNextCell(size, ids);)
        if (size == 3)
            geometry.triangles.push_back({ids[0], ids[1], ids[2]});
        else
            static_cast<Outcome&>(geometry) =
                Outcome::failed("грань не треугольная"); // an STL holds triangles only
    return geometry;
}

} // namespace

ModelGeometry readStlGeometry(const std::filesystem::path& file, StlReader reader,
                              GeometryLists lists) {
    if (reader == StlReader::Own) {
        const MeshReading reading = readMeshFile(file);
        return geometryOf(reading, reading.mesh, lists);
    }
    bool failed = false;
    const vtkSmartPointer<vtkPolyData> mesh = readWithVtk(file, failed);
    return geometryOf(failed ? Outcome::failed(failure(file, "файл STL повреждён или обрезан"))
                             : Outcome::done(),
                      mesh, lists);
}

ModelGeometry readBinaryStlGeometry(const std::filesystem::path& file, std::uint32_t count,
                                    std::uint32_t firstRun) {
    const MeshReading reading = readBinaryStl(file, count, firstRun);
    return geometryOf(reading, reading.mesh, GeometryLists::Copied);
}

} // namespace cardan::view3d
