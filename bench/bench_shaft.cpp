// Times the shaft calculation run of the layout core on one core and prints runs per
// second. Inputs alternate between two layouts so that every run turns the shaft models.
// Then the suspension sweep of the sweep window (100 steps) beside the run it follows.
#include "layout/shaft.h"
#include "layout/sweep.h"

#include <chrono>
#include <cstdio>

int main() {
    using namespace cardan;
    Layout layouts[2];
    for (Layout& l : layouts) {
        l.inputs.NE_X = 2000;
        l.inputs.NE_Y = 300;
        l.powerUnit.NE_LL = 500;
        l.axle.NE_Lx_reduk = 200;
        l.axle.NE_Ly_reduk = 100;
        l.forkFlanges.NE_vybor_L_vil_flan_KPP = l.forkFlanges.NE_vybor_L_vil_flan_most = 100;
        l.forkFlanges.Edit_vybor_T_vil_flan_KPP = l.forkFlanges.Edit_vybor_T_vil_most = "T-150";
        l.inputs.NE__proboy = 65;
        l.inputs.NE__otboy = 85;
    }
    layouts[1].powerUnit.NE_al_v = 3;
    layouts[1].powerUnit.NE_al_g = 2;
    layouts[1].axle.NE_al_v_reduk = 3;
    layouts[1].axle.NE_al_g_reduk = 1;

    Scene scene;
    const std::filesystem::path programDir = "/opt/cardan";
    for (Layout& l : layouts) {
        Layout probe = l;
        if (!runShaftCalculation(probe, scene, programDir).isDone()) {
            std::fprintf(stderr, "the benchmark layout does not pass the calculation\n");
            return 1;
        }
    }
    const int runs = 400000;
    double checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        Layout& l = layouts[i & 1];
        (void)runShaftCalculation(l, scene, programDir); // both ran through above
        checksum += l.results.NE_be;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("shaft calculation: %d runs in %.3f s = %.0f runs per second (one core)\n", runs,
                seconds, runs / seconds);
    std::printf("(checksum %.6f)\n", checksum);

    // The window sweeps 100 steps after every run: it should cost about as much as a run.
    const int sweeps = 20000;
    const auto sweepStart = std::chrono::steady_clock::now();
    for (int i = 0; i < sweeps; ++i)
        checksum += suspensionSweep(layouts[i & 1], 100).back().equivalentDeg;
    const double sweepSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepStart).count();
    std::printf(
        "suspension sweep of 101 travels: %.1f us each, %.1f runs' worth (one run %.1f us)\n",
        sweepSeconds / sweeps * 1e6, (sweepSeconds / sweeps) / (seconds / runs),
        seconds / runs * 1e6);
    std::printf("(checksum %.6f)\n", checksum);
    return 0;
}
