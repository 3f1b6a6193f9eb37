// Every window of the program on a screen scaled by its desktop (100 %, 150 %, 200 %): the
// program takes the scale from the screen, each window keeps its layout in logical pixels
// and fits the screen, captions fit their controls, fields of one height stay of one
// height, pictures and icons are drawn at the device resolution, the 3D views show the
// same scene at the same size, only sharper, and the search window's length fields hold
// five digits beside whole captions.
//
// The test runs once per scale, each time on a virtual screen of its own of matching size
// and dots per inch (see CMakeLists.txt). The run at 100 % writes down which controls
// overlap, the heights of the fields and how much of each 3D view the scene covers; the
// other runs compare with it. Every window that start-up creates is checked, each tab of
// it in turn, so a new window is covered without a line here.
#include "app/application.h"
#include "app/form_glavn.h"
#include "app/form_zastavka.h"
#include "app/screen_picture.h"
#include "catalogue_widgets/dataset_navigator.h"
#include "program_dir_fixture.h"
#include "view3d/preview_view.h"
#include "view3d/scene_view.h"
#include "window_checks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace cardan;
using fixtures::DialogRecorder;
using fixtures::ProgramDir;

namespace {

// What the 100 % run wrote down and the other runs compare with: where the test was told
// to keep it, and the scale of this run.
QString referencePath() {
    return qEnvironmentVariable("CARDAN_SCALE_REFERENCE");
}
double expectedScale() {
    return qEnvironmentVariable("CARDAN_EXPECTED_SCALE", QStringLiteral("1")).toDouble();
}
bool isReferenceRun() {
    return std::abs(expectedScale() - 1) < 1e-9;
}

// A control's name within its window, the same in every run: object names where the
// program gives them, else the class and the place among the siblings of that class.
QString pathOf(const QWidget* widget) {
    QStringList parts;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty()) {
            int index = 0;
            for (const QObject* sibling : w->parent()->children()) {
                if (sibling == w)
                    break;
                if (sibling->metaObject() == w->metaObject())
                    ++index;
            }
            part = QStringLiteral("%1#%2")
                       .arg(QString::fromLatin1(w->metaObject()->className()))
                       .arg(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// A caption as drawn: the mnemonic marks do not show.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int linesHeight(const QFontMetrics& metrics, const QString& text) {
    return metrics.lineSpacing() * int(text.count(QLatin1Char('\n'))) + metrics.height();
}

// The controls that are shown; what scrolls inside a grid, a list or a text field is the
// grid's own business and is left out.
QList<QWidget*> shownControls(QWidget& window) {
    QList<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(&window))
            continue;
        bool insideScrolledArea = false;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
                area && area->viewport()->isAncestorOf(w))
                insideScrolledArea = true;
        if (!insideScrolledArea)
            shown << w;
    }
    return shown;
}

bool isField(const QWidget* w) {
    // A combo box's own line edit is measured as the combo box.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Why a caption does not fit its control, or "" when it fits.
QString captionMisfit(QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    const auto misfit = [&](const QString& text, int needW, int needH, const QRect& room) {
        if (needW <= room.width() && needH <= room.height())
            return QString();
        return QStringLiteral("«%1» needs %2x%3, has %4x%5")
            .arg(text)
            .arg(needW)
            .arg(needH)
            .arg(room.width())
            .arg(room.height());
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        if (text.isEmpty() || label->wordWrap())
            return {};
        QString plain = shownText(text);
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            plain = document.toPlainText();
        }
        const int margin = label->margin() + std::max(label->indent(), 0);
        return misfit(plain, widestLine(metrics, plain) + 2 * margin, linesHeight(metrics, plain),
                      label->contentsRect());
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const QString text = shownText(box->title());
        return misfit(text, metrics.horizontalAdvance(text), metrics.height(),
                      title.intersected(box->rect()));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = shownText(button->text());
        if (text.isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        QRect room = button->rect();
        if (qobject_cast<QCheckBox*>(button))
            room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        else if (qobject_cast<QRadioButton*>(button))
            room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        else if (qobject_cast<QPushButton*>(button))
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        else if (auto* tool = qobject_cast<QToolButton*>(button);
                 tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return misfit(text, widestLine(metrics, text) + icon, linesHeight(metrics, text),
                      room.intersected(button->rect()));
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            const QString text = shownText(tabs->tabText(i));
            // Tabs may break their captions into lines; none may lose a letter.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, tab.width(), 10000), Qt::TextWordWrap, text);
            const QString why = misfit(text, needed.width(), needed.height(), tab);
            if (!why.isEmpty())
                return why;
        }
        return {};
    }
    if (auto* grid = qobject_cast<QTableView*>(w)) {
        const QFontMetrics cells(grid->font());
        if (grid->model() && grid->model()->rowCount() > 0 && grid->rowHeight(0) < cells.height())
            return QStringLiteral("grid rows of %1 under letters of %2")
                .arg(grid->rowHeight(0))
                .arg(cells.height());
        return {};
    }
    if (isField(w)) {
        // The field's own text: a line of its font inside the frame.
        const int frame = 2;
        if (w->height() - 2 * frame < metrics.height())
            return QStringLiteral("field of %1 under letters of %2")
                .arg(w->height())
                .arg(metrics.height());
    }
    return {};
}

// The icon as a window on this screen gets it.
QPixmap iconFor(const QIcon& icon, const QSize& size, const QWidget& window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return icon.pixmap(size, window.devicePixelRatio());
#else
    return icon.pixmap(window.windowHandle(), size);
#endif
}

// How large a picture is against what it is shown at, in device pixels: 1 when it is drawn
// for the screen, 0.5 when a 100 % raster is stretched over a 200 % screen.
double sharpness(const QPixmap& picture, const QSizeF& shownDevicePixels) {
    if (picture.isNull() || shownDevicePixels.isEmpty())
        return 1;
    return std::max(picture.width() / shownDevicePixels.width(),
                    picture.height() / shownDevicePixels.height());
}

// The views' backdrops: what is not backdrop is the scene.
int sceneArea(const QImage& picture) {
    const QColor backdrop = picture.pixelColor(0, 0);
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!fixtures::isNear(picture.pixelColor(x, y), backdrop, 30))
                ++covered;
    return covered;
}

// One page of a window: every tab widget of the window at one of its tabs.
struct WindowState {
    QString name;
    std::function<void()> show;
};

QList<WindowState> statesOf(QWidget& window) {
    QList<WindowState> states{{window.objectName(), [] {}}};
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            states << WindowState{
                QStringLiteral("%1[%2]").arg(window.objectName(), shownText(tabs->tabText(i))),
                [tabs, i] { tabs->setCurrentIndex(i); }};
    return states;
}

} // namespace

class WindowScalingTest : public QObject {
    Q_OBJECT

  public:
    static void initMain() {
        enableHighDpiScaling();
        view3d::SceneView::setDefaultSurfaceFormat();
    }

  private slots:
    void initTestCase() {
        QVERIFY2(!referencePath().isEmpty(), "CARDAN_SCALE_REFERENCE names no file");
        if (!isReferenceRun()) {
            QFile file(referencePath());
            QVERIFY2(file.open(QIODevice::ReadOnly),
                     qPrintable("no measurements of the 100 % run in " + referencePath()));
            reference_ = QJsonDocument::fromJson(file.readAll()).object();
        }
        QVERIFY(program_.createCatalogue({{"Автобус", 3000, 400, 20, 0, 0}}));
        running_ = &startUp();
        // The splash stays up for the whole test.
        running_->splash().findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        // The date stamp as it reads, held still: a tick between the checks would change
        // the text before its row is laid out anew.
        running_->main().findChild<QTimer*>(QStringLiteral("Timer_Data"))->stop();
        running_->main().Timer_DataTimer();
        running_->main().showNormal();
        running_->main().SpeedButtonПодключитьсяClick();
        QVERIFY(running_->main().isConnected());
        for (const char* panel : {"N_Rez_rash", "N_Primech"})
            running_->main().findChild<QAction*>(QString::fromLatin1(panel))->trigger();
        // The windows behind the main window are made once it has been painted.
        QVERIFY(QTest::qWaitForWindowExposed(&running_->main()));
        QTRY_VERIFY(running_->remainingWindowsMade());
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName().startsWith(QStringLiteral("Form_"))) {
                window->show();
                windows_ << window;
            }
        QVERIFY(QTest::qWaitForWindowExposed(&running_->main()));
    }

    void cleanupTestCase() {
        if (isReferenceRun()) {
            QFile file(referencePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(measured_).toJson());
        }
        // The end of the program releases the windows in their order.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }

    // The screen's scale reaches the program whole, 150 % not rounded to 200 %.
    void theProgramTakesTheScreensScale() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(std::abs(screen->devicePixelRatio() - expectedScale()) < 0.01);
        QVERIFY(std::abs(running_->main().devicePixelRatioF() - expectedScale()) < 0.01);
        // The screen measures 1920 x 1080 logical pixels at every scale.
        QCOMPARE(screen->availableGeometry().size(), QSize(1920, 1080));
        QVERIFY(windows_.size() >= 12);
    }

    void everyWindowFitsTheScreen() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* window : windows_)
            QVERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(window->objectName())
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())));
    }

    // Controls inside their parents, no new overlaps, captions whole, fields of one height
    // where they are of one height at 100 %.
    void everyWindowKeepsItsLayout() {
        QStringList faults;
        for (QWidget* window : windows_)
            for (const WindowState& state : statesOf(*window)) {
                state.show();
                QCoreApplication::processEvents();
                faults << layoutFaults(*window, state.name);
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The search window's length and torque fields show five digits whole (a bus shaft is over
    // 1000 mm), and no field or caption lies over a filter item: each item's caption shows
    // whole.
    void theSearchWindowShowsFiveDigitsBesideWholeCaptions() {
        QWidget* search = nullptr;
        for (QWidget* window : windows_)
            if (window->objectName() == QStringLiteral("Form_Search_Kard_val"))
                search = window;
        QVERIFY(search);
        search->show();
        QCoreApplication::processEvents();
        auto* group = search->findChild<QGroupBox*>(QStringLiteral("RadioGroup_filtr_kard"));
        QVERIFY(group);
        QStringList faults;
        for (const char* name : {"NE_Lmin_kard", "NE_Lmax_kard", "NE_M_kard"}) {
            auto* field = group->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(field);
            const QString before = field->text();
            const QString digits = QStringLiteral("99999");
            field->setText(digits);
            // Where the cursor stands before the first and after the last digit, each time
            // with the field scrolled as it paints: a text that does not fit is scrolled, so
            // its ends come closer than the text is wide.
            const auto cursorAt = [field](int position) {
                field->setCursorPosition(position);
                field->repaint();
                return field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            };
            const QRect first = cursorAt(0);
            const QRect last = cursorAt(digits.size());
            const int wide = field->fontMetrics().horizontalAdvance(digits);
            if (last.center().x() - first.center().x() < wide - 1 ||
                !field->rect().contains(QPoint(first.center().x(), field->height() / 2)) ||
                !field->rect().contains(QPoint(last.center().x(), field->height() / 2)))
                faults << QStringLiteral("%1 shows %2 of the %3 pixels of «99999» in %4")
                              .arg(QString::fromLatin1(name))
                              .arg(last.center().x() - first.center().x())
                              .arg(wide)
                              .arg(field->width());
            field->setText(before);
        }
        const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
        QCOMPARE(items.size(), 6);
        for (QRadioButton* item : items) {
            if (const QString why = captionMisfit(item); !why.isEmpty())
                faults << pathOf(item) + ": " + why;
            for (QWidget* other :
                 group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (other != item && other->isVisible() && !qobject_cast<QRadioButton*>(other) &&
                    other->geometry().intersects(item->geometry()))
                    faults << QStringLiteral("%1 lies over «%2»").arg(pathOf(other), item->text());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Icons and pictures are drawn for the device pixel ratio, not stretched from 100 %.
    void picturesAndIconsAreDrawnForTheScreen() {
        const double ratio = expectedScale();
        QStringList blurred;
        for (QWidget* window : windows_)
            for (const WindowState& state : statesOf(*window)) {
                state.show();
                QCoreApplication::processEvents();
                for (QWidget* w : shownControls(*window)) {
                    if (auto* button = qobject_cast<QAbstractButton*>(w);
                        button && !button->icon().isNull()) {
                        const QSize size = button->iconSize();
                        if (sharpness(iconFor(button->icon(), size, *window),
                                      QSizeF(size) * ratio) < 0.99)
                            blurred << state.name + ": " + pathOf(w);
                    }
                    if (auto* label = qobject_cast<QLabel*>(w)) {
                        const QPixmap picture = label->pixmap(Qt::ReturnByValue);
                        const QSizeF shown =
                            label->hasScaledContents()
                                ? QSizeF(label->contentsRect().size())
                                : QSizeF(picture.size()) / picture.devicePixelRatioF();
                        if (sharpness(picture, shown * ratio) < 0.99)
                            blurred << state.name + ": " + pathOf(w);
                    }
                }
            }
        for (QAction* action : running_->main().findChildren<QAction*>())
            if (!action->icon().isNull() &&
                sharpness(iconFor(action->icon(), QSize(16, 16), running_->main()),
                          QSizeF(16, 16) * ratio) < 0.99)
                blurred << QStringLiteral("Form_Glavn menu: ") + action->objectName();
        QVERIFY2(blurred.isEmpty(), qPrintable(blurred.join(QLatin1Char('\n'))));
    }

    // Both 3D views render at the device resolution and show their scene at the size they
    // show it at 100 %: the angle a pixel sees, the axis letters and the line widths all
    // follow the scale.
    void theViewsRenderAtTheDeviceResolution() {
        const double ratio = expectedScale();
        auto* mainView = running_->main().findChild<view3d::SceneView*>();
        view3d::PreviewView* preview = nullptr;
        for (QWidget* window : windows_)
            if (!preview)
                preview = window->findChild<view3d::PreviewView*>();
        QVERIFY(mainView && preview);
        bringForward(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview->window()));
        const struct {
            const char* name;
            QWidget* view;
            std::function<QImage()> render;
        } views[] = {
            {"GLSceneViewer1", mainView, [mainView] { return mainView->renderToImage(); }},
            {"GLSceneViewer_KPP", preview, [preview] { return preview->renderToImage(); }},
        };
        for (const auto& view : views) {
            const QString name = QString::fromLatin1(view.name);
            const QImage picture = view.render();
            const QSizeF device = QSizeF(view.view->size()) * ratio;
            QVERIFY2(std::abs(picture.width() - device.width()) <= 1 &&
                         std::abs(picture.height() - device.height()) <= 1,
                     qPrintable(QStringLiteral("%1: %2x%3 for %4x%5 device pixels")
                                    .arg(name)
                                    .arg(picture.width())
                                    .arg(picture.height())
                                    .arg(device.width())
                                    .arg(device.height())));
            // The scene's area in logical pixels.
            const double area = sceneArea(picture) / (ratio * ratio);
            QVERIFY2(area > 20, qPrintable(name + ": the view shows no scene"));
            measure(QStringLiteral("views"), name, area);
            if (!isReferenceRun()) {
                const double atFull =
                    reference_[QStringLiteral("views")].toObject()[name].toDouble();
                QVERIFY2(std::abs(area / atFull - 1) < 0.2,
                         qPrintable(QStringLiteral("%1: the scene covers %2 logical pixels, %3 "
                                                   "at 100 %")
                                        .arg(name)
                                        .arg(area)
                                        .arg(atFull)));
            }
        }
    }

    // Every group of the main window's panels shows its whole caption at this scale, the
    // long "Длина кард вала по шарнирам и фланцам:" of the results panel included: the
    // caption's ink on the screen is as wide as the same text drawn alone at the same
    // device pixel ratio.
    void everyMainWindowGroupShowsItsWholeCaption() {
        MainWindow& main = running_->main();
        const QString sheet = main.styleSheet();
        // The captions in a colour of their own, to tell them from the frames.
        main.setStyleSheet(sheet + QStringLiteral("QGroupBox::title { color: rgb(255, 0, 0); }"));
        QCoreApplication::processEvents();
        const double ratio = expectedScale();
        const QColor ink(255, 0, 0);
        QStringList cut;
        int measured = 0;
        for (const char* panel : {"GroupBox_Ishod_dannye", "GroupBox_rezult_rash"}) {
            auto* box = main.findChild<QGroupBox*>(QString::fromUtf8(panel));
            QVERIFY(box && box->isVisible());
            for (QGroupBox* group : QList<QGroupBox*>{box} + box->findChildren<QGroupBox*>()) {
                const QString text = group->title();
                const QFontMetrics metrics(group->font());
                QImage alone(
                    (QSizeF(metrics.horizontalAdvance(text) + 20, metrics.height() + 10) * ratio)
                        .toSize(),
                    QImage::Format_RGB32);
                alone.setDevicePixelRatio(ratio);
                alone.fill(Qt::white);
                {
                    QPainter painter(&alone);
                    painter.setFont(group->font());
                    painter.setPen(ink);
                    painter.drawText(10, 5 + metrics.ascent(), text);
                }
                const int expected = fixtures::inkWidth(alone, alone.rect(), ink);
                const QImage shown = group->grab().toImage();
                const QRect captionArea(0, 0, shown.width(), int((metrics.height() + 6) * ratio));
                const int drawn = fixtures::inkWidth(shown, captionArea, ink);
                // The last column of ink, which stays clear of the frame's right edge.
                int inkRight = -1;
                for (int x = captionArea.right(); x >= 0 && inkRight < 0; --x)
                    for (int y = 0; y <= captionArea.bottom() && y < shown.height(); ++y)
                        if (fixtures::isNear(shown.pixelColor(x, y), ink, 150)) {
                            inkRight = x;
                            break;
                        }
                const int clearRight = int(std::floor((group->width() - 3) * ratio));
                ++measured;
                if (expected <= 0 || drawn < expected - int(std::ceil(2 * ratio)) ||
                    inkRight > clearRight)
                    cut << QStringLiteral("«%1»: %2 of %3 device pixels shown, ink up to %4 of %5")
                               .arg(text)
                               .arg(drawn)
                               .arg(expected)
                               .arg(inkRight)
                               .arg(shown.width());
            }
        }
        main.setStyleSheet(sheet);
        QVERIFY(measured >= 10);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The saved screen picture of the main window has every device pixel of the screen.
    void theScreenPictureIsTakenAtTheDeviceResolution() {
        auto* area = running_->main().findChild<QWidget*>(QStringLiteral("ClientArea"));
        QVERIFY(area);
        const QImage picture = captureClientArea(*area);
        const QSizeF device = QSizeF(area->size()) * expectedScale();
        QVERIFY(std::abs(picture.width() - device.width()) <= 1);
        QVERIFY(std::abs(picture.height() - device.height()) <= 1);
    }

    // The message boxes of the windows, real ones, are as wide as a desktop's title bar
    // needs for their titles at this scale: the title in bold type of up to 11 points beside
    // the window's icon and three buttons (Windows: 16 px and 3 x 46 px).
    void messageBoxTitlesAreWhole() {
        dialogs::clearResponder();
        MainWindow& main = running_->main();
        const std::function<void()> shows[] = {
            [&main] { main.messageGlav().showInformation(QStringLiteral("Удалено.")); },
            [&main] {
                (void)dialogs::askYesNoCancel(&main, {QString(), QStringLiteral("Сохранить?")});
            },
            [&main] { (void)catalogue::confirmRecordDelete(&main); },
        };
        QStringList faults;
        for (const auto& show : shows) {
            QString title;
            int width = 0;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                title = box->windowTitle();
                width = box->width();
                box->reject();
            });
            show();
            QFont font = QApplication::font();
            font.setBold(true);
            font.setPointSizeF(11);
            const int needed = QFontMetrics(font).horizontalAdvance(title) + 16 + 3 * 46;
            if (title.isEmpty() || width < needed)
                faults
                    << QStringLiteral("«%1» %2 wide, needs %3").arg(title).arg(width).arg(needed);
        }
        dialogs_.install();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

  private:
    // Makes the pages that hold `widget` the current ones.
    static void bringForward(QWidget* widget) {
        for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        widget->window()->show();
        QCoreApplication::processEvents();
    }

    void measure(const QString& kind, const QString& name, double value) {
        QJsonObject group = measured_[kind].toObject();
        group[name] = value;
        measured_[kind] = group;
    }

    QStringList layoutFaults(QWidget& window, const QString& state) {
        QStringList faults;
        const QList<QWidget*> controls = shownControls(window);
        const auto fault = [&](const QString& what) { faults << state + ": " + what; };

        std::map<QWidget*, QList<QWidget*>> byParent;
        for (QWidget* w : controls)
            byParent[w->parentWidget()] << w;

        QJsonObject overlaps, outside;
        for (const auto& [parent, children] : byParent) {
            for (QWidget* w : children)
                if (!parent->rect().contains(w->geometry()))
                    outside[pathOf(w)] = true;
            for (int i = 0; i < children.size(); ++i)
                for (int j = i + 1; j < children.size(); ++j)
                    if (children[i]->geometry().intersects(children[j]->geometry()))
                        overlaps[pathOf(children[i]) + " | " + pathOf(children[j])] = true;
        }

        QJsonObject heights;
        for (QWidget* w : controls) {
            if (const QString why = captionMisfit(w); !why.isEmpty())
                fault(pathOf(w) + ": " + why);
            if (isField(w))
                heights[pathOf(w)] = w->height();
        }

        record(QStringLiteral("outside"), state, outside);
        record(QStringLiteral("overlaps"), state, overlaps);
        record(QStringLiteral("fields"), state, heights);
        if (isReferenceRun())
            return faults;

        // The results panel of the main window is 2 px taller than the client area by
        // design: what lies outside at 100 % may do so at any scale, nothing else.
        const QJsonObject outsideAtFull =
            reference_[QStringLiteral("outside")].toObject()[state].toObject();
        for (const QString& control : outside.keys())
            if (!outsideAtFull.contains(control))
                fault(control + " lies outside its parent, which it does not at 100 %");

        const QJsonObject overlapsAtFull =
            reference_[QStringLiteral("overlaps")].toObject()[state].toObject();
        for (const QString& pair : overlaps.keys())
            if (!overlapsAtFull.contains(pair))
                fault(pair + " overlap, which they do not at 100 %");

        // Fields of one height at 100 % stay of one height, within a pixel's rounding.
        const QJsonObject heightsAtFull =
            reference_[QStringLiteral("fields")].toObject()[state].toObject();
        const QStringList fields = heights.keys();
        for (int i = 0; i < fields.size(); ++i)
            for (int j = i + 1; j < fields.size(); ++j) {
                const QString& a = fields[i];
                const QString& b = fields[j];
                if (!heightsAtFull.contains(a) || !heightsAtFull.contains(b) ||
                    heightsAtFull[a].toInt() != heightsAtFull[b].toInt())
                    continue;
                if (std::abs(heights[a].toInt() - heights[b].toInt()) > 1)
                    fault(QStringLiteral("%1 is %2 high and %3 is %4, both %5 at 100 %")
                              .arg(a)
                              .arg(heights[a].toInt())
                              .arg(b)
                              .arg(heights[b].toInt())
                              .arg(heightsAtFull[a].toInt()));
            }
        return faults;
    }

    void record(const QString& kind, const QString& state, const QJsonObject& entry) {
        QJsonObject group = measured_[kind].toObject();
        group[state] = entry;
        measured_[kind] = group;
    }

    ProgramDir program_;
    ProgramWindows* running_ = nullptr; // the program as start-up made it
    DialogRecorder dialogs_;
    QList<QWidget*> windows_;
    QJsonObject reference_;
    QJsonObject measured_;
};

QTEST_MAIN(WindowScalingTest)
#include "test_window_scaling.moc"
