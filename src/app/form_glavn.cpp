// Main window: construction of the client area and menus, the connect sequence, the resize
// rules, the 3D view commands and animation, the date stamp, the scheme picture and the
// screen picture.
#include "form_glavn.h"

#include "app_resources.h"
#include "catalogue/paths.h"
#include "form_o_prilojenii.h"
#include "form_zastavka.h"
#include "layout/animation.h"
#include "layout/search_bounds.h"
#include "screen_picture.h"
#include "view3d/scene_view.h"
#include "view3d/view_settings.h"
#include "widgets/dialogs.h"
#include "widgets/drawn_icon.h"
#include "widgets/numeric_field.h"
#include "widgets/rollup_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace cardan {

namespace {

// Menu pictures the style offers only as small rasters of 100 %, drawn instead so they stay
// sharp on a scaled screen. A calculator for the supplementary calculations:
QIcon calculatorPicture() {
    return drawnIcon(16, [](QPainter& p) {
        p.setPen(QPen(QColor(0x1f, 0x5a, 0xa6), 1));
        p.setBrush(QColor(0xe3, 0xed, 0xf8));
        p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5a, 0xa6));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(4.5 + 2.5 * column, 7 + 2.7 * row, 1.8, 1.8));
    });
}

// ... and a cube seen at an angle for the 3D view.
QIcon cubePicture() {
    return drawnIcon(16, [](QPainter& p) {
        const QPointF top[] = {{8, 1.5}, {14, 4.5}, {8, 7.5}, {2, 4.5}};
        const QPointF left[] = {{2, 4.5}, {8, 7.5}, {8, 14.5}, {2, 11.5}};
        const QPointF right[] = {{8, 7.5}, {14, 4.5}, {14, 11.5}, {8, 14.5}};
        p.setPen(QPen(QColor(0x14, 0x2d, 0x6e), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xd6, 0xe2, 0xf4));
        p.drawPolygon(top, 4);
        p.setBrush(QColor(0x7f, 0xa3, 0xd1));
        p.drawPolygon(left, 4);
        p.setBrush(QColor(0x2f, 0x6d, 0xb5));
        p.drawPolygon(right, 4);
    });
}

QString qPath(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}

QAction* addItem(QMenu* menu, const char* name, const QString& text, bool enabled = true) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromUtf8(name));
    action->setEnabled(enabled);
    return action;
}

// Why a picture could not be read, in the engineer's words.
QString imageReadFailure(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("файл не найден.");
    case QImageReader::DeviceError:
        return QStringLiteral("файл не удалось прочитать.");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("формат картинки не поддерживается.");
    case QImageReader::InvalidDataError:
        return QStringLiteral("файл повреждён или не является картинкой.");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("картинку не удалось прочитать.");
}

// A time format without its time zone ("t"), which the stamp does not show; quoted text
// stays as it is.
QString withoutTimeZone(const QString& format) {
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (c == QLatin1Char('t') && !quoted)
            continue;
        kept += c;
    }
    return kept.simplified();
}

} // namespace

QString dateStampText(const QDateTime& moment) {
    const QLocale regional; // the default locale: the system's regional settings
    return regional.toString(moment.date(), QLocale::ShortFormat) + QStringLiteral(" ; ") +
           regional.toString(moment.time(),
                             withoutTimeZone(regional.timeFormat(QLocale::LongFormat)));
}

MainWindow::MainWindow(LayoutDocument& document, SplashWindow* splash, QWidget* parent)
    : QMainWindow(parent), document_(document), splash_(splash) {
    initAppResources();
    setObjectName(QStringLiteral("Form_Glavn"));
    setWindowTitle(QStringLiteral("Окно главное[*]"));
    // Bold Tahoma of 16 px over the client area and in the window's message boxes, the notes
    // in plain 13 px, the menus in plain 14 px. Given as a stylesheet, because under the
    // application's stylesheet a font set on the window would not reach its children; and
    // kept to the window's own controls, so that Qt's file dialogs keep the desktop's font
    // (the bold 16 px cut the columns of their file lists).
    setStyleSheet(
        QStringLiteral("#ClientArea, #ClientArea QWidget, QMessageBox, QMessageBox QWidget"
                       " { font-family: Tahoma; font-size: 16px; font-weight: bold; }"
                       "QMenuBar, QMenuBar QMenu, #PopupMenu1, #ClientArea QMenu"
                       " { font-family: Tahoma; font-size: 14px; font-weight: normal; }"
                       "#ClientArea #Memo_Primech { font-size: 13px; font-weight: normal; }"));

    createClientArea();
    createMenus();

    inputBinding_ =
        std::make_unique<RecordBinding<Ishod_dannye>>(GroupBox_Ishod_dannye, layout().inputs);
    resultsBinding_ =
        std::make_unique<RecordBinding<Rezult_rash>>(GroupBox_rezult_rash, layout().results);
    // A typed value lands in the layout through the binding: the document looks whether
    // the results still belong to the inputs.
    inputBinding_->setEditedHandler([this] { document_.inputsEdited(); });
    resultsBinding_->setEditedHandler([this] { document_.inputsEdited(); });
    refreshPanels();
    connect(&document_, &LayoutDocument::changed, this, &MainWindow::showChanges);
    connect(&document_, &LayoutDocument::layoutFileChanged, this,
            &MainWindow::showLayoutFileInTitle);
    connect(&document_, &LayoutDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(Memo_Primech, &QPlainTextEdit::textChanged, this,
            [this] { document_.setNotes(Memo_Primech->toPlainText().toStdString()); });
    if (splash)
        splash->handOverTo(this);

    Timer_Data = new QTimer(this);
    Timer_Data->setObjectName(QStringLiteral("Timer_Data"));
    Timer_Data->setInterval(1000);
    connect(Timer_Data, &QTimer::timeout, this, &MainWindow::Timer_DataTimer);
    Timer_Data->start();

    Timer_Animation = new QTimer(this);
    Timer_Animation->setObjectName(QStringLiteral("Timer_Animation"));
    Timer_Animation->setTimerType(Qt::PreciseTimer);
    // The 1 ms timer of the original delivered a tick every 10 to 16 ms; each tick now takes
    // as many steps as the time since the last one covers (AnimationPace).
    Timer_Animation->setInterval(AnimationPace::kStepMs);
    sinceCreation_.start();
    animationClock_ = [this] { return std::int64_t(sinceCreation_.elapsed()); };
    connect(Timer_Animation, &QTimer::timeout, this, &MainWindow::Timer_AnimationTimer);

    // The wheel zooms wherever the pointer is in this window, panels included.
    qApp->installEventFilter(this);

    // Restored size: a client area of 1318 x 853 below the menu, centred on the desktop.
    resize(1318, 853 + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    showLayoutFileInTitle();
    setWindowModified(document_.changedSinceSaved());
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The view and the fields work on the scene, the layout and the catalogue: they go
    // first, while those still exist.
    Timer_Animation->stop();
    delete clientArea_;
}

void MainWindow::createClientArea() {
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(clientArea_);
    // A right click on the view or on a panel opens the context menu; the text fields
    // keep their own editing menu.
    clientArea_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(clientArea_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(clientArea_->mapToGlobal(at)); });

    // Children lowest first: each later one lies over the earlier ones.
    SpeedButtonПодключиться = new QPushButton(QStringLiteral("  Подключиться к БД"), clientArea_);
    SpeedButtonПодключиться->setObjectName(QStringLiteral("SpeedButtonПодключиться"));
    SpeedButtonПодключиться->setFlat(true);
    SpeedButtonПодключиться->setIcon(QIcon(QStringLiteral(":/cardan/app/database.svg")));
    SpeedButtonПодключиться->setIconSize(QSize(256, 256));
    SpeedButtonПодключиться->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #e3edf8; color: #1f5aa6; font-size: 32px; }"
                       "QPushButton:hover { background-color: #d3e3f6; }"
                       "QPushButton:pressed { background-color: #c3d8f2; }"));
    connect(SpeedButtonПодключиться, &QPushButton::clicked, this,
            &MainWindow::SpeedButtonПодключитьсяClick);

    createSceneView();

    GroupBox_Ishod_dannye = createInputPanel(clientArea_);
    GroupBox_Ishod_dannye->hide();
    GroupBox_rezult_rash = createResultsPanel(clientArea_);
    GroupBox_rezult_rash->hide();

    Panel_Shema = new RollUpPanel(QStringLiteral("Panel_Shema"), QStringLiteral("Схема установки:"),
                                  clientArea_);
    Panel_Shema->setGeometry(0, 467, 625, 386);
    Image_Shema = new QLabel(Panel_Shema->body());
    Image_Shema->setObjectName(QStringLiteral("Image_Shema"));
    // The picture fills the panel below its caption bar, proportions not kept.
    Image_Shema->setScaledContents(true);
    auto* schemeLayout = new QVBoxLayout(Panel_Shema->body());
    schemeLayout->setContentsMargins(0, 0, 0, 0);
    schemeLayout->addWidget(Image_Shema);
    Panel_Shema->hide();

    Memo_Primech = new QPlainTextEdit(clientArea_);
    Memo_Primech->setObjectName(QStringLiteral("Memo_Primech"));
    Memo_Primech->setGeometry(648, 560, 273, 129);
    Memo_Primech->hide();

    // Size changes of the client area lay the children out (fillClientArea, FormResize).
    clientArea_->installEventFilter(this);
}

void MainWindow::createSceneView() {
    // Hidden until connected; it fills the client area under the panels.
    GLSceneViewer1 = new view3d::SceneView(scene(), camera_, clientArea_);
    GLSceneViewer1->setObjectName(QStringLiteral("GLSceneViewer1"));
    GLSceneViewer1->setStandInThreshold(view3d::readViewSettings(programDir()).standInAboveFaces);
    GLSceneViewer1->hide();
}

void MainWindow::redrawView() {
    GLSceneViewer1->refresh();
}

void MainWindow::createMenus() {
    // The style's pictures, looked up when a menu first shows them.
    const auto icon = [window = QPointer<QWidget>(this)](QStyle::StandardPixmap which) {
        return iconWhenDrawn([window, which] {
            return (window ? window->style() : QApplication::style())->standardIcon(which);
        });
    };

    QMenu* load = menuBar()->addMenu(QStringLiteral("Загрузить"));
    N_zagruzit = load->menuAction();
    N_zagruzit->setObjectName(QStringLiteral("N_zagruzit"));
    N_zagruzit->setEnabled(false);
    N_koordinaty = addItem(load, "N_koordinaty", QStringLiteral("  Исходные координаты"));
    N_KPP = addItem(load, "N_KPP", QStringLiteral("  Коробки передач и электродвигатели"));
    N_Most = addItem(load, "N_Most", QStringLiteral("  Мост"));
    N_vil_flan = addItem(load, "N_vil_flan", QStringLiteral("  Вилки-фланцы кардана"));
    load->addSeparator();
    N_open_layout = addItem(load, "N_open_layout", QStringLiteral("  Открыть компоновку…"));
    N_open_layout->setIcon(icon(QStyle::SP_DialogOpenButton));
    N_open_layout->setShortcut(QKeySequence::Open);
    N_open_layout->setShortcutContext(Qt::WindowShortcut);
    addAction(N_open_layout); // the shortcut works with the menu closed
    connect(N_open_layout, &QAction::triggered, this, &MainWindow::N_open_layoutClick);
    for (QAction* item : {N_koordinaty, N_KPP, N_Most, N_vil_flan})
        item->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    const std::pair<QAction*, WindowCommand> loadCommands[] = {
        {N_koordinaty, WindowCommand::Coordinates},
        {N_KPP, WindowCommand::PowerUnit},
        {N_Most, WindowCommand::Axle},
        {N_vil_flan, WindowCommand::ForkFlanges},
    };
    for (const auto& [item, command] : loadCommands)
        connect(item, &QAction::triggered, this,
                [this, command = command] { showWindow(attachedWindows_[command]); });

    QMenu* show = menuBar()->addMenu(QStringLiteral("Показать"));
    show->menuAction()->setObjectName(QStringLiteral("N1"));
    QAction* results = addItem(show, "N_Rez_rash", QStringLiteral("  Результаты расчёта"));
    results->setIcon(icon(QStyle::SP_FileDialogListView));
    connect(results, &QAction::triggered, this, [this] { GroupBox_rezult_rash->show(); });
    QAction* scheme = addItem(show, "N_Shema_ust", QStringLiteral("  Схему установки"));
    scheme->setIcon(icon(QStyle::SP_DialogOpenButton));
    connect(scheme, &QAction::triggered, this, &MainWindow::N_Shema_ustClick);
    N_Okno_obhod_rash =
        addItem(show, "N_Okno_obhod_rash", QStringLiteral("  Окно дополнительных расчётов"));
    N_Okno_obhod_rash->setIcon(calculatorPicture());
    connect(N_Okno_obhod_rash, &QAction::triggered, this,
            [this] { showWindow(attachedWindows_[WindowCommand::Supplementary]); });
    QAction* notes = addItem(show, "N_Primech", QStringLiteral("  Окно примечаний"));
    notes->setIcon(icon(QStyle::SP_FileIcon));
    connect(notes, &QAction::triggered, this, [this] { Memo_Primech->show(); });
    N_Poisk_kard_val =
        addItem(show, "N_Poisk_kard_val", QStringLiteral("  Окно поиска карданного вала в базе"));
    N_Poisk_kard_val->setIcon(icon(QStyle::SP_FileDialogContentsView));
    connect(N_Poisk_kard_val, &QAction::triggered, this, &MainWindow::N_Poisk_kard_valClick);
    N_Hod_podveski = addItem(show, "N_Hod_podveski", QStringLiteral("  Ход подвески"), false);
    N_Hod_podveski->setIcon(icon(QStyle::SP_FileDialogInfoView));
    connect(N_Hod_podveski, &QAction::triggered, this, &MainWindow::N_Hod_podveskiClick);
    N_Kinematika = addItem(show, "N_Kinematika",
                           QStringLiteral("  Окно кинематики карданной передачи"), false);
    N_Kinematika->setIcon(icon(QStyle::SP_BrowserReload));
    connect(N_Kinematika, &QAction::triggered, this,
            [this] { showWindow(attachedWindows_[WindowCommand::Kinematics]); });

    QMenu* hide = menuBar()->addMenu(QStringLiteral("Скрыть"));
    hide->menuAction()->setObjectName(QStringLiteral("N2"));
    connect(addItem(hide, "N_Skryt_rez_rash", QStringLiteral("Результаты расчета")),
            &QAction::triggered, this, [this] { GroupBox_rezult_rash->hide(); });
    connect(addItem(hide, "N_Skryt_shemu_ust", QStringLiteral("Схему установки")),
            &QAction::triggered, this, [this] { Panel_Shema->hide(); });
    connect(addItem(hide, "N_Skryt_okno_primeh", QStringLiteral("Окно примечаний")),
            &QAction::triggered, this, [this] { Memo_Primech->hide(); });
    // The style's minimise glyph is a small raster of 100 % only: drawn instead, it stays
    // sharp and full-sized on a scaled screen.
    const QIcon hidePicture = drawnIcon(16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5a, 0xa6));
        p.drawRect(QRectF(3, 10, 10, 3));
    });
    for (QAction* item : hide->actions())
        item->setIcon(hidePicture);

    QMenu* save = menuBar()->addMenu(QStringLiteral("Сохранения"));
    save->menuAction()->setObjectName(QStringLiteral("N3"));
    N_save_image = addItem(save, "N_save_image", QStringLiteral("Картинку всего поля экрана"));
    N_save_image->setIcon(icon(QStyle::SP_DialogSaveButton));
    connect(N_save_image, &QAction::triggered, this, &MainWindow::N_save_imageClick);
    // Both save the catalogue's rows the layout names: only with the catalogue connected.
    N_save_layout = addItem(save, "N_save_layout", QStringLiteral("Сохранить компоновку"), false);
    N_save_layout->setIcon(icon(QStyle::SP_DialogSaveButton));
    N_save_layout->setShortcut(QKeySequence::Save);
    N_save_layout->setShortcutContext(Qt::WindowShortcut);
    addAction(N_save_layout);
    connect(N_save_layout, &QAction::triggered, this, &MainWindow::N_save_layoutClick);
    N_save_layout_as =
        addItem(save, "N_save_layout_as", QStringLiteral("Сохранить компоновку как…"), false);
    N_save_layout_as->setShortcut(QKeySequence::SaveAs);
    N_save_layout_as->setShortcutContext(Qt::WindowShortcut);
    addAction(N_save_layout_as);
    connect(N_save_layout_as, &QAction::triggered, this, &MainWindow::N_save_layout_asClick);
    N_save_report = addItem(save, "N_save_report", QStringLiteral("Отчёт по компоновке…"));
    N_save_report->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    connect(N_save_report, &QAction::triggered, this, &MainWindow::N_save_reportClick);

    QAction* about = menuBar()->addAction(QStringLiteral("О приложении"));
    about->setObjectName(QStringLiteral("N_o_prilojenii"));
    connect(about, &QAction::triggered, this, &MainWindow::N_o_prilojeniiClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* header = addItem(PopupMenu1, "N_vidy", QStringLiteral("Виды:"));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    PopupMenu1->addSeparator();
    connect(addItem(PopupMenu1, "N_vid_sverhu", QStringLiteral("Вид сверху")), &QAction::triggered,
            this, &MainWindow::N_vid_sverhuClick);
    connect(addItem(PopupMenu1, "N_vid_sboku", QStringLiteral("Вид сбоку")), &QAction::triggered,
            this, &MainWindow::N_vid_sbokuClick);
    connect(addItem(PopupMenu1, "N_vid_3D", QStringLiteral("Вид 3D")), &QAction::triggered, this,
            &MainWindow::N_vid_3DClick);
    PopupMenu1->addSeparator();
    connect(addItem(PopupMenu1, "N_vkl_animaciu", QStringLiteral("Включить анимацию")),
            &QAction::triggered, this, &MainWindow::N_vkl_animaciuClick);
    connect(addItem(PopupMenu1, "N_vykl_animaciu", QStringLiteral("Выключить анимацию")),
            &QAction::triggered, this, &MainWindow::N_vykl_animaciuClick);
    PopupMenu1->addSeparator();
    const std::pair<const char*, QStyle::StandardPixmap> pictures[] = {
        {"N_vid_sverhu", QStyle::SP_ArrowDown},
        {"N_vid_sboku", QStyle::SP_ArrowRight},
        {"N_vkl_animaciu", QStyle::SP_MediaPlay},
        {"N_vykl_animaciu", QStyle::SP_MediaStop},
    };
    for (const auto& [name, picture] : pictures)
        PopupMenu1->findChild<QAction*>(QString::fromUtf8(name))->setIcon(icon(picture));
    PopupMenu1->findChild<QAction*>(QStringLiteral("N_vid_3D"))->setIcon(cubePicture());

    updateWindowCommands();
}

void MainWindow::refreshPanels() {
    inputBinding_->refresh();
    resultsBinding_->refresh();
    showResultsState();
    refreshSweep();
    updateWindowCommands();
}

void MainWindow::showResultsState() {
    const bool outOfDate = document_.resultsOutOfDate();
    Label_rezult_ustareli->setVisible(outOfDate);
    if (!outOfDate) {
        for (auto* field : GroupBox_rezult_rash->findChildren<NumericField*>())
            field->setStyleSheet(QString());
        GroupBox_rezult_rash->findChild<QLabel*>(QStringLiteral("StaticText_v_norme"))
            ->setStyleSheet(QString());
        paintVerdictColours();
        return;
    }
    // Greyed, verdict colours included: none of these values belongs to the inputs shown.
    const QString grey = QStringLiteral("color: #8c8c8c;");
    for (auto* field : GroupBox_rezult_rash->findChildren<NumericField*>())
        field->setStyleSheet(grey);
    GroupBox_rezult_rash->findChild<QLabel*>(QStringLiteral("StaticText_v_norme"))
        ->setStyleSheet(grey);
}

void MainWindow::paintVerdictColours() {
    const std::pair<const char*, FontColour> painted[] = {
        {"NE_brez_most", layout().results.brezMostColour},
        {"NE_brez_KPP", layout().results.brezKppColour},
        {"NE_be", layout().results.beColour},
    };
    for (const auto& [name, colour] : painted) {
        auto* field = GroupBox_rezult_rash->findChild<NumericField*>(QString::fromUtf8(name));
        field->setStyleSheet(
            colour == FontColour::Default
                ? QString()
                : QStringLiteral("color: %1;")
                      .arg(QString::fromUtf8(hexOf(colour).data(), int(hexOf(colour).size()))));
    }
}

void MainWindow::showChanges(LayoutDocument::Changes what) {
    using Change = LayoutDocument::Change;
    if (what & Change::Notes) {
        const QSignalBlocker block(Memo_Primech);
        Memo_Primech->setPlainText(QString::fromStdString(document_.notes()));
    }
    if (what & (Change::Results | Change::WorkingValues))
        refreshPanels();
    else if (what & Change::Inputs)
        inputBinding_->refresh();
    if (what & Change::Scene)
        redrawView();
}

// --- Windows of the menus -------------------------------------------------------------

void MainWindow::attachWindow(WindowCommand command, QWidget* window) {
    attachedWindows_[command] = window;
    updateWindowCommands();
}

void MainWindow::attachSearchWindow(QWidget* window,
                                    std::function<void(double, double)> setLengthBounds) {
    searchWindow_ = window;
    setSearchLengthBounds_ = std::move(setLengthBounds);
    updateWindowCommands();
}

void MainWindow::updateWindowCommands() {
    const auto attached = [this](WindowCommand command) {
        const auto found = attachedWindows_.find(command);
        return found != attachedWindows_.end() && found->second;
    };
    N_koordinaty->setEnabled(attached(WindowCommand::Coordinates));
    N_KPP->setEnabled(attached(WindowCommand::PowerUnit));
    N_Most->setEnabled(attached(WindowCommand::Axle));
    N_vil_flan->setEnabled(attached(WindowCommand::ForkFlanges));
    N_Okno_obhod_rash->setEnabled(attached(WindowCommand::Supplementary));
    N_zagruzit->setEnabled(connected_);
    // Opening applies the catalogue's rows: only with the catalogue connected.
    N_open_layout->setEnabled(connected_);
    N_save_layout->setEnabled(connected_);
    N_save_layout_as->setEnabled(connected_);
    N_Poisk_kard_val->setEnabled(connected_ && searchWindow_);
    // The kinematics follows a computed shaft.
    N_Kinematika->setEnabled(attached(WindowCommand::Kinematics) &&
                             layout().results.StaticText_v_norme != kVerdictBeforeFirstRun);
}

void MainWindow::showWindow(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::N_Poisk_kard_valClick() {
    const Rezult_rash& r = layout().results;
    const SearchLengthBounds bounds =
        searchLengthBounds(r.NE_Lkard_flan, r.NE_Lkard_flan_proboy, r.NE_Lkard_flan_otboy);
    if (setSearchLengthBounds_)
        setSearchLengthBounds_(bounds.lminMm, bounds.lmaxMm);
    showWindow(searchWindow_);
}

void MainWindow::N_o_prilojeniiClick() {
    showWindow(attachedWindows_[WindowCommand::About]);
}

// --- Connection -------------------------------------------------------------------------

void MainWindow::SpeedButtonПодключитьсяClick() {
    SpeedButtonПодключиться->setText(QStringLiteral("Подождите....."));
    // Paint the new caption before the database opens; clicks wait until it has.
    SpeedButtonПодключиться->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The connection fills the main window from the catalogue: no change of the engineer's.
    const bool untouched = !layoutChangedSinceSaved();
    // Opens the connection and the eight datasets in their order; Query_Koordin's reaction
    // fills the attachment fields. Steps already done are kept, so a retry goes on from there.
    const catalogue::Status status = catalogue().connect();
    if (!status.ok()) {
        dialogs::show(this, {dialogs::MessageKind::Plain, dialogs::applicationTitle(),
                             QString::fromStdString(
                                 catalogue::connectFailedMessage(programDir(), status.message()))});
        return;
    }
    connected_ = true;
    GLSceneViewer1->show();
    updateWindowCommands();
    SpeedButtonПодключиться->hide();
    GroupBox_Ishod_dannye->show();
    if (untouched)
        document_.markSaved(document_.layoutFile());
    // What connecting settled or found (a password change finished or undone, a catalogue
    // that may only be read) is told once.
    if (const std::string notice = catalogue().takeNotice(); !notice.empty())
        dialogs::show(this, {dialogs::MessageKind::Information, dialogs::applicationTitle(),
                             QString::fromStdString(notice)});
}

// --- Window events ----------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!mayLeaveLayout()) {
        event->ignore();
        return;
    }
    event->accept();
    // The splash is the application's main window: closing it ends the program.
    if (splash_)
        splash_->close();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyResizeRules();
}

void MainWindow::applyResizeRules() {
    // W and H are the outer size (frame, title and menu included); each result is taken as
    // a place in the client area, as any control's place is.
    const QSize outer = frameGeometry().size();
    GroupBox_rezult_rash->move(outer.width() - GroupBox_rezult_rash->width(),
                               GroupBox_rezult_rash->y());
    Panel_Shema->move(Panel_Shema->x(), outer.height() - Panel_Shema->height() - 50);
    Memo_Primech->move(Panel_Shema->width(), outer.height() - Memo_Primech->height() - 60);
}

void MainWindow::fillClientArea() {
    const QRect whole = clientArea_->rect();
    SpeedButtonПодключиться->setGeometry(whole);
    GLSceneViewer1->setGeometry(whole);
}

// The wheel zooms wherever the pointer is in this window, except over a text field: there it
// scrolls the text, and a turn the field has no use for comes back up here as a zoom.
bool MainWindow::zoomsOnWheel(QObject* watched) const {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return false;
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clientArea_ && event->type() == QEvent::Resize) {
        fillClientArea();
        applyResizeRules();
    } else if (event->type() == QEvent::Wheel && zoomsOnWheel(watched)) {
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // Accepted, or Qt passes it on to every parent and each would zoom once more.
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- 3D view --------------------------------------------------------------------------

void MainWindow::N_vid_sverhuClick() {
    showTopView(scene()[ObjectId::Scena]);
    redrawView();
}

void MainWindow::N_vid_sbokuClick() {
    showSideView(scene()[ObjectId::Scena]);
    redrawView();
}

void MainWindow::N_vid_3DClick() {
    show3DView(scene()[ObjectId::Scena]);
    redrawView();
}

void MainWindow::FormMouseWheel(int wheelDelta) {
    GLSceneViewer1->wheel(wheelDelta);
}

void MainWindow::setAnimationClock(std::function<std::int64_t()> nowMs) {
    animationClock_ = std::move(nowMs);
}

void MainWindow::N_vkl_animaciuClick() {
    // Starting a running animation keeps its one timer: the spin never speeds up.
    if (!Timer_Animation->isActive()) {
        animationPace_.start(animationClock_());
        Timer_Animation->start();
    }
    redrawView();
}

void MainWindow::N_vykl_animaciuClick() {
    Timer_Animation->stop();
}

void MainWindow::Timer_AnimationTimer() {
    for (int steps = animationPace_.stepsAt(animationClock_()); steps > 0; --steps)
        animationStep(scene());
    redrawView(); // once, however many steps
}

// --- Documentary features ---------------------------------------------------------------

void MainWindow::Timer_DataTimer() {
    StaticText_Data->setText(dateStampText(QDateTime::currentDateTime()));
}

void MainWindow::N_Shema_ustClick() {
    const QString images =
        qPath(programDir() / program_directory::kImagesFolder) + QDir::separator();
    const QString file = dialogs::askFile(
        this, {dialogs::FileMode::Open, QStringLiteral("Окно загрузки файла схемы"), images,
               QStringLiteral("BMP files (*.bmp)"), QStringLiteral("bmp")});
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // The panel and the picture it showed stay as they were.
        dialogs::showError(
            this, QStringLiteral("Не удалось загрузить схему из файла\n%1:\n%2")
                      .arg(QDir::toNativeSeparators(file), imageReadFailure(reader.error())));
        return;
    }
    Image_Shema->setPixmap(QPixmap::fromImage(picture));
    Panel_Shema->show();
}

void MainWindow::N_save_imageClick() {
    // The menu must be gone from the screen before the picture is taken.
    N_save_image->setVisible(false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QImage picture = captureClientArea(*clientArea_);

    // The user's pictures folder where there is one: a folder that does not exist would
    // be offered as the file name.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder =
        !pictures.isEmpty() && QDir(pictures).exists() ? pictures : qPath(programDir());
    const QString file = dialogs::askFile(
        this, {dialogs::FileMode::Save, QStringLiteral("Сохранение картинки расчёта"), folder,
               QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("bmp")});
    QString failure;
    const bool written = !file.isEmpty() && writeBmp24(picture, file, &failure);
    N_save_image->setVisible(true);

    if (written)
        Message_Glav.showInformation(QStringLiteral("Файл сохранён."));
    else if (!file.isEmpty())
        Message_Glav.showError(QStringLiteral("Файл не сохранён:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(file), failure));
}

} // namespace cardan
