// Applies the blue stylesheet kept in the widgets' resources.
#include "theme.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

static void initWidgetsResources() {
    Q_INIT_RESOURCE(widgets);
}

namespace cardan {

void applyBlueTheme(QApplication& application) {
    initWidgetsResources();
    // Fusion draws the same on every desktop, so the stylesheet looks as designed.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile sheet(QStringLiteral(":/cardan/theme.qss"));
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

} // namespace cardan
