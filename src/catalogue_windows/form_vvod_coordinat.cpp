// Coordinate window: the choice grid with its navigator, the entry tab with its scheme.
#include "form_vvod_coordinat.h"

#include "attachment_scheme.h"
#include "catalogue/catalogue.h"
#include "catalogue/component_entry.h"
#include "catalogue/fields.h"
#include "catalogue_pages.h"
#include "widgets/numeric_field.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cardan {

using catalogue::DatasetId;
using catalogue::DatasetNavigator;
namespace Koordin = catalogue::fields::Tab_Koordin;

// Makes the catalogue run the entry tab's checks on rows posted from a grid as well, then builds
// the two tabs.
CoordinateWindow::CoordinateWindow(LayoutDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_vvod_coordinat"));
    setWindowTitle(QStringLiteral("Окно ввода координат точки привязки силового агрегата"));
    // A row typed into a grid and posted there passes the checks of the entry tab.
    catalogue::requireEntryChecks(document_.catalogue()[DatasetId::Query_Koordin]);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(createChoicePage(), QStringLiteral("Выбор координат"));
    PageControl1->addTab(createEntryPage(), QStringLiteral("Ввод координат"));
    // Opening the entry tab (index 1) refills its fields from the current catalogue row; returning
    // to the choice tab changes nothing.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            TabSheet_vvodShow();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    setFixedFrame(this, QSize(626, 537));
}

QWidget* CoordinateWindow::createChoicePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vybor"));
    auto* layout = new QVBoxLayout(page);
    // Unlike the fork-flange entry grid, this navigator includes Delete, so rows are removed
    // straight from the choice tab.
    const GridWithNavigator pair = addGridWithNavigator(
        layout, document_.catalogue()[DatasetId::Query_Koordin], QStringLiteral("DBGrid1"),
        QStringLiteral("DBNavigator1"),
        {DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
         DatasetNavigator::Last, DatasetNavigator::Delete, DatasetNavigator::Post,
         DatasetNavigator::Cancel});
    DBGrid1 = pair.grid;
    DBNavigator1 = pair.navigator;
    // Turns on the navigator's hints.
    DBNavigator1->setShowHints(true);
    return page;
}

QWidget* CoordinateWindow::createEntryPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_vvod"));
    auto* layout = new QVBoxLayout(page);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Обозначение координат:"), page);
    Edit_Obozn_koordin = new QLineEdit(page);
    Edit_Obozn_koordin->setObjectName(QStringLiteral("Edit_Obozn_koordin"));
    nameLabel->setBuddy(Edit_Obozn_koordin);
    SpeedButton1 = makeSpeedButton(QStringLiteral(" Ввести координаты"), "SpeedButton1",
                                   QStringLiteral("Ввести в базу исходные координаты"), page);
    connect(SpeedButton1, &QPushButton::clicked, this, &CoordinateWindow::SpeedButton1Click);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(Edit_Obozn_koordin, 1);
    nameRow->addWidget(SpeedButton1);
    layout->addLayout(nameRow);

    Image_shema = new AttachmentScheme(page);
    Image_shema->setObjectName(QStringLiteral("Image_shema"));
    layout->addWidget(Image_shema, 1);

    // Each pair holds the address of a member pointer and its object name; the loop assigns the
    // members through these addresses. The dimensions array must stay in the same order, since
    // index i joins fields[i] to dimensions[i].
    const std::pair<NumericField**, const char*> fields[] = {{&NE_X, "NE_X"},
                                                             {&NE_Y, "NE_Y"},
                                                             {&NE_Z, "NE_Z"},
                                                             {&NE_al_v, "NE_al_v"},
                                                             {&NE_al_g, "NE_al_g"}};
    const AttachmentScheme::Dimension dimensions[] = {AttachmentScheme::X, AttachmentScheme::Y,
                                                      AttachmentScheme::Z, AttachmentScheme::AlV,
                                                      AttachmentScheme::AlG};
    // 5 is the length of both arrays; adding a field means extending both arrays and this bound.
    for (int i = 0; i < 5; ++i) {
        auto* field = new NumericField(QString::fromUtf8(fields[i].second), Image_shema);
        field->setFixedWidth(84);
        *fields[i].first = field;
        QWidget* placed = field;
        // Only X gets a wrapper widget holding a caption; every other field is placed on the
        // scheme directly.
        if (dimensions[i] == AttachmentScheme::X) {
            // "X=" stands before its field on the scheme; the others speak through their lines.
            placed = new QWidget(Image_shema);
            auto* row = new QHBoxLayout(placed);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(new QLabel(QStringLiteral("X="), placed));
            // The field moves from the scheme into the wrapper, so the wrapper is what gets sized
            // and placed.
            field->setParent(placed);
            row->addWidget(field);
        }
        // placeField is given a widget whose size already fits its contents.
        placed->adjustSize();
        Image_shema->placeField(dimensions[i], placed);
    }
    return page;
}

// A current row with an empty designation, as with no row at all, leaves every field as it was.
// Otherwise the name and all five numbers are overwritten.
void CoordinateWindow::TabSheet_vvodShow() {
    const catalogue::Dataset& coordinates = document_.catalogue()[DatasetId::Query_Koordin];
    const std::string name = coordinates.readText(Koordin::Obozn_koordin);
    if (name.empty())
        return;
    Edit_Obozn_koordin->setText(QString::fromStdString(name));
    NE_X->setValue(coordinates.readNumber(Koordin::X));
    NE_Y->setValue(coordinates.readNumber(Koordin::Y));
    NE_Z->setValue(coordinates.readNumber(Koordin::Z));
    NE_al_v->setValue(coordinates.readNumber(Koordin::al_v));
    NE_al_g->setValue(coordinates.readNumber(Koordin::al_g));
}

// Only the designation is checked; the five numbers go into the row as they stand.
void CoordinateWindow::SpeedButton1Click() {
    const std::string name = Edit_Obozn_koordin->text().toStdString();
    if (const auto stop = catalogue::checkCoordinateInput(name).stop) {
        Message_koordin.showInformation(qText(*stop));
        return;
    }
    const catalogue::Status entered = catalogue::enterRow(
        document_.catalogue()[DatasetId::Query_Koordin], {{Koordin::Obozn_koordin, name},
                                                          {Koordin::X, NE_X->value()},
                                                          {Koordin::Y, NE_Y->value()},
                                                          {Koordin::Z, NE_Z->value()},
                                                          {Koordin::al_v, NE_al_v->value()},
                                                          {Koordin::al_g, NE_al_g->value()}});
    // On failure the message shows and chooseCoordinateSet is not called, so the main window keeps
    // its previous coordinate set.
    if (!entered.ok()) {
        Message_koordin.showInformation(entryFailedText(document_.programDir(), entered.message()));
        return;
    }
    // The new set is the current one: the main window shows it, as after a move.
    document_.chooseCoordinateSet();
    Message_koordin.showInformation(qText(catalogue::kMsgEntered));
}

} // namespace cardan
