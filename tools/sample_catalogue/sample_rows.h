// The rows of the sample catalogue that comes with the installation: invented, plausible
// power units, inductors, SAE adapters, axles, fork-flanges, coordinate sets, vehicle
// models and cardan shafts, for trying the program out. None of it is a maker's data.
#pragma once

#include <string>
#include <vector>

namespace cardan::sample {

enum class PowerUnitKind { ManualGearbox, AutomaticGearbox, ElectricMotor };

struct PowerUnitRow { // Tab_KPP
    std::string Obozn;
    double L;
    std::string Flanec;
    std::string SAE;
    std::string Opisanie;
    std::string Rashirenie; // "stl" or "wrl": the format of the model drawn for it
    PowerUnitKind kind;
    int flangeNominalMm; // 0: a plain shaft end
};

struct InductorRow { // Tab_Induk
    std::string Obozn_induk;
    double L_induk;
    std::string forPowerUnit; // the power unit whose output flange it is drawn at
};

struct AdapterRow { // Tab_PerehSAE
    std::string Obozn_pereh;
    double L_pereh;
    double outerRadiusMm;
};

struct AxleRow { // Tab_Most
    std::string Obozn_most;
    double Lx_reduk, Ly_reduk, Lz_reduk, al_v_reduk, al_g_reduk;
};

struct ForkFlangeRow { // Tab_Vil_Flan
    std::string Identifikator;
    double L_vil_flan;
    std::string T_vil_flan;
};

struct CoordinateRow { // Tab_Koordin
    std::string Obozn_koordin;
    double X, Y, Z, al_v, al_g;
};

struct VehicleRow { // Tab_model
    std::string Model;
    std::string Info;
};

struct ShaftRow { // Tab_Search_Kardan
    std::string Nomer;
    int Lmin, Lmax;
    std::string L_vilki;
    std::string Primeniaemost;
    std::string Flanec_vxod, Flanec_vyxod;
    std::string Massa;
    std::string Sharnir;
    std::string Proizvoditel;
    int Mmax;
};

const std::vector<PowerUnitRow>& powerUnits();
const std::vector<InductorRow>& inductors();
const std::vector<AdapterRow>& adapters();
const std::vector<AxleRow>& axles();
const std::vector<ForkFlangeRow>& forkFlanges();
const std::vector<CoordinateRow>& coordinateSets();
const std::vector<VehicleRow>& vehicles();
const std::vector<ShaftRow>& shafts();

// The bytes of the model stored with each row (STL, or VRML where Rashirenie is "wrl").
std::string powerUnitModel(const PowerUnitRow& row);
std::string inductorModel(const InductorRow& row);
std::string adapterModel(const AdapterRow& row);

} // namespace cardan::sample
