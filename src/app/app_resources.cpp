// The program's resources and the stand-ins of the faces its windows are designed in.
#include "app_resources.h"

#include <QFont>
#include <QString>
#include <QStringList>

static void initAppResourcesOnce() {
    Q_INIT_RESOURCE(app);
}

namespace cardan {

namespace {

// The windows are designed in Tahoma and, in the about window, Trebuchet MS. Where these are
// missing, faces of about their width stand in, so captions and lines fit as designed: the
// condensed DejaVu for Tahoma, and PT Sans, a face drawn for Cyrillic of about Trebuchet's
// width, for Trebuchet MS (the wide default face runs the about text off its field).
void installFontSubstitutions() {
    static const bool installed = [] {
        QFont::insertSubstitutions(
            QStringLiteral("Tahoma"),
            {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(
            QStringLiteral("Trebuchet MS"),
            {QStringLiteral("PT Sans"), QStringLiteral("DejaVu Sans Condensed")});
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void initAppResources() {
    initAppResourcesOnce();
    installFontSubstitutions();
}

} // namespace cardan
