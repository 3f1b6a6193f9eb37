// Fills a new catalogue file with the sample rows through the same datasets the windows
// use, so the rows are exactly what the program itself would have written.
#include "sample_catalogue/sample_catalogue.h"

#include "catalogue/database.h"
#include "catalogue/dataset.h"
#include "catalogue/files.h"
#include "catalogue/schema.h"
#include "sample_catalogue/sample_rows.h"

#include <functional>

namespace cardan::sample {

using catalogue::Bytes;
using catalogue::Database;
using catalogue::Dataset;
using catalogue::DatasetId;
using catalogue::removeWithJournal;
using catalogue::Status;
using catalogue::syncToDisk;

namespace {

// Copies the string's characters byte for byte into the Bytes container that storeModel takes.
Bytes toBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// One row: opened at the end, filled by `fill`, posted. Each write reports its own failure.
class RowWriter {
  public:
    // Keeps only a reference, so the dataset must outlive the writer.
    explicit RowWriter(Dataset& dataset) : dataset_(dataset) {}

    // Each call starts a fresh status from append, lets fill write the fields and then posts. Any
    // failure along the way cancels the row, so no half-filled row is posted. The first failing
    // status is returned.
    Status add(const std::function<void(RowWriter&)>& fill) {
        status_ = dataset_.append();
        if (status_.ok())
            fill(*this);
        if (status_.ok())
            status_ = dataset_.post();
        if (!status_.ok())
            dataset_.cancel();
        return status_;
    }
    void text(const char* field, const std::string& value) {
        // Once a write has failed, later writes in the same fill are skipped, so the first error
        // is the one reported.
        if (status_.ok())
            status_ = dataset_.writeText(field, value);
    }
    void number(const char* field, double value) {
        if (status_.ok())
            status_ = dataset_.writeNumber(field, value);
    }
    void model(const char* field, const std::string& bytes) {
        if (status_.ok())
            status_ = dataset_.storeModel(field, toBytes(bytes));
    }

  private:
    Dataset& dataset_;
    // Starts as done, so the guards let writes through; add overwrites it for every row.
    Status status_ = Status::done();
};

template <class Row, class Fill>
Status addRows(Database& db, DatasetId id, const std::vector<Row>& rows, Fill fill) {
    // The dataset is built from the definition for id; if the open fails, nothing is written to
    // this table.
    Dataset dataset(catalogue::datasetDef(id));
    Status status = dataset.open(db);
    if (!status.ok())
        return status;
    RowWriter writer(dataset);
    // Rows are added in vector order. The first failing row returns its status at once, and rows
    // already posted stay in the table.
    for (const Row& row : rows) {
        status = writer.add([&](RowWriter& w) { fill(w, row); });
        if (!status.ok())
            return status;
    }
    // Reached only after every row has been posted.
    dataset.close();
    return Status::done();
}

Status fillSampleRows(Database& db) {
    // One entry per table, run in the order listed; each captures db by reference.
    const std::function<Status()> tables[] = {
        [&] {
            return addRows(db, DatasetId::Query_KPP, powerUnits(),
                           [](RowWriter& w, const PowerUnitRow& r) {
                               w.text("Obozn", r.Obozn);
                               w.number("L", r.L);
                               w.text("Flanec", r.Flanec);
                               w.text("SAE", r.SAE);
                               w.text("Opisanie", r.Opisanie);
                               // The model bytes are built from the row itself.
                               w.model("3D", powerUnitModel(r));
                               w.text("Rashirenie", r.Rashirenie);
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_Induk, inductors(),
                           [](RowWriter& w, const InductorRow& r) {
                               w.text("Obozn_induk", r.Obozn_induk);
                               w.number("L_induk", r.L_induk);
                               w.model("3D_induk", inductorModel(r));
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_PerehSAE, adapters(),
                           [](RowWriter& w, const AdapterRow& r) {
                               w.text("Obozn_pereh", r.Obozn_pereh);
                               w.number("L_pereh", r.L_pereh);
                               w.model("3D_pereh", adapterModel(r));
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_Most, axles(), [](RowWriter& w, const AxleRow& r) {
                w.text("Obozn_most", r.Obozn_most);
                w.number("Lx_reduk", r.Lx_reduk);
                w.number("Ly_reduk", r.Ly_reduk);
                w.number("Lz_reduk", r.Lz_reduk);
                w.number("al_v_reduk", r.al_v_reduk);
                w.number("al_g_reduk", r.al_g_reduk);
            });
        },
        [&] {
            return addRows(db, DatasetId::Query_Vil_Flan, forkFlanges(),
                           [](RowWriter& w, const ForkFlangeRow& r) {
                               w.text("Identifikator", r.Identifikator);
                               w.number("L_vil_flan", r.L_vil_flan);
                               w.text("T_vil_flan", r.T_vil_flan);
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_Koordin, coordinateSets(),
                           [](RowWriter& w, const CoordinateRow& r) {
                               w.text("Obozn_koordin", r.Obozn_koordin);
                               w.number("X", r.X);
                               w.number("Y", r.Y);
                               w.number("Z", r.Z);
                               w.number("al_v", r.al_v);
                               w.number("al_g", r.al_g);
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_Inf_Podveska, vehicles(),
                           [](RowWriter& w, const VehicleRow& r) {
                               w.text("Model", r.Model);
                               w.text("Info", r.Info);
                           });
        },
        [&] {
            return addRows(db, DatasetId::Query_Kard, shafts(),
                           [](RowWriter& w, const ShaftRow& r) {
                               // V is written as 0 for every shaft row and is not taken from the
                               // row.
                               w.number("V", 0);
                               w.text("Nomer", r.Nomer);
                               w.number("Lmin", r.Lmin);
                               w.number("Lmax", r.Lmax);
                               w.text("L_vilki", r.L_vilki);
                               w.text("Primeniaemost", r.Primeniaemost);
                               w.text("Flanec_vxod", r.Flanec_vxod);
                               w.text("Flanec_vyxod", r.Flanec_vyxod);
                               w.text("Massa", r.Massa);
                               w.text("Sharnir", r.Sharnir);
                               w.text("Proizvoditel", r.Proizvoditel);
                               w.number("Mmax", r.Mmax);
                           });
        },
    };
    // Stops at the first table that fails, so the tables after it stay empty.
    for (const auto& addTable : tables) {
        Status status = addTable();
        if (!status.ok())
            return status;
    }
    return Status::done();
}

} // namespace

Status writeSampleCatalogue(const std::filesystem::path& file, const std::string& password) {
    Status status = Status::done();
    {
        // db lives only in this block, so it is destroyed before the file is synced or removed.
        Database db;
        // CreateNew mode; if the open fails, the function returns before there is any file to
        // remove.
        status = db.open(file, password, Database::Mode::CreateNew);
        if (!status.ok())
            return status;
        // The file is new and private until it is checked and moved into place, so the
        // rows need not each wait for the disk; the whole file is synced once at the end.
        status = db.execute("PRAGMA synchronous=OFF");
        if (status.ok())
            status = db.createTables();
        if (status.ok())
            status = fillSampleRows(db);
        // The check must return exactly "ok"; any other text becomes a failure.
        if (status.ok() && db.integrityCheck() != "ok")
            status = Status::failed("Образец каталога не прошёл проверку целостности.");
        // Only the main file is moved into place: nothing may stay in the write-ahead log.
        if (status.ok())
            status = db.execute("PRAGMA wal_checkpoint(TRUNCATE)");
        // Runs whether or not the steps above succeeded.
        db.close();
    }
    // The sync runs only after the database is closed.
    if (status.ok() && !syncToDisk(file))
        status = Status::failed(
            "Не удалось записать образец каталога на диск: " + file.generic_string() + ".");
    // Any failure after a successful open deletes the file, so no partial catalogue is left
    // behind.
    if (!status.ok())
        removeWithJournal(file);
    return status;
}

} // namespace cardan::sample
