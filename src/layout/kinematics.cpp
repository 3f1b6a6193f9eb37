// The driveline followed joint by joint. The power unit's yoke turns by θ from the position
// where it lies in its joint's plane; the shaft's yoke at K holds the cross arm
// q1 = p1 × a2, whose turn about the shaft gives the shaft's angle exactly; the shaft's yoke
// at M is that arm turned by the offset φ. Each joint's speed ratio and its derivative come
// in closed form from the turn of its input yoke out of the joint's plane, so the
// accelerations carry no error of a numerical derivative. Everything repeats every half
// turn, so half a revolution is sampled and each extreme refined on its own bracket.
#include "kinematics.h"

#include "text_writing.h"
#include "units.h"

#include <cmath>
#include <limits>

namespace cardan {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Samples over half a revolution; each local extreme among them is then refined.
constexpr int kHalfTurnSamples = 90;
constexpr int kRefineSteps = 3;

// A unit vector at right angles to `axis`, in the plane of `axis` and `toward` when they are
// not parallel, any one otherwise.
Vec3 perpendicularToward(const Vec3& axis, const Vec3& toward) {
    const Vec3 inPlane = toward - axis * axis.dot(toward);
    if (inPlane.length() > 1e-15)
        return inPlane.normalized();
    const Vec3 helper = std::fabs(axis.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return (helper - axis * axis.dot(helper)).normalized();
}

// One joint's speed ratio ω_out/ω_in = cos β / (1 − sin²β·cos²θ) and its derivative by θ,
// θ the turn of the input yoke out of the joint's plane.
struct JointRate {
    double ratio, slope;
};

JointRate jointRate(double cosBeta, double sinBetaSq, double theta) {
    const double c = std::cos(theta);
    const double denominator = 1 - sinBetaSq * c * c;
    return {cosBeta / denominator,
            -cosBeta * sinBetaSq * std::sin(2 * theta) / (denominator * denominator)};
}

// The driveline prepared once for many input angles.
class Driveline {
  public:
    Driveline(const DrivelineAxes& axes, double phaseDeg, double rpm)
        : a2_(axes.shaft), phase_(toRadians(phaseDeg)) {
        const double omega = rpm * 2 * kPi / 60;
        omegaSq_ = omega * omega;
        const double beta1 = toRadians(angleBetweenDeg(axes.powerUnit, axes.shaft));
        const double beta2 = toRadians(angleBetweenDeg(axes.shaft, axes.axle));
        cos1_ = std::cos(beta1);
        sinSq1_ = std::sin(beta1) * std::sin(beta1);
        cos2_ = std::cos(beta2);
        sinSq2_ = std::sin(beta2) * std::sin(beta2);
        e1_ = perpendicularToward(axes.powerUnit, axes.shaft);
        f1_ = axes.powerUnit.cross(e1_);
        g2_ = perpendicularToward(axes.shaft, axes.axle);
        h2_ = axes.shaft.cross(g2_);
    }

    struct State {
        double ratio, shaftAcceleration, outputAcceleration;
    };

    State at(double theta) const {
        const Vec3 p1 = e1_ * std::cos(theta) + f1_ * std::sin(theta);
        const Vec3 q1 = p1.cross(a2_);
        // The shaft's yoke at M, measured from the axle joint's plane.
        const double theta2 = std::atan2(q1.dot(h2_), q1.dot(g2_)) + phase_;
        const JointRate first = jointRate(cos1_, sinSq1_, theta);
        const JointRate second = jointRate(cos2_, sinSq2_, theta2);
        // dθ2/dθ is the first joint's ratio.
        return {first.ratio * second.ratio, omegaSq_ * first.slope,
                omegaSq_ * (first.slope * second.ratio + first.ratio * first.ratio * second.slope)};
    }

  private:
    Vec3 a2_;
    double phase_;
    double omegaSq_ = 0;
    double cos1_ = 1, sinSq1_ = 0, cos2_ = 1, sinSq2_ = 0;
    Vec3 e1_, f1_, g2_, h2_;
};

// Where the parabola through (-1, left), (0, middle), (1, right) tops, within [-1, 1].
double parabolaTop(double left, double middle, double right) {
    const double curvature = left - 2 * middle + right;
    if (!(curvature < 0))
        return 0;
    return std::fmax(-1.0, std::fmin(1.0, 0.5 * (left - right) / curvature));
}

// The states on an even grid over half a turn, computed once for every figure.
std::vector<Driveline::State> halfTurnSamples(const Driveline& driveline) {
    std::vector<Driveline::State> samples(kHalfTurnSamples);
    for (int i = 0; i < kHalfTurnSamples; ++i)
        samples[std::size_t(i)] = driveline.at(i * kPi / kHalfTurnSamples);
    return samples;
}

// The largest value of `value` (of a state) over a half turn: every local maximum among
// the samples refined by parabolas through narrowing triples around it.
template <class Value>
double halfTurnMaximum(const Driveline& driveline, const std::vector<Driveline::State>& samples,
                       const Value& value) {
    const double step = kPi / kHalfTurnSamples;
    const int n = int(samples.size());
    double best = -std::numeric_limits<double>::infinity();
    double least = std::numeric_limits<double>::infinity();
    for (const Driveline::State& sample : samples) {
        const double v = value(sample);
        if (std::isnan(v)) // an undefined driveline gives an undefined figure
            return v;
        best = std::fmax(best, v);
        least = std::fmin(least, v);
    }
    // A flat figure (an even-running driveline) is its samples' noise: nothing to refine.
    // Otherwise only a peak close to the best sample can beat it: between samples a curve
    // of a few harmonics rises by far less than a hundredth of its span.
    if (best - least <= 1e-12 * std::fmax(1.0, std::fabs(best)))
        return best;
    const double candidate = best - 0.01 * (best - least);
    for (int i = 0; i < n; ++i) {
        const double before = value(samples[std::size_t((i + n - 1) % n)]);
        const double after = value(samples[std::size_t((i + 1) % n)]);
        const double here = value(samples[std::size_t(i)]);
        if (here < candidate || !(here >= before && here >= after))
            continue;
        auto at = [&](double theta) { return value(driveline.at(theta)); };
        // The parabola through three points, then through ever narrower triples around its
        // top: near a smooth peak each narrowing gains several digits.
        double x = i * step + parabolaTop(before, here, after) * step;
        double h = step;
        for (int k = 0; k < kRefineSteps; ++k) {
            h /= 8;
            const double left = at(x - h), middle = at(x), right = at(x + h);
            best = std::fmax(best, std::fmax(middle, std::fmax(left, right)));
            x += parabolaTop(left, middle, right) * h;
        }
        best = std::fmax(best, at(x));
    }
    return best;
}

} // namespace

Vec3 powerUnitAxis(double verticalDeg, double horizontalDeg) {
    const double v = toRadians(verticalDeg), g = toRadians(horizontalDeg);
    return -Vec3(std::cos(v) * std::cos(g), std::sin(v), -std::cos(v) * std::sin(g));
}

Vec3 axleInputAxis(double verticalDeg, double horizontalDeg) {
    const double av = toRadians(verticalDeg), ag = toRadians(horizontalDeg);
    return -Vec3(std::cos(av) * std::cos(ag), std::sin(av), -std::cos(av) * std::sin(ag));
}

DrivelineAxes drivelineAxes(const Layout& layout, double travelMm) {
    const Rezult_rash& r = layout.results;
    const Vec3 k(r.NE_koordin_harnir_KPP_x, r.NE_koordin_harnir_KPP_y, r.NE_koordin_harnir_KPP_z);
    const Vec3 m(r.NE_koordin_harnir_most_x, r.NE_koordin_harnir_most_y + travelMm,
                 r.NE_koordin_harnir_most_z);
    const Vec3 shaft = m - k;
    const double length = shaft.length();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {powerUnitAxis(layout.powerUnit.NE_al_v, layout.powerUnit.NE_al_g),
            length > 0 ? shaft * (1 / length) : Vec3(nan, nan, nan),
            axleInputAxis(layout.axle.NE_al_v_reduk, layout.axle.NE_al_g_reduk)};
}

double angleBetweenDeg(const Vec3& a, const Vec3& b) {
    return toDegrees(std::atan2(a.cross(b).length(), a.dot(b)));
}

double optimalPhaseDeg(const DrivelineAxes& axes) {
    const Vec3 n1 = axes.powerUnit.cross(axes.shaft);
    const Vec3 n2 = axes.shaft.cross(axes.axle);
    if (!(n1.length() > 1e-12 && n2.length() > 1e-12))
        return 0;
    // The turn from n1 to n2 about the shaft, right-handed.
    double phase = toDegrees(std::atan2(n1.cross(n2).dot(axes.shaft), n1.dot(n2)));
    phase = std::fmod(phase, 180.0);
    if (phase < 0)
        phase += 180;
    return phase >= 180 ? 0 : phase;
}

std::string phaseDirectionText(double phaseDeg) {
    if (!std::isfinite(phaseDeg))
        return "не определено";
    const double rounded = std::round(phaseDeg * 10) / 10;
    if (rounded == 0 || rounded == 180)
        return "вилки вала в одной плоскости (в фазе)";
    return "вилка со стороны моста повёрнута на " + decimalComma(phaseDeg, 1) +
           "° по часовой стрелке от положения «в фазе» (или на " + decimalComma(180 - phaseDeg, 1) +
           "° против), если смотреть вдоль вала от силового агрегата";
}

RevolutionFigures revolutionFigures(const DrivelineAxes& axes, double phaseDeg, double rpm) {
    const Driveline driveline(axes, phaseDeg, rpm);
    RevolutionFigures figures;
    figures.phaseDeg = phaseDeg;
    const std::vector<Driveline::State> samples = halfTurnSamples(driveline);
    using State = Driveline::State;
    figures.speedRatioMax =
        halfTurnMaximum(driveline, samples, [](const State& s) { return s.ratio; });
    figures.speedRatioMin =
        -halfTurnMaximum(driveline, samples, [](const State& s) { return -s.ratio; });
    const double up =
        halfTurnMaximum(driveline, samples, [](const State& s) { return s.outputAcceleration; });
    const double down =
        halfTurnMaximum(driveline, samples, [](const State& s) { return -s.outputAcceleration; });
    figures.outputAccelerationPeakRadS2 = std::fmax(up, down);
    // Rounding can leave min a hair above max on an even-running driveline.
    const double quotient = std::fmin(1.0, figures.speedRatioMin / figures.speedRatioMax);
    figures.equivalentAngleDeg = toDegrees(std::acos(std::sqrt(quotient)));
    return figures;
}

double shaftAccelerationPeak(const DrivelineAxes& axes, double rpm) {
    const Driveline driveline(axes, 0, rpm);
    const std::vector<Driveline::State> samples = halfTurnSamples(driveline);
    using State = Driveline::State;
    const double up =
        halfTurnMaximum(driveline, samples, [](const State& s) { return s.shaftAcceleration; });
    const double down =
        halfTurnMaximum(driveline, samples, [](const State& s) { return -s.shaftAcceleration; });
    return std::fmax(up, down);
}

DrivelineKinematics drivelineKinematics(const DrivelineAxes& axes, double rpm) {
    DrivelineKinematics k;
    k.rpm = rpm;
    k.jointAnglePowerUnitDeg = angleBetweenDeg(axes.powerUnit, axes.shaft);
    k.jointAngleAxleDeg = angleBetweenDeg(axes.shaft, axes.axle);
    k.phaseOptimalDeg = optimalPhaseDeg(axes);
    k.inPhase = revolutionFigures(axes, 0, rpm);
    k.optimal = revolutionFigures(axes, k.phaseOptimalDeg, rpm);
    k.shaftAccelerationPeakRadS2 = shaftAccelerationPeak(axes, rpm);
    return k;
}

std::vector<RevolutionPoint> revolutionCurve(const DrivelineAxes& axes, double phaseDeg, double rpm,
                                             int points) {
    const Driveline driveline(axes, phaseDeg, rpm);
    std::vector<RevolutionPoint> curve;
    if (points < 2)
        return curve;
    curve.reserve(std::size_t(points));
    for (int i = 0; i < points; ++i) {
        const double deg = 360.0 * i / (points - 1);
        const Driveline::State s = driveline.at(toRadians(deg));
        curve.push_back({deg, s.ratio, s.shaftAcceleration, s.outputAcceleration});
    }
    return curve;
}

Outcome kinematicsStudyFault(const KinematicsStudy& study) {
    if (!(study.rpm > 0 && study.rpm <= kKinematicsMostRpm))
        return Outcome::stopped("Частота вращения вала должна быть больше 0 и не больше " +
                                std::to_string(int(kKinematicsMostRpm)) + " об/мин.");
    if (!std::isfinite(study.phaseDeg))
        return Outcome::stopped("Угол смещения вилок должен быть числом.");
    return Outcome::done();
}

} // namespace cardan
