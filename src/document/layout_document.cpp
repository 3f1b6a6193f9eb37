// The layout document: the actions on the one layout and what each tells the windows.
#include "layout_document.h"

#include "catalogue/component_entry.h"
#include "catalogue/fields.h"
#include "catalogue/model_writeout.h"
#include "layout/placement.h"
#include "layout/power_unit_apply.h"
#include "layout/shaft.h"
#include "layout_json.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <initializer_list>
#include <tuple>

namespace cardan {

namespace {

using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::WriteOut;
namespace fields = catalogue::fields;

// A layout file is a few kilobytes; anything far larger is not one, and is not read whole.
constexpr qint64 kLargestLayoutFile = 16 * 1024 * 1024;

// A chosen component of the power unit: its dataset, where its model is written out, the
// scene object it loads into and what the engineer is told when it does not.
struct Component {
    DatasetId dataset;
    catalogue::ModelSource source; // extension unused for the power unit
    ObjectId object;
    std::string_view failure;
};

// Writes out and loads the model of the row `text` names. Failed when that failed; `found`
// tells whether a row was chosen at all.
Outcome loadChosen(const Component& component, const std::string& text, Scene& scene,
                   catalogue::Catalogue& catalogue, const std::filesystem::path& programDir,
                   bool& found) {
    Dataset& dataset = catalogue[component.dataset];
    const Dataset::LocateResult located =
        catalogue::locateDesignation(dataset, component.source.designationField, text);
    found = located.found;
    if (!located.status.ok())
        return Outcome::failed(std::string(component.failure) + "\n" + located.status.message());
    if (!located.found)
        return Outcome::done();
    const catalogue::MeshLoad load = [&scene, &component](const std::filesystem::path& file) {
        return scene.loadMesh(component.object, file);
    };
    const WriteOut written =
        component.dataset == DatasetId::Query_KPP
            ? catalogue::writeOutPowerUnitModel(dataset, programDir, load)
            : catalogue::writeOutModel(dataset, component.source, programDir, load);
    if (written.result == WriteOut::Result::Failed)
        return Outcome::failed(std::string(component.failure));
    return Outcome::done();
}

} // namespace

LayoutDocument::LayoutDocument(std::filesystem::path programDir, QObject* parent)
    : QObject(parent), programDir_(std::move(programDir)), catalogue_(programDir_) {
    catalogue_[DatasetId::Query_Koordin].setCurrentRowChangedHandler(
        [this] { chooseCoordinateSet(); });
    markSaved({}); // what the program starts with is nothing to save
}

LayoutDocument::~LayoutDocument() = default;

Outcome LayoutDocument::applyPowerUnit(const PowerUnitChoice& choice) {
    const Outcome applied = placePowerUnit(choice);
    // A model that failed may have replaced nothing, but what loaded before it shows.
    if (applied.kind != Outcome::Kind::Stopped)
        emit changed(Change::Inputs | Change::Scene);
    return applied;
}

Outcome LayoutDocument::applyAxle() {
    const Outcome applied = placeAxle();
    emit changed(Change::Inputs | Change::Scene);
    return applied;
}

Outcome LayoutDocument::runShaft() {
    const Outcome outcome = runShaftCalculation(layout_, scene_, programDir_);
    // Past validation the run has written the joint centres and lengths even when a model
    // failed to load after them: what the panels show must be what the search will read.
    if (outcome.kind != Outcome::Kind::Stopped)
        emit changed(Change::Inputs | Change::Results | Change::Scene);
    emit shaftRun(outcome);
    return outcome;
}

Outcome LayoutDocument::placePowerUnit(const PowerUnitChoice& choice) {
    using catalogue::kTempFolder;
    const Component powerUnit{DatasetId::Query_KPP,
                              {fields::Tab_KPP::Model3D, fields::Tab_KPP::Obozn, kTempFolder, ""},
                              ObjectId::GMP,
                              catalogue::kPowerUnitLoadFailed};
    const Component adapter{DatasetId::Query_PerehSAE,
                            {fields::Tab_PerehSAE::Model3D_pereh, fields::Tab_PerehSAE::Obozn_pereh,
                             kTempFolder, ".stl"},
                            ObjectId::PerehSAE,
                            catalogue::kStlLoadFailed};
    const Component inductor{
        DatasetId::Query_Induk,
        {fields::Tab_Induk::Model3D_induk, fields::Tab_Induk::Obozn_induk, kTempFolder, ".stl"},
        ObjectId::Induk,
        catalogue::kStlLoadFailed};

    bool powerUnitFound = false;
    const Outcome applied = cardan::applyPowerUnit(layout_, scene_, [&](Scene& scene) {
        bool found = false;
        const std::tuple<const Component&, const std::string&, bool&> chosen[] = {
            {powerUnit, choice.powerUnit, powerUnitFound},
            {adapter, choice.adapter, found},
            {inductor, choice.inductor, found}};
        for (const auto& [component, text, isFound] : chosen) {
            Outcome loaded = loadChosen(component, text, scene, catalogue_, programDir_, isFound);
            if (!loaded.isDone())
                return loaded;
        }
        return Outcome::done();
    });
    if (applied.isDone() && powerUnitFound) {
        const Dataset& kpp = catalogue_[DatasetId::Query_KPP];
        if (const auto extension =
                catalogue::extensionForFormat(kpp.readText(fields::Tab_KPP::Rashirenie)))
            (void)catalogue::removeModelFile(programDir_, kTempFolder,
                                             kpp.readText(fields::Tab_KPP::Obozn), *extension);
    }
    return applied;
}

Outcome LayoutDocument::placeAxle() {
    return cardan::applyAxle(layout_, scene_, programDir_);
}

void LayoutDocument::chooseCoordinateSet() {
    const Dataset& coordinates = catalogue_[DatasetId::Query_Koordin];
    Ishod_dannye& ishod = layout_.inputs;
    ishod.NE_X = coordinates.readNumber(fields::Tab_Koordin::X);
    ishod.NE_Y = coordinates.readNumber(fields::Tab_Koordin::Y);
    ishod.NE_Z = coordinates.readNumber(fields::Tab_Koordin::Z);
    ishod.NE_al_v = coordinates.readNumber(fields::Tab_Koordin::al_v);
    ishod.NE_al_g = coordinates.readNumber(fields::Tab_Koordin::al_g);
    emit changed(Change::Inputs);
}

void LayoutDocument::transferShaft(const std::string& editKardan, const TransferredShaft& shaft) {
    layout_.inputs.Edit_Kardan = editKardan;
    layout_.transferredShaft = shaft;
    emit changed(Change::Inputs);
}

// --- The layout file -------------------------------------------------------------------

namespace {

LayoutFile layoutFileOf(const Layout& layout, const PowerUnitRows& rows, const std::string& notes,
                        const KinematicsStudy& study) {
    LayoutFile file;
    file.layout = layout;
    file.layout.results = Rezult_rash{}; // a run computes them again
    file.layout.results.RadioGroup_shema = layout.results.RadioGroup_shema;
    file.adapter = rows.adapter;
    file.inductor = rows.inductor;
    file.notes = notes;
    file.kinematics = study;
    return file;
}

} // namespace

Outcome LayoutDocument::setKinematicsStudy(const KinematicsStudy& study) {
    if (Outcome fault = kinematicsStudyFault(study); !fault.isDone())
        return fault;
    if (study != kinematicsStudy_) {
        kinematicsStudy_ = study;
        emit changed(Change::Kinematics);
    }
    return Outcome::done();
}

// The file's text, or the reason it cannot be written: either way what is compared.
std::string LayoutDocument::currentLayoutText() const {
    std::string text;
    if (const Outcome written =
            writeLayoutFile(layoutFileOf(layout_, powerUnitRows_, notes_, kinematicsStudy_), text);
        !written.isDone())
        return "\n" + written.message;
    return text;
}

bool LayoutDocument::changedSinceSaved() const {
    return currentLayoutText() != savedLayoutText_;
}

void LayoutDocument::markSaved(const QString& file) {
    savedLayoutText_ = currentLayoutText();
    if (file != layoutFile_) {
        layoutFile_ = file;
        emit layoutFileChanged();
    }
}

Outcome LayoutDocument::saveLayout(const QString& path) {
    std::string text;
    if (const Outcome written =
            writeLayoutFile(layoutFileOf(layout_, powerUnitRows_, notes_, kinematicsStudy_), text);
        !written.isDone())
        return Outcome::failed(written.message);
    // Written beside the old file and renamed over it: a failure leaves the old one whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return Outcome::failed(out.errorString().toStdString());
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        out.cancelWriting();
        return Outcome::failed(out.errorString().toStdString());
    }
    if (!out.commit())
        return Outcome::failed(out.errorString().toStdString());
    markSaved(QFileInfo(path).absoluteFilePath());
    return Outcome::done();
}

LayoutOpening LayoutDocument::openLayout(const QString& path) {
    const auto refuse = [](const QString& why) {
        return LayoutOpening{Outcome::stopped(why.toStdString()), {}};
    };
    QFile in(path);
    if (QFileInfo(path).isDir())
        return refuse(QStringLiteral("Это папка, а не файл компоновки."));
    if (!in.open(QIODevice::ReadOnly))
        return refuse(in.errorString());
    if (in.size() > kLargestLayoutFile)
        return refuse(QStringLiteral("Файл слишком велик для файла компоновки."));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return refuse(in.errorString());
    LayoutFile read;
    if (const Outcome parsed =
            readLayoutFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), read);
        !parsed.isDone())
        return refuse(QString::fromStdString(parsed.message));

    // From here the file is the layout: every window shows its values, the units are
    // placed as the apply buttons place them, and the shaft is calculated.
    layout_ = read.layout;
    powerUnitRows_ = {read.adapter, read.inductor};
    notes_ = read.notes;
    kinematicsStudy_ = read.kinematics;

    LayoutOpening opening;
    // A record the file names that this catalogue lacks has no model to load: the model of
    // the layout shown before would stay drawn as this one's, so it is dropped and the
    // engineer told. The numbers come from the file and are computed all the same.
    const auto missing = [this, &opening](DatasetId dataset, std::string_view field,
                                          const std::string& designation, std::string_view what,
                                          std::initializer_list<ObjectId> objects) {
        if (designation.empty())
            return false;
        const Dataset::LocateResult located =
            catalogue::locateDesignation(catalogue_[dataset], field, designation);
        if (!located.status.ok() || located.found)
            return false; // a catalogue that cannot be read is told by the placement
        for (const ObjectId object : objects)
            scene_.clearMesh(object);
        opening.notices.push_back("В базе нет " + std::string(what) + " «" + designation +
                                  "»; модель не показана.");
        return true;
    };
    missing(DatasetId::Query_KPP, fields::Tab_KPP::Obozn, layout_.powerUnit.ComboBox_KPP, "КПП",
            {ObjectId::GMP});
    missing(DatasetId::Query_PerehSAE, fields::Tab_PerehSAE::Obozn_pereh, read.adapter,
            "переходника SAE", {ObjectId::PerehSAE});
    missing(DatasetId::Query_Induk, fields::Tab_Induk::Obozn_induk, read.inductor, "индуктора",
            {ObjectId::Induk});
    const bool axleMissing = missing(
        DatasetId::Query_Most, fields::Tab_Most::Obozn_most, layout_.axle.ComboBox_most, "моста",
        {ObjectId::Most, ObjectId::StupLeftMosta, ObjectId::StupRignMosta, ObjectId::BangoMosta,
         ObjectId::Flanec_150_mosta, ObjectId::Flanec_180_mosta});

    const Outcome placed =
        placePowerUnit({layout_.powerUnit.ComboBox_KPP, read.adapter, read.inductor});
    if (placed.kind == Outcome::Kind::Failed)
        opening.notices.push_back(placed.message);
    if (axleMissing) {
        copyAxleToMainWindow(layout_); // the copies without models
    } else if (const Outcome axle = placeAxle(); !axle.isDone()) {
        opening.notices.push_back(axle.message);
    }
    restoreMainWindowInputs(read, layout_);
    const Outcome run = runShaftCalculation(layout_, scene_, programDir_);
    markSaved(QFileInfo(path).absoluteFilePath());
    emit changed(Change::WorkingValues | Change::Notes | Change::Inputs | Change::Results |
                 Change::Scene | Change::Kinematics);
    emit shaftRun(run); // its outcome is shown where every run's is
    return opening;
}

} // namespace cardan
