// Loading models into the scene through the 3D view: STL and VRML chosen by the extension
// in either letter case, every kind of unreadable file refused with a Russian message
// that names it while the mesh keeps its model, and the object's transform untouched.
#include "box_models.h"
#include "view3d/scene_view.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace cardan;
using boxes::Box;

// Registers std::string as a metatype so that the data columns and QFETCH can carry raw file
// bytes.
Q_DECLARE_METATYPE(std::string)

namespace {

// Two boxes that do not overlap. An ASCII file with both gives 24 faces against one box's 12,
// which shows that both solids were read.
const Box kUnitBox{{0, 0, 0}, {100, 50, 20}};
const Box kOtherBox{{200, 0, 0}, {260, 40, 40}};

// Overwrites in place: as many bytes as `by` holds are replaced from `at`, so the length stays the
// same when they fit. For example, "solid part" overwrites the first ten bytes of a binary header.
std::string withBytesReplaced(std::string bytes, std::size_t at, const std::string& by) {
    bytes.replace(at, by.size(), by);
    return bytes;
}

std::string vrml(const std::string& body) {
    // Every VRML row gets this 2.0 header line. The VRML 1.0 row shows that another header is
    // refused.
    return "#VRML V2.0 utf8\n" + body + "\n";
}

// A single triangle. The -1 in coordIndex closes the face.
const char* kTriangle = "coord Coordinate { point [ 0 0 0, 100 0 0, 0 100 0 ] } "
                        "coordIndex [ 0 1 2 -1 ]";

// A file as CAD exporters write it: furniture, appearance, normals and colours (which the
// view does not draw), and one shape used twice.
std::string exportedVrml() {
    // Its row expects 2 faces: the triangle once directly, and once more through USE Part under a
    // 50-unit translation. The lights, viewpoint, normals and colours add none.
    return vrml(std::string("WorldInfo { title \"part\" }\n"
                            "NavigationInfo { type [ \"EXAMINE\" ] }\n"
                            "DEF Light DirectionalLight { direction 0 0 -1 }\n"
                            "Viewpoint { position 0 0 1000 }\n"
                            "DEF Part Transform { children [ Shape {\n"
                            "  appearance Appearance { material Material { } }\n"
                            "  geometry IndexedFaceSet { ") +
                kTriangle +
                " normal Normal { vector [ 0 0 1 ] } normalIndex [ 0 0 0 -1 ]"
                " color Color { color [ 1 0 0 ] } colorIndex [ 0 ] colorPerVertex FALSE"
                " solid FALSE } } ] }\n"
                "Transform { translation 0 0 50 children [ USE Part ] }\n"
                "USE Light\n");
}

} // namespace

// Each test builds its own Scene, Camera and SceneView, loads through Scene::loadMesh, and reads
// the result back as the view's face count and the object's model path.
class LoadingTest : public QObject {
    Q_OBJECT

  public:
    // Runs before the application object exists, so the surface format is set before any view is
    // made.
    static void initMain() { view3d::SceneView::setDefaultSurfaceFormat(); }

  private:
    // One directory shared by all rows and tests, so each file name used here must be distinct.
    QTemporaryDir dir_;
    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir_.path().toStdString()) / name;
    }

  private slots:
    // Rows give a file name, its bytes and the face count the view must show after loading.
    void readsTheFormatTheExtensionNames_data() {
        QTest::addColumn<std::string>("fileName");
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<int>("faces");

        // The same one-box binary file is reused under several names, so only the extension or the
        // name differs between those rows.
        const std::string binary = boxes::binaryStl({kUnitBox});
        QTest::newRow("binary STL") << std::string("box.stl") << binary << 12;
        QTest::newRow("upper-case extension") << std::string("BOX.STL") << binary << 12;
        // Many exporters begin the binary header with "solid": still binary.
        QTest::newRow("binary STL, header begins with solid")
            << std::string("solid.stl") << withBytesReplaced(binary, 0, "solid part") << 12;
        QTest::newRow("ASCII STL, mixed-case extension")
            << std::string("two.Stl") << boxes::asciiStl({kUnitBox, kOtherBox}) << 24;
        // Checks that a path with non-ASCII characters reaches the file intact.
        QTest::newRow("Cyrillic file name") << std::string("Коробка передач.stl") << binary << 12;
        QTest::newRow("VRML 2.0") << std::string("box.wrl") << boxes::vrmlBox(kUnitBox, {0, 0, 0})
                                  << 12;
        QTest::newRow("VRML, upper-case extension")
            << std::string("BOX.WRL") << boxes::vrmlBox(kUnitBox, {10, 0, 0}) << 12;
        QTest::newRow("VRML as exported, shape used twice")
            << std::string("exported.wrl") << exportedVrml() << 2;
        // Commas, a leading "+", ".5" and a one-value list without brackets are plain VRML,
        // but VTK's reader crashes on them unless they are given in their plain forms.
        QTest::newRow("VRML numbers in all their forms")
            << std::string("forms.wrl")
            << vrml("Transform { translation 1,2,3 scale +1 .5 1. children [ Shape { geometry "
                    "IndexedFaceSet { coord Coordinate { point [ 0,0,0, 100,0,0, 0,100,0 ] } "
                    "coordIndex [ 0,1,2,-1 ] } } Shape { geometry IndexedFaceSet { coord "
                    "Coordinate { point 0 0 0 } coordIndex -1 } } ] }")
            << 1;
        // A Box primitive expects 6 faces, unlike the 12 of the box files.
        QTest::newRow("VRML primitives") << std::string("primitives.wrl")
                                         << vrml("Shape { geometry Box { size 10 20 30 } }") << 6;
    }
    // Writes the file, loads it into GMP, then checks the face count through the view and that the
    // object keeps the exact path.
    void readsTheFormatTheExtensionNames() {
        QFETCH(std::string, fileName);
        QFETCH(std::string, bytes);
        QFETCH(int, faces);
        boxes::writeFile(path(fileName), bytes);

        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        const Outcome error = scene.loadMesh(ObjectId::GMP, path(fileName));
        // The loader's own message is shown when it fails.
        QVERIFY2(error.isDone(), error.message.c_str());
        QCOMPARE(view.meshFaceCount(ObjectId::GMP), std::size_t(faces));
        QCOMPARE(scene[ObjectId::GMP].modelPath(), path(fileName));
    }

    void refusesAnUnreadableFileAndKeepsTheModel_data() {
        QTest::addColumn<std::string>("fileName");
        QTest::addColumn<std::string>("bytes"); // not written when empty and named "missing"
        QTest::addColumn<QString>("reason");

        const std::string binary = boxes::binaryStl({kUnitBox});
        // Bytes from a fixed formula, so the same file is written on every run. Values stay below
        // 251.
        std::string garbage(1000, '\0');
        for (std::size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
        const std::string ascii = boxes::asciiStl({kUnitBox});
        std::string nanCorner = binary;
        // The 84 bytes are the binary STL header and facet count, and each facet starts with a
        // 12-byte normal, so 84 + 12 is the first vertex's X.
        nanCorner.replace(84 + 12, 4, std::string("\x00\x00\xC0\x7F", 4)); // first corner X

        QTest::newRow("missing") << std::string("missing.stl") << std::string()
                                 << QString("файл не найден");
        // Empty bytes are still written here, since only missing.stl is skipped, so this is an
        // existing file of zero length.
        QTest::newRow("empty") << std::string("empty.stl") << std::string() << QString("файл пуст");
        QTest::newRow("garbage") << std::string("garbage.stl") << garbage
                                 << QString("это не модель STL");
        // Dropping 20 bytes leaves a partial last facet.
        QTest::newRow("binary STL cut short")
            << std::string("cut.stl") << binary.substr(0, binary.size() - 20)
            << QString("файл повреждён (обрезан)");
        // Dropping 50 bytes, one whole binary facet, leaves the header's count one facet more than
        // the file holds; this is also reported as cut.
        QTest::newRow("binary STL cut at a facet")
            << std::string("cut-facet.stl") << binary.substr(0, binary.size() - 50)
            << QString("файл повреждён (обрезан)");
        QTest::newRow("ASCII STL cut short")
            << std::string("cut-ascii.stl") << ascii.substr(0, ascii.size() / 2)
            << QString("файл STL повреждён или обрезан");
        // The offset skips "vertex" and the space after it, so the first coordinate starts with
        // "abc".
        QTest::newRow("ASCII STL with a word for a number")
            << std::string("word.stl") << withBytesReplaced(ascii, ascii.find("vertex") + 7, "abc")
            << QString("файл STL повреждён или обрезан");
        QTest::newRow("binary STL with a NaN corner")
            << std::string("nan.stl") << nanCorner
            << QString("нечисловые или слишком большие координаты");
        // These three rows check the content against the extension: a file holding the other
        // format is refused, and the message says what it holds.
        QTest::newRow("VRML named .stl")
            << std::string("vrml.stl") << boxes::vrmlBox(kUnitBox, {0, 0, 0})
            << QString("содержит модель VRML, а не STL");
        QTest::newRow("ASCII STL named .wrl")
            << std::string("ascii.wrl") << ascii << QString("содержит модель STL, а не VRML");
        // A binary STL has no VRML 2.0 header line, so it gets the plain not-VRML reason.
        QTest::newRow("binary STL named .wrl")
            << std::string("binary.wrl") << binary << QString("это не модель VRML 2.0");
        QTest::newRow("VRML 1.0") << std::string("old.wrl")
                                  << std::string("#VRML V1.0 ascii\nSeparator { Cube {} }\n")
                                  << QString("это не модель VRML 2.0");
        const std::string box = boxes::vrmlBox(kUnitBox, {0, 0, 0});
        // Cutting at two thirds leaves the box's node unfinished.
        QTest::newRow("VRML cut short")
            << std::string("cut.wrl") << box.substr(0, box.size() * 2 / 3)
            << QString("файл VRML повреждён или не поддерживается");
        // A valid header and an empty group followed by the garbage bytes, so the binary data is
        // found after text that reads well.
        QTest::newRow("VRML with binary bytes")
            << std::string("binary-tail.wrl") << vrml("Group { }") + garbage
            << QString("двоичные данные");
        // Each of the following makes VTK's importer crash when handed to it unchecked.
        QTest::newRow("unknown node inside a shape")
            << std::string("unknown.wrl") << vrml("Shape { geometry Indexed { } }")
            << QString("узел «Indexed» не поддерживается");
        // These rows are refused by the loader's own check before the importer sees them, each
        // with a reason naming the node or field.
        QTest::newRow("shape without geometry")
            << std::string("no-geometry.wrl") << vrml("Shape { appearance Appearance { } }")
            << QString("у узла «Shape» нет поля «geometry»");
        QTest::newRow("coordinates without points")
            << std::string("no-points.wrl")
            << vrml("Shape { geometry IndexedFaceSet { coord Coordinate { } } }")
            << QString("у узла «Coordinate» нет поля «point»");
        QTest::newRow("colour with one number")
            << std::string("colour.wrl")
            << vrml("Shape { appearance Appearance { material Material { diffuseColor 1 } }"
                    " geometry Box { } }")
            << QString("ожидалось число");
        // The same geometry under two shapes is refused, while reusing a whole DEF'd part, as in
        // the exported row, loads.
        QTest::newRow("geometry used twice")
            << std::string("use.wrl")
            << vrml("Shape { geometry DEF G Box { } } Shape { geometry USE G }")
            << QString("повторное использование геометрии");
        QTest::newRow("USE before DEF")
            << std::string("use-first.wrl") << vrml("USE Part DEF Part Group { }")
            << QString("не определён (DEF) до USE");
        QTest::newRow("text geometry")
            << std::string("text.wrl") << vrml("Shape { geometry Text { string \"a\" } }")
            << QString("узел «Text» не поддерживается");
        // Read by the importer, refused after: a face past the point list would be drawn
        // from memory that is not the model's.
        QTest::newRow("face index past the points")
            << std::string("index.wrl")
            << vrml("Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0,"
                    " 0 1 0 ] } coordIndex [ 0 1 7 -1 ] } }")
            << QString("несуществующую вершину");
        // Each number is sound on its own; the placed points are not.
        QTest::newRow("translation beyond the numbers")
            << std::string("far.wrl")
            << vrml(std::string("Transform { translation 1e400 0 0 children [ Shape { geometry "
                                "IndexedFaceSet { ") +
                    kTriangle + " } } ] }")
            << QString("слишком большие координаты");
        // Each scale fits a float, but two of them multiply to 1e60 once the points are placed,
        // which is beyond a float's range.
        QTest::newRow("nested scales overflow")
            << std::string("huge.wrl")
            << vrml(std::string("Transform { scale 1e30 1e30 1e30 children [ Transform { scale "
                                "1e30 1e30 1e30 children [ Shape { geometry IndexedFaceSet { ") +
                    kTriangle + " } } ] } ] }")
            << QString("слишком большие координаты");
        // A line set has edges but no faces, so the model has nothing to draw.
        QTest::newRow("lines only")
            << std::string("lines.wrl")
            << vrml("Shape { geometry IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 1 1 ]"
                    " } coordIndex [ 0 1 -1 ] } }")
            << QString("нет ни одной грани");
        // Refused by the extension alone.
        QTest::newRow("other format") << std::string("model.obj") << std::string("v 0 0 0\n")
                                      << QString("нужен файл .stl или .wrl");
    }
    // A good 12-face model is loaded into Induk first, so the test can show that a failed load
    // keeps it and its path.
    void refusesAnUnreadableFileAndKeepsTheModel() {
        QFETCH(std::string, fileName);
        QFETCH(std::string, bytes);
        QFETCH(QString, reason);
        // The missing row is the only one left unwritten.
        if (fileName != "missing.stl")
            boxes::writeFile(path(fileName), bytes);
        boxes::writeFile(path("good.stl"), boxes::binaryStl({kUnitBox}));

        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        QVERIFY(scene.loadMesh(ObjectId::Induk, path("good.stl")).isDone());

        const Outcome error = scene.loadMesh(ObjectId::Induk, path(fileName));
        QVERIFY(error.isFailed());
        const QString message = QString::fromStdString(error.message);
        // The message must start with a fixed prefix, then name the full path and contain the
        // row's reason.
        QVERIFY2(message.startsWith("Не удалось загрузить модель из файла «"), qPrintable(message));
        QVERIFY2(message.contains(QString::fromStdString(path(fileName).string())),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(view.meshFaceCount(ObjectId::Induk), std::size_t(12));
        QCOMPARE(scene[ObjectId::Induk].modelPath(), path("good.stl"));
    }

    // A directory named like an STL file. Nothing was loaded before, so the face count must stay
    // 0.
    void refusesAFolder() {
        std::filesystem::create_directories(path("folder.stl"));
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        const Outcome error = scene.loadMesh(ObjectId::GMP, path("folder.stl"));
        QVERIFY(error.isFailed());
        QVERIFY2(QString::fromStdString(error.message).contains("это не файл"),
                 error.message.c_str());
        QCOMPARE(view.meshFaceCount(ObjectId::GMP), std::size_t(0));
    }

    void loadingKeepsTheObjectsTransform() {
        boxes::writeFile(path("first.stl"), boxes::binaryStl({kUnitBox}));
        boxes::writeFile(path("second.wrl"), boxes::vrmlBox(kOtherBox, {0, 0, 0}));
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        SceneObject& gmp = scene[ObjectId::GMP];
        // Position, roll, turn and scale are all set away from their starting values, so that a
        // load resetting any of them would change the frame or angles compared below.
        gmp.setPosition(0, 2123.4);
        gmp.setPosition(1, 310.5);
        gmp.setRollAngle(3.5);
        gmp.setTurnAngle(-2);
        gmp.setScale(0, 1.25);
        const Frame before = scene.worldFrame(ObjectId::GMP);

        QVERIFY(scene.loadMesh(ObjectId::GMP, path("first.stl")).isDone());
        // The second load switches format too, and its 12 faces are the ones counted at the end.
        QVERIFY(scene.loadMesh(ObjectId::GMP, path("second.wrl")).isDone());
        const Frame after = scene.worldFrame(ObjectId::GMP);
        // The frame is compared by its origin and two axes; roll and turn are also read back as
        // set.
        QCOMPARE(after.origin, before.origin);
        QCOMPARE(after.axisX, before.axisX);
        QCOMPARE(after.axisY, before.axisY);
        QCOMPARE(gmp.rollAngle(), 3.5f);
        QCOMPARE(gmp.turnAngle(), -2.0f);
        QCOMPARE(view.meshFaceCount(ObjectId::GMP), std::size_t(12));
    }

    void onlyMeshObjectsTakeAModel() {
        boxes::writeFile(path("box.stl"), boxes::binaryStl({kUnitBox}));
        Scene scene;
        Camera camera;
        view3d::SceneView view(scene, camera);
        // Even a readable file must be refused for SharV_F_KPP, and its model path must stay
        // empty.
        const Outcome error = scene.loadMesh(ObjectId::SharV_F_KPP, path("box.stl"));
        QVERIFY(error.isFailed());
        QVERIFY(scene[ObjectId::SharV_F_KPP].modelPath().empty());
    }

    // The scene outlives the view: once the view is gone, loading must not reach it.
    void theSceneForgetsAViewThatIsGone() {
        // The view is destroyed at the end of the inner block while the scene lives on. The load
        // then reports done for a file that was never written, so it no longer reads through the
        // destroyed view.
        Scene scene;
        Camera camera;
        { view3d::SceneView view(scene, camera); }
        QVERIFY(scene.loadMesh(ObjectId::GMP, path("never-read.stl")).isDone());
    }
};

// Creates the application, calling initMain first. The moc include supplies the meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_MAIN(LoadingTest)
#include "test_loading.moc"
