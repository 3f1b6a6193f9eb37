// The calculate and reset buttons of Form_Rashetov as functions over its record: zero
// checks first (a stop changes nothing), then the formulas, each value stored as a double
// where the window stores it (extended precision where the original ran in it).
#include "layout/shaft.h"
#include "layout/units.h"
#include "records.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace cardan {

namespace {

#define CHECK(name, text)                                                                          \
    { #name, &RashetovValues::name, text }

// The first check whose field holds exactly 0 (−0 compares equal) decides the stop.
Outcome firstFailing(const std::vector<ZeroCheck>& checks, const RashetovValues& values) {
    for (const ZeroCheck& check : checks)
        if (values.*check.member == 0)
            return Outcome::stopped(std::string(check.message));
    return Outcome::done();
}

// GOST 1686-2006 constant of the critical speed, held as a single by the original (exactly
// representable), for D, d, L in centimetres and n_kr in rpm.
constexpr float kCriticalSpeedConstant = 11850000.0f;

// An input of a calculate button with the name its field carries in the window, for the
// message that names the value taking a result out of the numbers.
struct Input {
    std::string_view field;
    double RashetovValues::*member;
    std::string_view label;
};

#define INPUT(name, label)                                                                         \
    { #name, &RashetovValues::name, label }

const std::vector<Input>& criticalSpeedInputs() {
    static const std::vector<Input> inputs{
        INPUT(НЕ_Двиг, "Частота двигателя"),
        INPUT(НЕ_i_КПП, "Передаточное число КПП"),
        INPUT(Диам_наруж_вала, "Наружный диам трубы вала"),
        INPUT(Диам_внутр_вала, "Внутренний диам трубы вала"),
        INPUT(Длина_на_схеме, "Длина для расчета смотри схему"),
    };
    return inputs;
}

const std::vector<Input>& zCoordinateInputs() {
    static const std::vector<Input> inputs{
        INPUT(NE_L_red_m, "Длина редуктора моста"),
        INPUT(NE_L_har_kv_m, "Длина шарнира карданного вала моста"),
        INPUT(NE_alfa_m_v, "Угол наклона моста в вертикальной плоскости"),
        INPUT(NE_alfa_m_h, "Угол наклона моста в горизонтальной плоскости"),
        INPUT(NE_alfa_рфк_m_h, "Угол в шарнире кард вала в горизонтальной плоскости"),
        INPUT(NE_L_nah_red_m, "Длина Z начала редуктора моста"),
        INPUT(NE_L_kpp, "Длина КПП"),
        INPUT(NE_L_har_kv_kpp, "Длина шарнира карданного вала КПП"),
        INPUT(NE_alfa_kpp_v, "Угол наклона КПП в вертикальной плоскости"),
        INPUT(NE_alfa_kpp_h, "Угол наклона КПП в горизонтальной плоскости"),
        INPUT(NE_Lx, "Координата Х точки привязки силового агрегата"),
    };
    return inputs;
}

const std::vector<Input>& specificImbalanceInputs() {
    static const std::vector<Input> inputs{
        INPUT(NE_DB_i, "Дисбаланс"),
        INPUT(NE_m_i, "Масса кард вала"),
    };
    return inputs;
}

const std::vector<Input>& imbalanceInputs() {
    static const std::vector<Input> inputs{
        INPUT(NE_UDB_i, "Удельный дисбаланс"),
        INPUT(NE_m_i_1, "Масса кард вала"),
    };
    return inputs;
}

const std::vector<Input>& jointAngleInputs() {
    static const std::vector<Input> inputs{
        INPUT(bv_1, "Вертикальный угол в 1 шарнире"),
        INPUT(bh_1, "Горизонтальный угол в 1 шарнире"),
        INPUT(bv_2, "Вертикальный угол во 2 шарнире"),
        INPUT(bh_2, "Горизонтальный угол во 2 шарнире"),
    };
    return inputs;
}

#undef INPUT

// The results of each button before they are written into the record.
struct CriticalSpeed {
    double shaftSpeed, criticalSpeed, percent;
};

CriticalSpeed criticalSpeedOf(const RashetovValues& v) {
    const double shaftSpeed = v.НЕ_Двиг / v.НЕ_i_КПП;
    // Whirling speed of a tube: proportional to its radius of gyration √(D² + d²)/4 and
    // inversely to the square of the free length.
    const long double d2 = static_cast<long double>(v.Диам_наруж_вала) * v.Диам_наруж_вала +
                           static_cast<long double>(v.Диам_внутр_вала) * v.Диам_внутр_вала;
    const long double l2 = static_cast<long double>(v.Длина_на_схеме) * v.Длина_на_схеме;
    const double criticalSpeed =
        static_cast<double>(std::sqrt(d2) * static_cast<long double>(kCriticalSpeedConstant) / l2);
    return {shaftSpeed, criticalSpeed, shaftSpeed * 100 / criticalSpeed};
}

double zCoordinateOf(const RashetovValues& v) {
    // The shaft leaves the axle's joint at the axle's horizontal angle turned by the joint
    // angle; the box says to which side.
    const double jointDeg = v.CheckBox_plus_or_ ? v.NE_alfa_рфк_m_h : -v.NE_alfa_рфк_m_h;
    // Longitudinal projections of the axle's and the power unit's parts.
    const double axleX = std::cos(toRadians(v.NE_alfa_m_v)) * (v.NE_L_red_m + v.NE_L_har_kv_m) *
                         std::cos(toRadians(v.NE_alfa_m_h));
    const double unitX = std::cos(toRadians(v.NE_alfa_kpp_v)) * (v.NE_L_kpp + v.NE_L_har_kv_kpp) *
                         std::cos(toRadians(v.NE_alfa_kpp_h));
    // Lateral offsets of the three stretches: axle part, shaft, power unit part.
    const double axleZ = std::tan(toRadians(v.NE_alfa_m_h)) * axleX;
    const double shaftZ = std::tan(toRadians(v.NE_alfa_m_h + jointDeg)) * (v.NE_Lx - axleX - unitX);
    const double unitZ = std::tan(toRadians(v.NE_alfa_kpp_h)) * unitX;
    return v.NE_L_nah_red_m + axleZ + shaftZ + unitZ;
}

double specificImbalanceOf(const RashetovValues& v) {
    return v.NE_DB_i * 10 / v.NE_m_i; // g·cm to g·mm, per kg
}

double imbalanceOf(const RashetovValues& v) {
    return v.NE_UDB_i * v.NE_m_i_1 / 10; // g·mm back to g·cm
}

struct JointAngles {
    double brez1, brez2, be;
};

JointAngles jointAnglesOf(const RashetovValues& v) {
    const double brez1 = resultantAngleDeg(v.bv_1, v.bh_1);
    const double brez2 = resultantAngleDeg(v.bv_2, v.bh_2);
    // The equivalent angle from the held resultants, as the main window's result panel.
    return {brez1, brez2, std::sqrt(std::fabs(brez1 * brez1 - brez2 * brez2))};
}

bool allFinite(std::initializer_list<double> results) {
    for (double r : results)
        if (!std::isfinite(r))
            return false;
    return true;
}

// A result that is not a finite number is never shown: the button stops, naming the input
// to look at. That is an input that is itself not a number; else, of the inputs that, set to
// an ordinary 1, give finite results, the one farthest from 1 in order of magnitude (a tiny
// mass, not the imbalance it divides); else the farthest of all.
template <class FiniteAt>
std::optional<Outcome> stopUnlessFinite(const RashetovValues& v, const std::vector<Input>& inputs,
                                        FiniteAt finiteAt) {
    if (finiteAt(v))
        return std::nullopt;
    const auto orderOfMagnitude = [&v](const Input& input) {
        const double magnitude = std::fabs(v.*input.member);
        return magnitude == 0 ? 0.0 : std::fabs(std::log10(magnitude));
    };
    const auto farthestOf = [&](bool onlyMending) {
        const Input* found = nullptr;
        double farthest = -1;
        for (const Input& input : inputs) {
            if (orderOfMagnitude(input) <= farthest)
                continue;
            RashetovValues tried = v;
            tried.*input.member = 1;
            if (onlyMending && !finiteAt(tried))
                continue;
            farthest = orderOfMagnitude(input);
            found = &input;
        }
        return found;
    };
    const Input* culprit = nullptr;
    for (const Input& input : inputs)
        if (!culprit && !std::isfinite(v.*input.member))
            culprit = &input;
    if (!culprit)
        culprit = farthestOf(true);
    if (!culprit)
        culprit = farthestOf(false);
    return Outcome::stopped("Результат не является конечным числом: проверьте поле «" +
                            std::string(culprit->label) + "» (" + std::string(culprit->field) +
                            ") — его значение слишком велико или слишком мало.");
}

} // namespace

const std::vector<ZeroCheck>& criticalSpeedChecks() {
    static const std::vector<ZeroCheck> checks{
        CHECK(НЕ_Двиг, "Вы не ввелили Частота двигателя."),
        CHECK(НЕ_i_КПП, "Вы не ввелили Передаточное число КПП."),
        CHECK(Диам_наруж_вала, "Вы не ввелили Наружный диам трубы вала."),
        CHECK(Диам_внутр_вала, "Вы не ввелили Внутренний диам трубы вала."),
        CHECK(Длина_на_схеме, "Вы не ввелили Длина для расчета смотри схему."),
    };
    return checks;
}

const std::vector<ZeroCheck>& zCoordinateChecks() {
    static const std::vector<ZeroCheck> checks{
        CHECK(NE_L_red_m, "Вы не ввелили Длина редуктора моста."),
        CHECK(NE_L_har_kv_m, "Вы не ввелили Длина шарнира карданного вала моста."),
        CHECK(NE_alfa_m_v, "Вы не ввелили Угол наклона моста в вертикальной плоскости."),
        CHECK(NE_alfa_m_h, "Вы не ввелили Угол наклона моста в горизонтальной плоскости."),
        CHECK(NE_alfa_рфк_m_h,
              "Вы не ввелили Угол в шарнире кард вала в горизонтальной плоскости."),
        CHECK(NE_L_nah_red_m, "Вы не ввелили Длина Z начала редуктора моста."),
        CHECK(NE_L_kpp, "Вы не ввелили Длина КПП."),
        CHECK(NE_L_har_kv_kpp, "Вы не ввелили Длина шарнира карданного вала КПП."),
        CHECK(NE_alfa_kpp_v, "Вы не ввелили Угол наклона КПП в вертикальной плоскости."),
        CHECK(NE_alfa_kpp_h, "Вы не ввелили Угол наклона КПП в горизонтальной плоскости."),
        CHECK(NE_Lx, "Вы не ввелили Координата Х точки привязки силового агрегата."),
    };
    return checks;
}

const std::vector<ZeroCheck>& specificImbalanceChecks() {
    static const std::vector<ZeroCheck> checks{
        CHECK(NE_DB_i, "Введите дисбаланс."),
        CHECK(NE_m_i, "Введите массу."),
    };
    return checks;
}

const std::vector<ZeroCheck>& imbalanceChecks() {
    static const std::vector<ZeroCheck> checks{
        CHECK(NE_UDB_i, "Введите удельный дисбаланс."),
        CHECK(NE_m_i_1, "Введите массу вала."),
    };
    return checks;
}

#undef CHECK

Outcome calculateCriticalSpeed(RashetovValues& v) {
    if (Outcome stop = firstFailing(criticalSpeedChecks(), v); !stop.isDone())
        return stop;
    if (auto stop = stopUnlessFinite(v, criticalSpeedInputs(), [](const RashetovValues& at) {
            const CriticalSpeed r = criticalSpeedOf(at);
            return allFinite({r.shaftSpeed, r.criticalSpeed, r.percent});
        }))
        return *stop;
    const CriticalSpeed r = criticalSpeedOf(v);
    v.НЕ_кард_вала = r.shaftSpeed;
    v.НЕ_критич_вала = r.criticalSpeed;
    v.StaticText39 = "об/мин; это " + formatGeneral3(r.percent) + " % от  n кр вала.";
    return Outcome::done();
}

Outcome calculateZCoordinate(RashetovValues& v) {
    if (Outcome stop = firstFailing(zCoordinateChecks(), v); !stop.isDone())
        return stop;
    if (auto stop = stopUnlessFinite(v, zCoordinateInputs(), [](const RashetovValues& at) {
            return allFinite({zCoordinateOf(at)});
        }))
        return *stop;
    v.NE_Z = zCoordinateOf(v);
    return Outcome::done();
}

Outcome calculateSpecificImbalance(RashetovValues& v) {
    if (Outcome stop = firstFailing(specificImbalanceChecks(), v); !stop.isDone())
        return stop;
    if (auto stop = stopUnlessFinite(v, specificImbalanceInputs(), [](const RashetovValues& at) {
            return allFinite({specificImbalanceOf(at)});
        }))
        return *stop;
    v.NE_UDB = specificImbalanceOf(v);
    return Outcome::done();
}

Outcome calculateImbalance(RashetovValues& v) {
    if (Outcome stop = firstFailing(imbalanceChecks(), v); !stop.isDone())
        return stop;
    if (auto stop = stopUnlessFinite(v, imbalanceInputs(), [](const RashetovValues& at) {
            return allFinite({imbalanceOf(at)});
        }))
        return *stop;
    v.NE_UDB_1 = imbalanceOf(v);
    return Outcome::done();
}

Outcome calculateJointAngles(RashetovValues& v) {
    if (auto stop = stopUnlessFinite(v, jointAngleInputs(), [](const RashetovValues& at) {
            const JointAngles r = jointAnglesOf(at);
            return allFinite({r.brez1, r.brez2, r.be});
        }))
        return *stop;
    const JointAngles r = jointAnglesOf(v);
    v.brez1 = r.brez1;
    v.brez2 = r.brez2;
    v.be = r.be;
    return Outcome::done();
}

void resetZCoordinateTab(RashetovValues& v) {
    v.NE_L_red_m = v.NE_L_har_kv_m = v.NE_alfa_m_v = v.NE_alfa_m_h = v.NE_alfa_рфк_m_h = 0;
    v.NE_L_nah_red_m = v.NE_L_kpp = v.NE_L_har_kv_kpp = v.NE_alfa_kpp_v = v.NE_alfa_kpp_h = 0;
    v.NE_Lx = 0;
}

void resetImbalanceTab(RashetovValues& v) {
    v.NE_DB_i = v.NE_m_i = v.NE_UDB = v.NE_UDB_i = v.NE_m_i_1 = v.NE_UDB_1 = 0;
}

void resetCriticalSpeedTab(RashetovValues& v) {
    v.НЕ_Двиг = v.НЕ_i_КПП = v.Диам_наруж_вала = v.Диам_внутр_вала = v.Длина_на_схеме = 0;
    v.НЕ_кард_вала = v.НЕ_критич_вала = 0;
}

std::string formatGeneral3(double value) {
    constexpr int kDigits = 3;
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // The exact decimal expansion of the magnitude, rounded half away from zero to three
    // significant digits (as the decimal conversion of the original rounds).
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.40e", std::fabs(value));
    std::string digits{buffer[0]};
    digits.append(buffer + 2, buffer + 2 + kDigits - 1);
    const char* exponentText = std::strchr(buffer, 'e');
    int exponent = std::atoi(exponentText + 1) + 1; // value = 0.d1d2d3… × 10^exponent
    if (buffer[2 + kDigits - 1] >= '5') {
        int i = kDigits - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0) {
            digits = "1" + digits.substr(0, kDigits - 1);
            ++exponent;
        } else {
            ++digits[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent > kDigits || exponent < -4) {
        text += digits[0];
        if (count > 1)
            text += "," + digits.substr(1);
        text += "E" + std::to_string(exponent - 1);
    } else if (exponent <= 0) {
        text += "0," + std::string(-exponent, '0') + digits;
    } else if (exponent >= count) {
        text += digits + std::string(exponent - count, '0');
    } else {
        text += digits.substr(0, exponent) + "," + digits.substr(exponent);
    }
    return text;
}

} // namespace cardan
