// The installation scheme pictures offered from Images/: a side view and a top view of
// a driveline (power unit, fork-flanges, the two joints, the shaft and the axle) with the
// placement angles and the joint angles marked. Drawn by QPainter, stored as 24-bit BMP.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>
#include <vector>

namespace cardan::schemes {

QImage sideViewScheme(); // vertical plane: al_v, al_v_reduk, bv
QImage topViewScheme();  // horizontal plane: al_g, al_g_reduk, bh

// The picture as a Windows bitmap with 24 bits per pixel; empty when it cannot be encoded.
QByteArray toBmp24(const QImage& image);

struct SchemeFile {
    std::string relativePath; // under the program directory
    QImage (*draw)();
};

const std::vector<SchemeFile>& schemeFiles();

} // namespace cardan::schemes
